// TNetBaseMonoFichier: a base stored in a single file, its control file
// (the file object of index 0), which holds every table and data object and
// the modification commands appended since the last complete save.
#pragma once

#include <string>

#include "replica/base/transactions.h"

namespace tq {

class TNetBaseMonoFichier : public TNetBaseTrans {
 public:
  TQ_CLASSE(TNetBaseMonoFichier, TNetBaseTrans)
  // The commands are kept in the control file.
  TNetBaseMonoFichier(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
                      TNetSessionDeTravail::TFabrique fabriqueSession = nullptr);

  // The extension of the control file (".tvq").
  std::string GetExtension() const;
  // A table stored in the base's own file.
  TNetXi* DeclarerTableFichier(TNetXi::TFabrique classe, const std::string& nom);
  // Also gives autre's control file this base's extension.
  void PartagerParametres(TNetBase* autre) override;

 protected:
  // Appended as CMD blocks; a failed append leaves the file as it was.
  void EcrireCommandesFichier(TNetFichier* fichier, const TListeCommandes& commandes) override;
  // Reopens the file in the base's open mode.
  void ReinitialiserFichierCommandes(TNetFichier* fichier) override;
};

}  // namespace tq
