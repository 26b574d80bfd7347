#include "platform/dossiers/programme.h"

#include <climits>
#include <unistd.h>

namespace tq {

const std::string& DossierProgramme() {
  static const std::string dossier = [] {
    char chemin[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof chemin) return std::string();
    std::string c(chemin, static_cast<size_t>(n));
    return c.substr(0, c.find_last_of('/') + 1);
  }();
  return dossier;
}

}  // namespace tq
