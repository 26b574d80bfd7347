#include "model/base/routines_en_attente.h"

#include "model/base/registre_tables.h"
#include "model/base/table_en_attente.h"
#include "replica/base/net_base.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_base.h"

namespace tq {

void ReinitialiserParametresBase(TNetBase* base, bool) {
  if (!base || !base->Parametres()) return;
  if (TGrille* grille = GrilleDe(base)) {
    const TJoursOuvres* jours = JoursOuvresDe(base);
    grille->InitialiserGrille(jours ? jours->GetNombreJoursOuvres() : TJoursOuvres().GetNombreJoursOuvres());
  }
  for (const char* nom : {"CFG", "PT", "ETAB", "DP", "SIT", "LIBH", "STPR"})
    if (auto* ensemble = dynamic_cast<TParametresBase*>(base->Parametres()->Chercher(nom))) ensemble->InitialiserValeurs();
}
void LibererObjetsEvaluation() {}
void RecreerTableImpressions(TNetBase*) {}
void LibererTableImpressions(TNetBase*) {}
void ReconstruireFamillesCFA(TNetBase*) {}
void PurgerDossiersFichiersExternes(TNetBase*) {}

TNetXi* DeclarerTableTrajetSite(TNetBase* base, const TypeVersion&) {
  const TLigneRegistreTables* ligne = ChercherLigneRegistre("TRAJETSITE");
  const int indice = static_cast<int>(ligne - kRegistreTables);
  return base->DeclarerTable(TNetTableEnAttente::Fabrique(indice), ligne->Nom, ligne->Fichier);
}
bool ChercherDureeTrajetSite(TNetXi*, uint32_t, uint32_t, int32_t& duree) {
  duree = 0;
  return false;
}
bool ExisteTrajetSiteDureeNegative(TNetXi*) { return false; }

}  // namespace tq
