#include "model/base/routines_en_attente.h"

#include <cstring>

#include "base/core/exception.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void LibererObjetsEvaluation() {}
void RecreerTableImpressions(TNetBase*) {}
void LibererTableImpressions(TNetBase*) {}
void ReconstruireFamillesCFA(TNetBase*) {}

// ---- The courses table's.
void GetRessourcesAssocieesSelon(TNetBase*, uint32_t, bool, bool, std::vector<uint32_t>& associees) {
  associees.clear();
}
void AjouterRessourcesARecompter(TNetBase*, const std::vector<uint32_t>&) {}
void AjouterRessourceCouranteARecompter(TNetBase*) {}
void MettreAJourVisibiliteCoursCourant(TNetBase*) {}

// ---- The resources table's.
void SupprimerVisibiliteRessource(TNetBase*, uint32_t) {}
void CalculerVisibiliteRessource(TNetBase*, uint32_t) {}
void CollecterRessourcesDeEleve(TNetBase*, uint32_t, std::vector<uint32_t>& ressources) { ressources.clear(); }
void CollecterElevesDeRessource(TNetBase*, uint32_t, uint8_t, std::vector<uint32_t>& eleves) { eleves.clear(); }
void CalculerVisibiliteRelationRessources(TNetBase*, uint32_t) {}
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
bool ExisteDemandeReservationPourMatiere(TNetBase*, uint32_t) { return false; }
void CreerVisibiliteMatiere(TNetBase*, uint32_t) {}
void SupprimerVisibiliteMatiere(TNetBase*, uint32_t) {}

}  // namespace tq
