/*
 * Directs both the tables and the modification commands of a base to its control file. The
 * constructor registers that file as the command file, and tables are declared with its extension,
 * so the two stay in agreement.
 */
#include "replica/base/base_mono_fichier.h"

namespace tq {

TNetBaseMonoFichier::TNetBaseMonoFichier(int32_t index, TClasse classeFlux, TNetControleBase::TFabrique fabriqueControle,
                                         TNetSessionDeTravail::TFabrique fabriqueSession)
    : TNetBaseTrans(index, classeFlux, fabriqueControle, fabriqueSession) {
  // Possible only in the body, once the inherited constructor has received the control factory.
  SetFichierCommandes(Controle());
}

std::string TNetBaseMonoFichier::GetExtension() const { return Controle()->GetExtension(); }

TNetXi* TNetBaseMonoFichier::DeclarerTableFichier(TNetXi::TFabrique classe, const std::string& nom) {
  return TNetBase::DeclarerTable(classe, nom, GetExtension());
}

void TNetBaseMonoFichier::PartagerParametres(TNetBase* autre) {
  TNetBaseTrans::PartagerParametres(autre);
  // The inherited sharing runs even for null or for this base itself; only the extension is
  // skipped.
  if (!autre || autre == this) return;
  if (autre->Controle()->GetExtension() != GetExtension()) autre->Controle()->SetExtension(GetExtension());
}

void TNetBaseMonoFichier::EcrireCommandesFichier(TNetFichier* fichier, const TListeCommandes& commandes) {
  std::vector<TOrdreReseau*> liste;
  liste.reserve(commandes.size());
  // Borrowed pointers: commandes keeps ownership and must outlive the call.
  for (const auto& c : commandes) liste.push_back(c.get());
  Ref<IResultat> r = fichier->EcrireCommandes(liste);
}

void TNetBaseMonoFichier::ReinitialiserFichierCommandes(TNetFichier* fichier) {
  fichier->Fermer();
  fichier->VerifierFichierOuvert(true);
}

}  // namespace tq
