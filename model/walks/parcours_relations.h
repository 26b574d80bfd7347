// Walks and collections over the course relations and the resource
// relations, filtered by a week set D. Shared parameters: tousDomaines
// (every relation qualifies), parRelation (the relations of a multi-room
// resource one by one instead of one run per course), avecRelationsSansSemaines
// (a relation without weeks passes the relation test). A walk calls its
// method (a plain routine through TAppelRoutine) with the tables positioned, stops at the first true answer and
// returns the last answer (false when nothing was called); the cursors it
// moves are given back. The collections move nothing. Weeks beyond 1-52 never
// count.
#pragma once

#include <cstdint>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/xi/curseur_xi.h"

namespace tq {

class TNetBase;

struct TOptionsParcoursCours {
  bool ParRelation = false;
  bool TousDomaines = false;
  bool AvecRelationsSansSemaines = false;
  bool PlacesSeulement = false;  // collections: the placed courses only
};

// The courses of the current resource: course, relation and resource loaded
// for the routine.
bool PourChaqueCoursDeRessourceMethode(const TMethodeXi& methode, void* donnees, bool parRelation, bool tousDomaines,
                                       bool avecRelationsSansSemaines, const TypeDomaine& semaines);
inline bool PourChaqueCoursDeRessourceCourante(const TMethodeXi& methode, void* donnees, bool parRelation,
                                               bool tousDomaines, bool avecRelationsSansSemaines,
                                               const TypeDomaine& semaines) {
  return PourChaqueCoursDeRessourceMethode(methode, donnees, parRelation, tousDomaines, avecRelationsSansSemaines,
                                           semaines);
}
// The same selection, the course numbers in relation order (with
// placesSeulement the placed courses only).
void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, bool parRelation, bool tousDomaines,
                                      bool avecRelationsSansSemaines, const TypeDomaine& semaines, bool placesSeulement,
                                      std::vector<uint32_t>& cours);
// The same, the options as one set and the weeks last.
void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, const TOptionsParcoursCours& options,
                                      std::vector<uint32_t>& cours, const TypeDomaine& semaines);
// The courses of a resource meeting the weeks, sorted, each once.
void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, const TypeDomaine& semaines,
                                      std::vector<uint32_t>& cours);
// Every course of a resource, sorted, each once.
void CollecterCoursDeRessource(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& cours);

// The resources of a course whose relation meets D (all with tousDomaines),
// sorted, each once.
void CollecterRessourcesDuCoursDomaine(TNetBase* base, uint32_t cours, bool tousDomaines, const TypeDomaine& semaines,
                                       std::vector<uint32_t>& ressources);
// The same for one genre.
void CollecterRessourcesDuCoursSelonGenre(TNetBase* base, uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                          std::vector<uint32_t>& ressources);
// The union of the weeks of the relations of a pair (weeks 1-52).
TypeDomaine GetDomaineRelationCoursRessource(TNetBase* base, uint32_t cours, uint32_t ressource);
// A relation's course, resource and weeks; false and zeros when none.
bool LireRelationCours(TNetBase* base, uint32_t relation, uint32_t& cours, uint32_t& ressource,
                       TypeDomaine& semaines);

// The resources of the current course: relation, resource and course loaded.
bool PourChaqueRessourceDuCoursCourant(const TMethodeXi& methode, void* donnees, bool parRelation,
                                       const TypeDomaine& semaines, bool tousDomaines);
// Those of one genre: relation and resource loaded.
bool PourChaqueRessourceDuCoursMethode(uint8_t genre, const TMethodeXi& methode, void* donnees,
                                       const TypeDomaine& semaines, bool tousDomaines);
inline bool PourChaqueRessourceDuCoursCourantSelonGenre(uint8_t genre, const TMethodeXi& methode, void* donnees,
                                                        const TypeDomaine& semaines, bool tousDomaines) {
  return PourChaqueRessourceDuCoursMethode(genre, methode, donnees, semaines, tousDomaines);
}
// The current room and every room whose room group it is, each walked as
// PourChaqueCoursDeRessourceMethode.
bool PourChaqueSalleDuCoursCourant(const TMethodeXi& methode, void* donnees, bool parRelation, bool tousDomaines,
                                   bool avecRelationsSansSemaines, const TypeDomaine& semaines);
// The rooms that the current room contains, itself excluded, made current.
bool PourChaqueSalleContenueDansSalleCourante(const TMethodeXi& methode, void* donnees);

uint32_t CompterRelationsCours(uint32_t cours);
// Kind 0: the resources of the genre but its default article; kind 1 / 2:
// the relations between resources of the genre's pair whose second flag /
// both flags are set; else 0. From index positions.
uint32_t CompterRelationsRessourcesGenre(uint8_t genre, int kind);

}  // namespace tq
