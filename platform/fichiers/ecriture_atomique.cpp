#include "platform/fichiers/ecriture_atomique.h"

#include "platform/fichiers/chemins.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace tq {

namespace {

bool Echec(std::string* erreur, const std::string& quoi, int e) {
  if (erreur) *erreur = quoi + " : " + std::strerror(e);
  return false;
}

// Writes contenu to a new temporary file beside chemin (mode 0600), flushed
// and closed; its name goes to temporaire.
bool EcrireTemporaire(const std::string& chemin, std::string_view contenu, std::string& temporaire,
                      std::string* erreur, const struct stat* modeleDeMode) {
  temporaire = chemin + ".tmpXXXXXX";
  int fd = mkostemp(temporaire.data(), O_CLOEXEC);
  if (fd < 0) return Echec(erreur, chemin, errno);
  if (modeleDeMode) ::fchmod(fd, modeleDeMode->st_mode & 07777);
  const char* p = contenu.data();
  size_t reste = contenu.size();
  while (reste > 0) {
    ssize_t n = ::write(fd, p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(temporaire.c_str());
      return Echec(erreur, chemin, e);
    }
    p += n;
    reste -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(temporaire.c_str());
    return Echec(erreur, chemin, e);
  }
  return true;
}

void SynchroniserDossier(const std::string& chemin) {
  int dfd = ::open(DossierDe(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

bool EcrireFichierAtomique(const std::string& chemin, std::string_view contenu, std::string* erreur) {
  // Keep the mode of the file being replaced (mkostemp creates 0600).
  struct stat st;
  bool existe = ::stat(chemin.c_str(), &st) == 0;
  std::string temporaire;
  if (!EcrireTemporaire(chemin, contenu, temporaire, erreur, existe ? &st : nullptr)) return false;
  if (::rename(temporaire.c_str(), chemin.c_str()) != 0) {
    int e = errno;
    ::unlink(temporaire.c_str());
    return Echec(erreur, chemin, e);
  }
  SynchroniserDossier(chemin);
  return true;
}

bool CreerFichierExclusif(const std::string& chemin, std::string_view contenu, bool* existait,
                          std::string* erreur) {
  if (existait) *existait = false;
  std::string temporaire;
  if (!EcrireTemporaire(chemin, contenu, temporaire, erreur, nullptr)) return false;
  // link, unlike rename, never replaces what is there.
  int r = ::link(temporaire.c_str(), chemin.c_str());
  int e = errno;
  ::unlink(temporaire.c_str());
  if (r != 0) {
    if (existait) *existait = e == EEXIST;
    return Echec(erreur, chemin, e);
  }
  SynchroniserDossier(chemin);
  return true;
}

}  // namespace tq
