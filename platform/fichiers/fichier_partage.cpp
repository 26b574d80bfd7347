/*
 * Turns an open mode into locks on a companion file, and only then opens the data file or a
 * temporary replacement of it, so a refused sharing leaves the data file untouched. TVerrouPartage
 * holds the locks as long as its own descriptor is open, which lets TFichierPartage move from an
 * old file to its successor without letting go of them. During a replacement fd_ is borrowed from
 * remplacement_, which alone closes it. Failed opens end in Echouer, which closes everything and
 * records the reason.
 */
#include "platform/fichiers/fichier_partage.h"

#include "platform/fichiers/chemins.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

// Examples: 0x0022 (read-write, deny write) takes M shared and W exclusive; 0x0020 (read, deny
// write) takes both shared; 0x0040 (read, deny none) takes M alone. The last can therefore be open
// beside the first, while the second cannot.
TVerrousMode VerrousDuMode(TModeFichier mode) {
  using V = TVerrouOctet;
  const bool creation = (mode & 0xFF00) == fmCreate;
  const TModeFichier partage = mode & 0x00F0;
  // The low bits of fmCreate are 0, which alone would read as fmOpenRead, hence the separate test.
  const bool ecrit = creation || (mode & 0x0003) != fmOpenRead;
  // fmCreate without sharing bits also ends here, as does a plain mode of 0.
  if (partage != fmShareDenyWrite && partage != fmShareDenyNone) return {V::Exclusif, V::Exclusif};
  if (ecrit) return {V::Partage, V::Exclusif};
  return {V::Partage, partage == fmShareDenyWrite ? V::Partage : V::Aucun};
}

// "/a/b.txt" gives "/a/.b.txt.verrou".
std::string TFichierPartage::CheminVerrou(const std::string& chemin) {
  return PrefixeDossier(chemin) + "." + NomDe(chemin) + ".verrou";
}

// The code comes in as a value because Fermer may change errno. Fermer also gives up the locks, so
// a failed open keeps nobody else out.
bool TFichierPartage::Echouer(TEchecOuverture e, int code) {
  Fermer();
  echec_ = e;
  errno_ = code;
  return false;
}

namespace {

TEchecOuverture EchecDe(int e) {
  // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist.
  if (e == ENOENT || e == ENOTDIR) return TEchecOuverture::Absent;
  if (e == EACCES || e == EPERM || e == EROFS) return TEchecOuverture::Acces;
  return TEchecOuverture::Autre;
}

// Lock of one byte; false with errno set when it is held elsewhere (not
// waiting) or the system fails.
bool Verrouiller(int fd, off_t octet, TVerrouOctet v, bool attendre) {
  if (v == TVerrouOctet::Aucun) return true;
  // The empty initialiser matters: open-file-description locks require l_pid to be 0.
  struct flock fl {};
  fl.l_type = v == TVerrouOctet::Exclusif ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = octet;
  fl.l_len = 1;
  int r;
  // These locks belong to the open, not to the process: two objects of one process exclude each
  // other too, and closing another descriptor of the lock file releases nothing.
  do r = ::fcntl(fd, attendre ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  while (r != 0 && attendre && errno == EINTR);
  return r == 0;
}

}  // namespace

bool TVerrouPartage::Prendre(const std::string& chemin, TVerrousMode v, bool attendre) {
  Relacher();
  refuse_ = false;
  const bool exclusif = v.M == TVerrouOctet::Exclusif || v.W == TVerrouOctet::Exclusif;
  // The lock file needs write access only for exclusive locks; a read-only
  // folder still lets readers share an existing lock file, or go without one.
  const std::string verrou = TFichierPartage::CheminVerrou(chemin);
  fd_ = ::open(verrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0 && !exclusif) fd_ = ::open(verrou.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return !exclusif;
  // Every process takes M before W, so that waiting ones never deadlock.
  if (Verrouiller(fd_, 0, v.M, attendre) && Verrouiller(fd_, 1, v.W, attendre)) return true;
  int e = errno;
  // Either code means that another open holds a conflicting lock; other codes are system failures.
  refuse_ = e == EAGAIN || e == EACCES;
  // Also drops M when only W was refused.
  Relacher();
  errno = e;
  return false;
}

void TVerrouPartage::Relacher() {
  if (fd_ >= 0) ::close(fd_);  // releases the locks of this open
  fd_ = -1;
}

bool TFichierPartage::Ouvrir(const std::string& chemin, TModeFichier mode, bool creer) {
  Fermer();
  echec_ = TEchecOuverture::Aucun;
  errno_ = 0;
  const bool creation = (mode & 0xFF00) == fmCreate;
  const TModeFichier acces = creation ? fmOpenReadWrite : (mode & 0x0003);
  if (!PrendreVerrous(chemin, mode)) return false;

  int flags = O_CLOEXEC | (acces == fmOpenRead ? O_RDONLY : acces == fmOpenWrite ? O_WRONLY : O_RDWR);
  if (creer || creation) flags |= O_CREAT;
  fd_ = ::open(chemin.c_str(), flags, 0644);
  if (fd_ < 0) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  struct stat st;
  // The system lets a folder be opened for reading, so it is turned away here.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) return Echouer(TEchecOuverture::Acces, EISDIR);
  // Emptied only now that no other process may be using the file.
  if (creation && ::ftruncate(fd_, 0) != 0) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  chemin_ = chemin;
  // Stored without fmCreate, since later reopenings take the access from the low bits: 0xFF20
  // becomes 0x0022, read-write.
  mode_ = creation ? static_cast<TModeFichier>(fmOpenReadWrite | (mode & 0x00F0)) : mode;
  return true;
}

bool TFichierPartage::PrendreVerrous(const std::string& chemin, TModeFichier mode) {
  const TVerrousMode verrous = VerrousDuMode(mode);
  if (verrou_.Prendre(chemin, verrous, false)) {
    // Holding W, no replacement of the file is in progress anywhere: the
    // temporary files beside it were left by a writer that was killed.
    if (verrous.W != TVerrouOctet::Aucun && verrou_.Tenu()) SupprimerTemporairesAbandonnes(chemin);
    return true;
  }
  int e = errno;
  return Echouer(verrou_.Refuse() ? TEchecOuverture::Partage : EchecDe(e), e);
}

bool TFichierPartage::OuvrirRemplacement(const std::string& chemin, TModeFichier mode) {
  Fermer();
  echec_ = TEchecOuverture::Aucun;
  errno_ = 0;
  if (!PrendreVerrous(chemin, mode)) return false;
  if (!remplacement_.Ouvrir(chemin)) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  // mkostemp opened this descriptor for reading and writing; the access asked for in mode applies
  // once Valider reopens the file.
  fd_ = remplacement_.Descripteur();
  chemin_ = chemin;
  mode_ = (mode & 0xFF00) == fmCreate ? static_cast<TModeFichier>(fmOpenReadWrite | (mode & 0x00F0)) : mode;
  return true;
}

bool TFichierPartage::Valider() {
  if (fd_ < 0) {
    errno_ = EBADF;
    return false;
  }
  if (!remplacement_.EnCours()) {
    if (::fsync(fd_) == 0) return true;
    errno_ = errno;
    return false;
  }
  // Read while the descriptor is still open, because the reopened file starts at 0.
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  // Should Valider fail, it has already closed this number, and Echouer would otherwise close it a
  // second time.
  fd_ = -1;  // the replacement's own descriptor, closed by Valider
  if (!remplacement_.Valider()) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  const TModeFichier acces = mode_ & 0x0003;
  int flags = O_CLOEXEC | (acces == fmOpenRead ? O_RDONLY : acces == fmOpenWrite ? O_WRONLY : O_RDWR);
  // Without O_CREAT, a file deleted just after the rename is reported as absent instead of coming
  // back empty.
  fd_ = ::open(chemin_.c_str(), flags);
  if (fd_ < 0) {
    int e = errno;
    return Echouer(EchecDe(e), e);
  }
  if (position > 0) ::lseek(fd_, position, SEEK_SET);
  return true;
}

bool TFichierPartage::EstValide() const {
  struct stat ouvert, nomme;
  // An open file outlives its name; a link count of 0 means it was deleted or renamed over.
  if (fd_ < 0 || ::fstat(fd_, &ouvert) != 0 || ouvert.st_nlink == 0) return false;
  const std::string& nom = remplacement_.EnCours() ? remplacement_.CheminTemporaire() : chemin_;
  // Device and inode together identify a file, so the same name with another pair is a different
  // file.
  return ::stat(nom.c_str(), &nomme) == 0 && nomme.st_dev == ouvert.st_dev && nomme.st_ino == ouvert.st_ino;
}

bool TFichierPartage::RemplacerContenu(const void* octets, int64_t n) {
  // During a replacement fd_ is the temporary file, while chemin_ still names the old content.
  if (fd_ < 0 || remplacement_.EnCours()) {
    errno_ = EBADF;
    return false;
  }
  // Being local, it deletes its temporary file on each early return before the rename.
  TRemplacementAtomique nouveau;
  if (!nouveau.Ouvrir(chemin_)) {
    errno_ = errno;
    return false;
  }
  const auto* p = static_cast<const char*>(octets);
  for (int64_t fait = 0; fait < n;) {
    ssize_t w = ::write(nouveau.Descripteur(), p + fait, static_cast<size_t>(n - fait));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write that returns 0 sets no errno, so EIO is recorded for it.
      errno_ = w < 0 ? errno : EIO;
      return false;
    }
    fait += w;
  }
  if (!nouveau.Valider()) {
    errno_ = errno;
    return false;
  }
  // The name now holds the new content; the locks stay where they are.
  const TModeFichier acces = mode_ & 0x0003;
  int flags = O_CLOEXEC | (acces == fmOpenRead ? O_RDONLY : acces == fmOpenWrite ? O_WRONLY : O_RDWR);
  // Opened before the old descriptor is closed, so that fd_ stays usable if this fails.
  int fd = ::open(chemin_.c_str(), flags);
  if (fd < 0) {
    errno_ = errno;
    return false;
  }
  ::close(fd_);
  fd_ = fd;
  return true;
}

void TFichierPartage::Fermer() {
  if (remplacement_.EnCours())
    remplacement_.Abandonner();  // closes fd_, which is its descriptor
  else if (fd_ >= 0)
    ::close(fd_);
  // Released last, so that the next holder of the locks does not meet this open's temporary file
  // or descriptor.
  verrou_.Relacher();
  fd_ = -1;
}

int64_t TFichierPartage::Lire(void* buffer, int64_t n) {
  auto* p = static_cast<char*>(buffer);
  int64_t total = 0;
  while (total < n) {
    ssize_t r = ::read(fd_, p + total, static_cast<size_t>(n - total));
    if (r < 0 && errno == EINTR) continue;
    // After some bytes have been read, an error gives way to their count; -1 is returned only when
    // nothing was read.
    if (r < 0) return total > 0 ? total : -1;
    // End of file: the total is then smaller than n, possibly 0.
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
    // As in Lire, a partial count hides the error, so a caller must compare the result with n.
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
  // Taken from fstat, which leaves the read and write position where it is.
  return ::fstat(fd_, &st) == 0 ? st.st_size : -1;
}

// The position does not move; a size beyond the end extends the file with zeros.
bool TFichierPartage::Tronquer(int64_t taille) { return ::ftruncate(fd_, taille) == 0; }

}  // namespace tq
