// Placing a course: its new state, place and weeks written, the courses
// that hold one of its resources there taken off the grid for those weeks
// (or the placement refused), the course split by the course service when
// only some of its weeks move, a father placed through its children, and
// the courses touched compacted at the end. Works on the current base and
// gives back the courses table's cursor.
#pragma once

#include <cstdint>
#include <set>

#include "base/containers/association_domaine.h"
#include "base/domaines/type_domaine.h"
#include "model/entities/etats_cours.h"

namespace tq {

class TSupNetBase;

struct TypeResultatPlacement {
  uint32_t CoursDansFraction = 0;  // after a split, the course holding the weeks moved
  uint32_t CoursHorsFraction = 0;  // after a split, the course keeping the others
  uint32_t CoursReference = 0;     // the course, or after a split the father of the fraction
  uint32_t CoursFinal = 0;         // the course after compaction
};

// The one evaluator call of a placement: the courses in the way of the
// course at that grid index on the weeks. The tests swap it for the
// reference engine's; none restores the production engine's.
using TEvaluationRapidePlacement = void (*)(uint32_t cours, const TypeDomaine& semaines,
                                            TypeNumerosEtDomaines& liste, int32_t indice);
void SetEvaluationRapidePlacement(TEvaluationRapidePlacement evaluation);

// Whether the course service is placing courses on the current base.
bool PlacementParService();

// Held by the course service around its placements: the current base's
// flag is set for the guard's lifetime and given back after, so that no
// later placement (the base tests') counts as the service's.
class TPlacementParServiceEnCours {
 public:
  TPlacementParServiceEnCours();
  ~TPlacementParServiceEnCours();
  TPlacementParServiceEnCours(const TPlacementParServiceEnCours&) = delete;
  TPlacementParServiceEnCours& operator=(const TPlacementParServiceEnCours&) = delete;

 private:
  TSupNetBase* base_;
  bool avant_;
};

// One placement: made, it enters a course treatment; freed, it leaves it and
// compacts the courses it displaced.
class TPlacementCours {
 public:
  TPlacementCours(const TypeDomaine& semainesTraitement, bool deplacerImposes);
  ~TPlacementCours();
  TPlacementCours(const TPlacementCours&) = delete;
  TPlacementCours& operator=(const TPlacementCours&) = delete;

  // The course gets the state, the grid index and the weeks; it ends current.
  void Placer(uint32_t cours, TypeEtatCours etat, int32_t indice, TypeDomaine semaines, bool forcer,
              TypeResultatPlacement& resultat);
  // Each conflicting course off the grid for its weeks; false, changing
  // nothing, when one is the course itself or an Impose course that may not move.
  bool DeplacerConflits(uint32_t cours, const TypeNumerosEtDomaines& conflits);
  // A father: its placed children off the grid on the treatment weeks, then
  // its unplaced children placed on the weeks. Nothing for another course.
  void PlacerPere(uint32_t pere, TypeEtatCours etat, const TypeDomaine& semaines, int32_t indice, bool forcer);
  void PlacerFils(uint32_t fils, const TypeDomaine& traitement);

  bool DeplacerImposes() const { return deplacerImposes_; }
  const std::set<uint32_t>& CoursACompacter() const { return aCompacter_; }

 private:
  bool deplacerImposes_;
  TypeDomaine traitement_;
  std::set<uint32_t> aCompacter_;
};

// The child's father takes the highest-priority state of its children.
void MettreAJourEtatPere(uint32_t fils);

// Places the course (a father through its children); the flag is ignored,
// etatsVerrouilles hold the states whose lock holds. A missing course
// leaves the result zeroed.
void PlacerCours(uint32_t cours, TypeEtatCours etat, int32_t indice, const TypeDomaine& semaines, bool ignore,
                 TypeEnsembleEtatCours etatsVerrouilles, const TypeDomaine& traitement, bool forcer,
                 TypeResultatPlacement& resultat);

}  // namespace tq
