// TCompresseurZip: the abstract base of archive writers (the zip writer of
// the printing and mail layer derives from it). A writer is named after its
// archive when it is made.
#pragma once

#include <string>

#include "base/core/objet_temporaire.h"

namespace tq {

class TStream;

class TCompresseurZip : public TObjetTemporaire {
 public:
  TQ_CLASSE(TCompresseurZip, TObjetTemporaire)

  // The archive is named (SetNomArchive) once construction completes.
  explicit TCompresseurZip(std::string nomArchive) : nomInitial_(std::move(nomArchive)) {}
  void ApresConstruction() override;

  virtual void SetNomArchive(const std::string& nom) = 0;
  virtual void AjouterFichier(const std::string& nomFichier) = 0;
  // False here: a writer that cannot take streams says so.
  virtual bool AjouterFlux(TStream& flux, const std::string& nom) { return false; }

 private:
  std::string nomInitial_;
};

}  // namespace tq
