// Files opened with the class library's access and sharing modes. Sharing
// holds between processes through advisory open-file-description locks on a
// companion lock file beside the data file ("." + name + ".verrou"), which is
// never renamed, so an atomic replace of the data file keeps its locks. Two
// lock bytes express the modes: M (byte 0) is held by every open, shared, and
// exclusively by an open that denies everything; W (byte 1) is held shared by
// a reader that denies writing and exclusively by every writer.
//
// Paths are the system's (UTF-8 on Linux). Not thread-safe per object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

// The open word: access in the low bits, sharing in bits 4 to 7.
using TModeFichier = uint16_t;
inline constexpr TModeFichier fmOpenRead = 0x0000;
inline constexpr TModeFichier fmOpenWrite = 0x0001;
inline constexpr TModeFichier fmOpenReadWrite = 0x0002;
inline constexpr TModeFichier fmShareCompat = 0x0000;
inline constexpr TModeFichier fmShareExclusive = 0x0010;
inline constexpr TModeFichier fmShareDenyWrite = 0x0020;
inline constexpr TModeFichier fmShareDenyRead = 0x0030;
inline constexpr TModeFichier fmShareDenyNone = 0x0040;
// Creates the file, or empties an existing one once its locks are held;
// read-write, with the sharing given beside it (exclusive when none).
inline constexpr TModeFichier fmCreate = 0xFF00;

enum class TVerrouOctet : uint8_t { Aucun, Partage, Exclusif };
struct TVerrousMode {
  TVerrouOctet M;
  TVerrouOctet W;
};
// The locks an open mode takes. Sharing modes beyond the four of the table
// map to the nearest stricter one (deny read and compatibility: exclusive; a
// writer that denies nothing: deny write).
TVerrousMode VerrousDuMode(TModeFichier mode);

enum class TEchecOuverture : uint8_t { Aucun, Absent, Partage, Acces, Autre };

// The locks of a mode on the companion lock file of a path, held until
// Relacher or the object goes. Every open takes them without waiting; a
// writer that must wait its turn (the registry) waits for them.
class TVerrouPartage {
 public:
  TVerrouPartage() = default;
  ~TVerrouPartage() { Relacher(); }
  TVerrouPartage(const TVerrouPartage&) = delete;
  TVerrouPartage& operator=(const TVerrouPartage&) = delete;

  // True when held. A mode without exclusive lock also goes on without a lock
  // file it cannot create (a read-only folder: no writer can share it). False,
  // with errno, when the lock file cannot be opened (Refuse() false) or, not
  // waiting, when another open holds a lock the mode cannot share (Refuse()).
  bool Prendre(const std::string& chemin, TVerrousMode v, bool attendre);
  void Relacher();
  bool Refuse() const { return refuse_; }
  // Held on a lock file (a reader may go on without one).
  bool Tenu() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool refuse_ = false;
};

class TFichierPartage {
 public:
  TFichierPartage() = default;
  ~TFichierPartage() { Fermer(); }
  TFichierPartage(const TFichierPartage&) = delete;
  TFichierPartage& operator=(const TFichierPartage&) = delete;

  // Opens chemin with mode; a missing file is created only with creer (or
  // fmCreate). False with the reason and errno-like code when it could not;
  // a refused sharing is TEchecOuverture::Partage.
  bool Ouvrir(const std::string& chemin, TModeFichier mode, bool creer);
  // Opens a replacement of chemin under chemin's locks for mode: reads and
  // writes go to a new empty temporary file beside it, and chemin keeps its
  // content until Valider. Closing before Valider deletes the replacement.
  bool OuvrirRemplacement(const std::string& chemin, TModeFichier mode);
  // Flushes the file to disk; a replacement is then renamed over its name
  // and the file reopened there in its mode, at the same position, its locks
  // held throughout. False with the errno-like code when it could not (a
  // failed replacement is deleted, the old file kept, and this one closed).
  bool Valider();
  // Replaces the whole content of the open file atomically (a temporary
  // beside it, flushed, renamed over it, the folder synced) and goes on on
  // the new file at position 0, its locks held throughout. False with the
  // errno-like code when it could not: the old file is then kept, still open.
  bool RemplacerContenu(const void* octets, int64_t n);
  bool EnRemplacement() const { return remplacement_.EnCours(); }
  // Still open on the file its name gives: false once that file was
  // deleted or replaced by another one.
  bool EstValide() const;
  void Fermer();
  bool Ouvert() const { return fd_ >= 0; }
  TEchecOuverture Echec() const { return echec_; }
  int CodeErreur() const { return errno_; }

  // Each answers -1 on a system failure; reads and writes move what they can.
  int64_t Lire(void* buffer, int64_t n);
  int64_t Ecrire(const void* buffer, int64_t n);
  // whence: SEEK_SET, SEEK_CUR or SEEK_END; the new position or -1.
  int64_t Positionner(int64_t deplacement, int whence);
  int64_t Taille();
  bool Tronquer(int64_t taille);
  int Descripteur() const { return fd_; }

  static std::string CheminVerrou(const std::string& chemin);

 private:
  bool Echouer(TEchecOuverture e, int code);
  bool PrendreVerrous(const std::string& chemin, TModeFichier mode);

  std::string chemin_;
  TModeFichier mode_ = 0;
  TRemplacementAtomique remplacement_;
  int fd_ = -1;
  TVerrouPartage verrou_;
  TEchecOuverture echec_ = TEchecOuverture::Aucun;
  int errno_ = 0;
};

}  // namespace tq
