// TFileStream: a file opened with the class library's access and sharing
// modes (platform/fichiers/fichier_partage.h), which hold between the
// processes of the system. The file name is in code page 1252.
#pragma once

#include <string>

#include "base/flux/flux.h"
#include "platform/fichiers/fichier_partage.h"

namespace tq {

class TFileStream : public TStream {
 public:
  TQ_CLASSE(TFileStream, TStream)

  // Opens nom with mode (fmOpenRead | fmShareDenyWrite ...). A missing file
  // is created only with creerSiAbsent or fmCreate. Raises EFOpenError
  // "Impossible d'ouvrir le fichier <nom>" (EFCreateError "Impossible de
  // créer le fichier <nom>" for fmCreate), with the system's reason.
  TFileStream(const std::string& nom, TModeFichier mode, bool creerSiAbsent = false);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t taille) override;
  int64_t GetSize() override { return fichier_.Taille(); }

  const std::string& NomFichier() const { return nom_; }

 private:
  std::string nom_;
  TFichierPartage fichier_;
};

}  // namespace tq
