#include "model/base/routines_en_attente.h"

#include <cstring>

#include "base/core/exception.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void LibererObjetsEvaluation() {}
void ReconstruireFamillesCFA(TNetBase*) {}

// ---- The courses table's.
void GetRessourcesAssocieesSelon(TNetBase*, uint32_t, bool, bool, std::vector<uint32_t>& associees) {
  associees.clear();
}
void AjouterRessourcesARecompter(TNetBase*, const std::vector<uint32_t>&) {}
void AjouterRessourceCouranteARecompter(TNetBase*) {}

// ---- The resources table's.
bool SontEmploisDuTempsCompatibles(TNetBase*, uint32_t, uint32_t) { return true; }
uint32_t GetMaxRelationsParCoursRessourceCourante(TNetBase*) { return 0; }
bool ExisteConflitPlacesRessourceCourante(TNetBase*) { return false; }
uint32_t RecompterTotalServiceRessource(TNetBase*, uint32_t) { return 0; }
bool LibelleCalendrier(TNetBase*, uint32_t, std::string& libelle) {
  libelle.clear();
  return false;
}
void TraiterCoursSansSite(TNetBase*, const std::vector<uint32_t>&) {}
// ---- The subjects table's.

}  // namespace tq
