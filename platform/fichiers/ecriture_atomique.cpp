#include "platform/fichiers/ecriture_atomique.h"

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

std::string Dossier(const std::string& chemin) {
  size_t p = chemin.find_last_of('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? "/" : chemin.substr(0, p);
}

}  // namespace

bool EcrireFichierAtomique(const std::string& chemin, std::string_view contenu, std::string* erreur) {
  std::string modele = chemin + ".tmpXXXXXX";
  int fd = mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) return Echec(erreur, chemin, errno);
  // Keep the mode of the file being replaced (mkostemp creates 0600).
  struct stat st;
  if (::stat(chemin.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  const char* p = contenu.data();
  size_t reste = contenu.size();
  while (reste > 0) {
    ssize_t n = ::write(fd, p, reste);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(modele.c_str());
      return Echec(erreur, chemin, e);
    }
    p += n;
    reste -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(modele.c_str());
    return Echec(erreur, chemin, e);
  }
  if (::rename(modele.c_str(), chemin.c_str()) != 0) {
    int e = errno;
    ::unlink(modele.c_str());
    return Echec(erreur, chemin, e);
  }
  int dfd = ::open(Dossier(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace tq
