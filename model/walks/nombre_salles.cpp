/*
 * Walks the courses of the current resource, relation by relation, to find the highest room count
 * of one course or a clash of places. Both walks share one helper and pass their running state
 * through the untyped pointer. A callback's true return stops the walk and becomes its result.
 */
#include "model/walks/nombre_salles.h"

#include <algorithm>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/walks/compteurs_salles.h"
#include "model/walks/parcours_relations.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

namespace {

// Every course of the current resource, each relation on its own.
bool PourChaqueCoursEtRelation(TRoutineXi routine, void* donnees) {
  // The adapter must outlive the walk, which calls the routine through the method taken from it.
  TAppelRoutine appel(routine);
  TMethodeXi methode;
  appel.GetMethode(methode);
  return PourChaqueCoursDeRessourceMethode(methode, donnees, true, true, true, TypeDomaine{kSemainesValides});
}

// Always returns false so that every course is compared; meeting a course again through another
// relation leaves the maximum unchanged.
bool MaxRelationsCoursCourant(void* donnees) {
  uint32_t& plus = *static_cast<uint32_t*>(donnees);
  plus = std::max(plus, GetMaxRelationsSalleParSemaine(TypeDomaine{kSemainesValides}));
  return false;
}

// Marks the weeks taken at each place, so the table must start empty. A first course on places 10
// to 13 in weeks 5 to 10 and a second on place 12 in weeks 8 and 9 meet at place 12, which returns
// true.
bool PlacesCoursCourantDejaPrises(void* donnees) {
  auto& prises = *static_cast<TTableauDomaine*>(donnees);
  TNetCours* cours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  const TypeCoursMemoire* c = cours ? cours->Courant() : nullptr;
  const TypeRelationCoursMemoire* r = relations ? relations->Courant() : nullptr;
  if (!c || !r || !EstCoursPlace(c->Etat) || c->Parente == CoursPere) return false;
  const uint64_t w = r->Semaines.Bits & c->DomaineCours.Bits & kSemainesValides;
  if (!w || c->Duree == 0) return false;
  // The sum is made in 64 bits so it cannot wrap, and is cut at the table's size so no index
  // passes its end.
  const uint64_t fin = std::min<uint64_t>(uint64_t{c->Place} + c->Duree, static_cast<uint64_t>(prises.Nombre()));
  for (uint64_t p = c->Place; p < fin; ++p) {
    const auto i = static_cast<int32_t>(p);
    const TypeDomaine d = prises.GetDomaine(i);
    if (d.Bits & w) return true;
    prises.SetDomaine(i, TypeDomaine{d.Bits | w});
  }
  return false;
}

}  // namespace

uint32_t GetMaxRelationsParCoursRessourceCourante() {
  uint32_t plus = 0;
  PourChaqueCoursEtRelation(&MaxRelationsCoursCourant, &plus);
  return plus;
}

bool ExisteConflitPlacesRessourceCourante() {
  TTableauDomaine prises(std::max(NombrePlacesParSemaine(), 0));
  return PourChaqueCoursEtRelation(&PlacesCoursCourantDejaPrises, &prises);
}

void InitialiserMarquesParDefautGenres() {
  TParametresUtilisateur& p = GetParametresUtilisateur();
  TypeMarquesGenres marques{};
  marques[GenreSalle] = true;
  p.SetMarquesParDefautGenres(marques);
}

}  // namespace tq
