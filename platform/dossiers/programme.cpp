#include "platform/dossiers/programme.h"

#include <climits>
#include <unistd.h>

namespace tq {

const std::string& CheminProgramme() {
  static const std::string chemin = [] {
    char c[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", c, sizeof c);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof c) return std::string();
    return std::string(c, static_cast<size_t>(n));
  }();
  return chemin;
}

const std::string& DossierProgramme() {
  static const std::string dossier = CheminProgramme().substr(0, CheminProgramme().find_last_of('/') + 1);
  return dossier;
}

}  // namespace tq
