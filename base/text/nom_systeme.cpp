#include "base/text/nom_systeme.h"

#include <cstring>

namespace tq {

std::string MessageSysteme(int e) {
  char tampon[256];
  // The GNU strerror_r answers a pointer that may not be the buffer.
  const char* m = ::strerror_r(e, tampon, sizeof tampon);
  return NomInterne(m ? m : "");
}

}  // namespace tq
