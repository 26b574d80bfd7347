// Checks on the weeks of courses and on the compatibility of two resources:
// whether a requested change of the wished weeks, placed weeks and number of
// weeks of the current course is allowed (and which part of it changes
// something), the courses whose relations do not cover their weeks, the
// occupation and unavailability conflicts between a resource and the courses
// of another, the walk routines they use, and the work records of the course
// service's resource operations.
//
// Everything reads the current base's tables and gives back the cursors it
// moves; week sets count only weeks 1 to 52.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/domaines/type_domaine.h"
#include "model/entities/etats_cours.h"

namespace tq {

// A week-change request of the course service (60 bytes); the check reads
// the fields named here and writes back the week sets it clipped.
#pragma pack(push, 1)
struct TypeModificationSemainesCours {
  TypeDomaine SouhaiteesAAjouter;
  TypeDomaine SouhaiteesARetirer;
  TypeDomaine PlaceesAAjouter;
  TypeDomaine PlaceesARetirer;
  int32_t ValeurService;  // the service's
  // 0 or below: unchanged.
  int32_t NombreSemaines;
  uint8_t OctetService;  // the service's
  // The course states on which the lock is active.
  TypeEnsembleEtatCours EtatsVerrouilles;
  uint8_t Suite[18];  // the service's
};
#pragma pack(pop)
static_assert(sizeof(TypeModificationSemainesCours) == 60);
static_assert(offsetof(TypeModificationSemainesCours, NombreSemaines) == 36);
static_assert(offsetof(TypeModificationSemainesCours, EtatsVerrouilles) == 41);

// The codes of VerifierModificationSemainesCours.
inline constexpr int32_t kSemainesModifiees = 0;
inline constexpr int32_t kSemainesInchangees = 1;
inline constexpr int32_t kSemainesRefusees = 2;
inline constexpr int32_t kSemainesRefuseesNombre = 3;

// The week editing check of the current course: 0 allowed and changing
// something, 1 allowed and changing nothing, 2 refused (protections, the lock
// on imposed courses, the week limits), 3 refused for the number of weeks
// (too few wished weeks for it, no placed week left, a mobile course above
// its maximum). The course is left as it was. With mode 1 the request keeps
// its sets clipped to what changes (the course service then carries out a
// request whose code is 0); another mode leaves it as it was. Its sets are
// taken within weeks 1 to 52. 2 without a current course.
int32_t VerifierModificationSemainesCours(TypeModificationSemainesCours& demande, int mode);
// (TCours::TesterModificationDomaines: the check refuses, code 2 or 3.)

// The courses (no father) whose relations' weeks differ from their wished
// weeks (a mobile child's: its father's), sorted; with nonVerrouilleesSeulement
// not those whose uncovered weeks are all locked weeks.
void ListerCoursRelationsIncompletes(bool nonVerrouilleesSeulement, std::vector<uint32_t>& cours);

// No course of a (each relation, whatever its weeks) falls on an occupation
// of b: a placed course on a place where b holds a placed course in one of
// the relation's placed weeks, an unplaced one that b attends on them. With
// proprietaires and owners that differ, the owner of a is tested against b
// and the owner of b against a too. b's occupation is computed once per
// resource tested. False when a or b cannot be read.
bool RessourcesSansConflit(uint32_t a, uint32_t b, bool proprietaires);
inline bool ComposanteCompatibleAvecGroupe(uint32_t composante, uint32_t groupe, bool proprietaires) {
  return RessourcesSansConflit(composante, groupe, proprietaires);
}
// No placed course of r meets, in one of its weeks, an unavailability block
// of x (of a TD group or option: of its class). False when r cannot be read.
bool RessourceDisponiblePourCoursDe(uint32_t x, uint32_t r);
inline bool GroupeCompatibleAvecComposante(uint32_t composante, uint32_t groupe) {
  return RessourceDisponiblePourCoursDe(composante, groupe);
}

// ---- Walk routines.
// A course walk's course and relation current; data: a uint32_t resource X.
// The placed course's places hold a course of X in the relation's placed
// weeks; an unplaced course has X on them.
bool RessourceOccupeeAuCoursCourant(void* donnees);
// The same; the placed course meets an unavailability block of X (of its
// class for a TD group or option) in one of its weeks.
bool CoursCourantSurIndisponibilite(void* donnees);
// An availability walk's availability current: when it meets the places
// [Place, Place + Duree), its weeks leave Semaines. Always false.
struct TypeRetraitDisponibilite {
  uint32_t Place = 0;
  uint32_t Duree = 0;
  TypeDomaine Semaines{};
};
bool RetirerSemainesDisponibiliteCourante(void* donnees);
// A relation walk's relation current; data: a TypeDomaine. The weeks of the
// current course's corresponding relation join the set; true once it holds
// every week, false when there is none.
bool CumulerSemainesRelationCorrespondante(void* donnees);

// ---- The work records of the course service's resource operations.
struct TypeTravailRessourceCours {
  TypeDomaine SemainesAAjouter;
  TypeDomaine SemainesARetirer;
  uint8_t Genre;
  uint8_t Drapeau1;
  uint8_t Drapeau2;
  uint8_t Reserve[5];
};
static_assert(sizeof(TypeTravailRessourceCours) == 24);
struct TypeListesTravailRessourceCours {
  TypeListeNumeros Liste1;
  TypeListeNumeros Liste2;
};
// Both made: the first zero-filled, the lists empty.
void CreerTravailRessourceCours(std::unique_ptr<TypeTravailRessourceCours>& travail,
                                std::unique_ptr<TypeListesTravailRessourceCours>& listes);
inline void CreerModificationRessource(std::unique_ptr<TypeTravailRessourceCours>& travail,
                                       std::unique_ptr<TypeListesTravailRessourceCours>& listes) {
  CreerTravailRessourceCours(travail, listes);
}
// The lists freed first, then both records; both none.
void LibererTravailRessourceCours(std::unique_ptr<TypeTravailRessourceCours>& travail,
                                  std::unique_ptr<TypeListesTravailRessourceCours>& listes);

}  // namespace tq
