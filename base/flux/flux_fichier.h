// TFileStream: a file opened with the class library's access and sharing
// modes (platform/fichiers/fichier_partage.h), which hold between the
// processes of the system. The file name is in code page 1252.
#pragma once

#include <string>

#include "base/flux/flux.h"
#include "platform/fichiers/fichier_partage.h"

namespace tq {

// Asks TFileStream for a replacement of the file (see below).
struct TRemplacerFichier {};

class TFileStream : public TStream {
 public:
  TQ_CLASSE(TFileStream, TStream)

  // Opens nom with mode (fmOpenRead | fmShareDenyWrite ...). A missing file
  // is created only with creerSiAbsent or fmCreate. Raises EFOpenError
  // "Impossible d'ouvrir le fichier <nom>" (EFCreateError "Impossible de
  // créer le fichier <nom>" for fmCreate), with the system's reason.
  TFileStream(const std::string& nom, TModeFichier mode, bool creerSiAbsent = false);
  // A replacement of nom, under nom's sharing for mode: the stream starts
  // empty and its bytes go to a temporary file beside nom, which keeps its
  // content until Valider. Destroyed before, the replacement is deleted.
  // Raises EFCreateError as above.
  TFileStream(const std::string& nom, TModeFichier mode, TRemplacerFichier);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t taille) override;
  int64_t GetSize() override { return fichier_.Taille(); }

  const std::string& NomFichier() const { return nom_; }
  // Flushes to disk (EWriteError when it fails); a replacement then takes
  // the place of nom (the stream goes on there, at its position). Raises
  // EFCreateError, leaving nom as it was, when that fails or when a write to
  // the replacement fell short.
  void Valider();
  // The whole content replaced atomically by n bytes, the locks of the open
  // mode held throughout; the stream goes on on the new file at position 0.
  // Raises EWriteError, the old file kept, when it fails.
  void RemplacerContenu(const void* octets, int64_t n);
  bool EnRemplacement() const { return fichier_.EnRemplacement(); }
  // Still open on the file that its name gives.
  bool EstValide() const { return fichier_.EstValide(); }
  // The open file's descriptor (for a read-only mapping), -1 when none.
  int Descripteur() const { return fichier_.Descripteur(); }

 private:
  [[noreturn]] void Echouer(TModeFichier mode);

  std::string nom_;
  TFichierPartage fichier_;
  // errno of the first short write to a replacement, 0 when none.
  int echecEcriture_ = 0;
};

}  // namespace tq
