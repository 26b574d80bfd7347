/*
 * Picks base folders from environment variables and creates folders with POSIX calls. The lookups
 * accept a variable only when it starts with a slash, else fall back or answer an empty string,
 * and never touch the disk. The creators try mkdir first, let an existing entry pass at that
 * point, then check what is really there.
 */
#include "platform/dossiers/dossiers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

std::string DossierConfigurationUtilisateur() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/tavernoquilix";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config/tavernoquilix";
  return {};
}

std::string DossierDonneesUtilisateur() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share";
  return {};
}

std::string DossierDonneesService() {
  const char* etat = std::getenv("STATE_DIRECTORY");
  if (etat && *etat == '/') {
    std::string d(etat);
    // The variable may list several folders: "/var/lib/a:/var/lib/b" gives "/var/lib/a". Without a
    // colon, find answers npos and substr keeps everything.
    return d.substr(0, d.find(':'));
  }
  return "/var/lib/tavernoquilix";
}

std::string DossierTemporaireSysteme() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

bool CreerDossiers(const std::string& chemin, std::string* erreur) {
  if (chemin.empty()) {
    if (erreur) *erreur = "chemin vide";
    return false;
  }
  // Cuts before each slash and at the end: "/a/b" makes "/a", then "/a/b". Starting at 1 keeps a
  // leading slash from giving an empty name.
  for (size_t p = 1; p <= chemin.size(); ++p) {
    if (p != chemin.size() && chemin[p] != '/') continue;
    std::string partie = chemin.substr(0, p);
    if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST) {
      if (erreur) *erreur = partie + " : " + std::strerror(errno);
      return false;
    }
  }
  // EEXIST also covers a plain file, hence this check. stat follows links, so a link to a folder
  // is accepted here, unlike in CreerNiveau.
  struct stat st;
  if (::stat(chemin.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (erreur) *erreur = chemin + " : " + std::strerror(ENOTDIR);
    return false;
  }
  return true;
}

namespace {

bool Refus(const std::string& chemin, int e, std::string* erreur) {
  if (erreur) *erreur = chemin + " : " + std::strerror(e);
  return false;
}

// Creates one level with exactly mode when missing; answers its lstat.
bool CreerNiveau(const std::string& chemin, mode_t mode, struct stat& st, std::string* erreur) {
  if (::mkdir(chemin.c_str(), mode) == 0) {
    if (::chmod(chemin.c_str(), mode) != 0) return Refus(chemin, errno, erreur);  // past the umask
  } else if (errno != EEXIST) {
    return Refus(chemin, errno, erreur);
  }
  // lstat describes the link itself, so a symbolic link fails S_ISDIR even when it leads to a
  // folder.
  if (::lstat(chemin.c_str(), &st) != 0) return Refus(chemin, errno, erreur);
  if (!S_ISDIR(st.st_mode)) return Refus(chemin, ENOTDIR, erreur);
  return true;
}

}  // namespace

bool CreerDossierPrive(const std::string& chemin, std::string* erreur) {
  struct stat st;
  if (!CreerNiveau(chemin, 0700, st, erreur)) return false;
  if (st.st_uid != ::geteuid()) return Refus(chemin, EPERM, erreur);
  return true;
}

bool CreerDossierPartage(const std::string& chemin, std::string* erreur) {
  struct stat st;
  if (!CreerNiveau(chemin, 01777, st, erreur)) return false;
  if (st.st_uid != ::geteuid() && st.st_uid != 0 && !(st.st_mode & S_ISVTX)) return Refus(chemin, EPERM, erreur);
  return true;
}

}  // namespace tq
