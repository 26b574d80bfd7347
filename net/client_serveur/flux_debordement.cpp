/*
 * Keeps a stream in memoire_ until a write or a resize would pass seuil_, then moves it to an
 * unnamed file and works there. The sign of fd_ is the only switch between the two: each operation
 * tests it first. Deborder makes the move, once; shrinking the stream later does not bring it back
 * to memory. From then on position_ and taille_ hold the state of the stream, since reads and
 * writes give explicit offsets and leave the descriptor's own position unused.
 */
#include "net/client_serveur/flux_debordement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/text/nom_systeme.h"
#include "platform/dossiers/dossiers.h"

namespace tq {

TQ_RESSOURCE(FluxDebordement, RS_FichierImpossible, "Impossible de créer un fichier temporaire dans ");

TFluxDebordement::TFluxDebordement(std::function<std::string()> dossier, int64_t seuil)
    : dossier_(std::move(dossier)), seuil_(seuil) {}

TFluxDebordement::~TFluxDebordement() {
  if (fd_ >= 0) ::close(fd_);
}

// The members change only after the whole content is copied. If the folder, the file or the copy
// fails, the exception leaves fd_ negative and memoire_ intact.
void TFluxDebordement::Deborder() {
  const std::string interne = dossier_ ? dossier_() : std::string();
  const std::string dossier = NomSysteme(interne);
  std::string erreur;
  int fd = -1;
  int e = 0;
  if (dossier.empty()) {
    e = ENOENT;
  } else if (!CreerDossiers(dossier, &erreur)) {
    e = errno ? errno : EACCES;
  } else {
    fd = ::open(dossier.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      // A file system without unnamed files: a name, dropped at once.
      std::string modele = dossier + (dossier.empty() || dossier.back() != '/' ? "/" : "") + "fluxXXXXXX";
      // mkostemp replaces the XXXXXX in modele itself, so the unlink that follows removes the name
      // really created. The open descriptor keeps the file alive.
      fd = ::mkostemp(modele.data(), O_CLOEXEC);
      if (fd >= 0) ::unlink(modele.c_str());
    }
    e = errno;
  }
  if (fd < 0)
    throw EFCreateError(ChargerRessource(FluxDebordement_RS_FichierImpossible) + interne + ". " + MessageSysteme(e));
  const int64_t position = memoire_.Position();
  const int64_t taille = memoire_.GetSize();
  for (int64_t ecrit = 0; ecrit < taille;) {
    const ssize_t n = ::pwrite(fd, memoire_.Memory() + ecrit, static_cast<size_t>(taille - ecrit), ecrit);
    if (n <= 0) {
      // errno is saved before close, which may change it.
      e = errno;
      ::close(fd);
      throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture) + ". " + MessageSysteme(e));
    }
    ecrit += n;
  }
  fd_ = fd;
  taille_ = taille;
  position_ = position;
  memoire_.Clear();
}

int32_t TFluxDebordement::Read(void* buffer, int32_t count) {
  if (fd_ < 0) return memoire_.Read(buffer, count);
  if (count <= 0 || position_ >= taille_) return 0;
  // Limits the read to what the file holds: at position 90 of 100, a request for 64 bytes gives
  // 10.
  const size_t voulu = static_cast<size_t>(std::min<int64_t>(count, taille_ - position_));
  size_t lu = 0;
  while (lu < voulu) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + lu, voulu - lu, position_ + static_cast<int64_t>(lu));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    lu += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(lu);
  return static_cast<int32_t>(lu);
}

int32_t TFluxDebordement::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  if (fd_ < 0) {
    // The test is on where the write ends, not on the current size. With a threshold of 100, 20
    // bytes at position 90 would end at 110 and spill, while rewriting the first bytes of a full
    // buffer stays in memory.
    if (memoire_.Position() + count <= seuil_) return memoire_.Write(buffer, count);
    Deborder();
  }
  size_t ecrit = 0;
  while (ecrit < static_cast<size_t>(count)) {
    const ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + ecrit, static_cast<size_t>(count) - ecrit,
                               position_ + static_cast<int64_t>(ecrit));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    ecrit += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(ecrit);
  // Rewriting earlier bytes must not shorten the stream, hence the maximum.
  taille_ = std::max(taille_, position_);
  return static_cast<int32_t>(ecrit);
}

int64_t TFluxDebordement::Seek(int64_t offset, TSeekOrigin origin) {
  if (fd_ < 0) return memoire_.Seek(offset, origin);
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : taille_;
  // The position may go past the end: Read then answers 0, and a Write leaves a gap that reads as
  // zeros.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

void TFluxDebordement::SetSize(int64_t taille) {
  if (taille < 0) taille = 0;
  if (fd_ < 0) {
    if (taille <= seuil_) {
      memoire_.SetSize(taille);
      return;
    }
    Deborder();
  }
  if (::ftruncate(fd_, taille) != 0) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture) + ". " + MessageSysteme(errno));
  taille_ = taille;
  position_ = std::min(position_, taille_);
}

}  // namespace tq
