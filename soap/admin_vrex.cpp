// The Admin port: its only operation answers the version title of the
// running web service.
#include "soap/catalogue/ports_vrex.h"
#include "soap/titre_version.h"

namespace tq {

std::string TVrexAdmin::Version() {
  std::string texte;
  GetTitreVersionApplication(4, true, true, texte, 0);
  return texte;
}

}  // namespace tq
