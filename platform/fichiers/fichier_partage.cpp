#include "platform/fichiers/fichier_partage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

TVerrousMode VerrousDuMode(TModeFichier mode) {
  using V = TVerrouOctet;
  const bool creation = (mode & 0xFF00) == fmCreate;
  const TModeFichier partage = mode & 0x00F0;
  const bool ecrit = creation || (mode & 0x0003) != fmOpenRead;
  if (partage != fmShareDenyWrite && partage != fmShareDenyNone) return {V::Exclusif, V::Exclusif};
  if (ecrit) return {V::Partage, V::Exclusif};
  return {V::Partage, partage == fmShareDenyWrite ? V::Partage : V::Aucun};
}

std::string TFichierPartage::CheminVerrou(const std::string& chemin) {
  size_t p = chemin.find_last_of('/');
  std::string dossier = p == std::string::npos ? std::string() : chemin.substr(0, p + 1);
  std::string nom = p == std::string::npos ? chemin : chemin.substr(p + 1);
  return dossier + "." + nom + ".verrou";
}

bool TFichierPartage::Echouer(TEchecOuverture e, int code) {
  Fermer();
  echec_ = e;
  errno_ = code;
  return false;
}

namespace {

TEchecOuverture EchecDe(int e) {
  if (e == ENOENT || e == ENOTDIR) return TEchecOuverture::Absent;
  if (e == EACCES || e == EPERM || e == EROFS) return TEchecOuverture::Acces;
  return TEchecOuverture::Autre;
}

// Non-blocking lock of one byte; false with errno set when it is held elsewhere.
bool Verrouiller(int fd, off_t octet, TVerrouOctet v) {
  if (v == TVerrouOctet::Aucun) return true;
  struct flock fl {};
  fl.l_type = v == TVerrouOctet::Exclusif ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = octet;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool TFichierPartage::Ouvrir(const std::string& chemin, TModeFichier mode, bool creer) {
  Fermer();
  echec_ = TEchecOuverture::Aucun;
  errno_ = 0;
  const bool creation = (mode & 0xFF00) == fmCreate;
  const TModeFichier acces = creation ? fmOpenReadWrite : (mode & 0x0003);
  const TVerrousMode v = VerrousDuMode(mode);

  // The lock file needs write access only for exclusive locks; a read-only
  // folder still lets readers share an existing lock file, or go without one.
  verrou_ = ::open(CheminVerrou(chemin).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (verrou_ < 0 && v.M != TVerrouOctet::Exclusif && v.W != TVerrouOctet::Exclusif)
    verrou_ = ::open(CheminVerrou(chemin).c_str(), O_RDONLY | O_CLOEXEC);
  if (verrou_ < 0) {
    int e = errno;
    if (v.M == TVerrouOctet::Exclusif || v.W == TVerrouOctet::Exclusif) return Echouer(EchecDe(e), e);
  } else if (!Verrouiller(verrou_, 0, v.M) || !Verrouiller(verrou_, 1, v.W)) {
    int e = errno;
    return Echouer(e == EAGAIN || e == EACCES ? TEchecOuverture::Partage : TEchecOuverture::Autre, e);
  }

  int flags = O_CLOEXEC | (acces == fmOpenRead ? O_RDONLY : acces == fmOpenWrite ? O_WRONLY : O_RDWR);
  if (creer || creation) flags |= O_CREAT;
  fd_ = ::open(chemin.c_str(), flags, 0644);
  if (fd_ < 0) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) return Echouer(TEchecOuverture::Acces, EISDIR);
  // Emptied only now that no other process may be using the file.
  if (creation && ::ftruncate(fd_, 0) != 0) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  return true;
}

void TFichierPartage::Fermer() {
  if (fd_ >= 0) ::close(fd_);
  if (verrou_ >= 0) ::close(verrou_);  // releases the locks of this open
  fd_ = verrou_ = -1;
}

int64_t TFichierPartage::Lire(void* buffer, int64_t n) {
  auto* p = static_cast<char*>(buffer);
  int64_t total = 0;
  while (total < n) {
    ssize_t r = ::read(fd_, p + total, static_cast<size_t>(n - total));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return total > 0 ? total : -1;
    if (r == 0) break;
    total += r;
  }
  return total;
}

int64_t TFichierPartage::Ecrire(const void* buffer, int64_t n) {
  auto* p = static_cast<const char*>(buffer);
  int64_t total = 0;
  while (total < n) {
    ssize_t r = ::write(fd_, p + total, static_cast<size_t>(n - total));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return total > 0 ? total : -1;
    total += r;
  }
  return total;
}

int64_t TFichierPartage::Positionner(int64_t deplacement, int whence) {
  return ::lseek(fd_, deplacement, whence);
}

int64_t TFichierPartage::Taille() {
  struct stat st;
  return ::fstat(fd_, &st) == 0 ? st.st_size : -1;
}

bool TFichierPartage::Tronquer(int64_t taille) { return ::ftruncate(fd_, taille) == 0; }

}  // namespace tq
