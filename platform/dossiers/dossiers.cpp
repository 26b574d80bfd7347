#include "platform/dossiers/dossiers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace tq {

std::string DossierConfigurationUtilisateur() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/tavernoquilix";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config/tavernoquilix";
  return {};
}

bool CreerDossiers(const std::string& chemin, std::string* erreur) {
  if (chemin.empty()) {
    if (erreur) *erreur = "chemin vide";
    return false;
  }
  for (size_t p = 1; p <= chemin.size(); ++p) {
    if (p != chemin.size() && chemin[p] != '/') continue;
    std::string partie = chemin.substr(0, p);
    if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST) {
      if (erreur) *erreur = partie + " : " + std::strerror(errno);
      return false;
    }
  }
  struct stat st;
  if (::stat(chemin.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (erreur) *erreur = chemin + " : " + std::strerror(ENOTDIR);
    return false;
  }
  return true;
}

}  // namespace tq
