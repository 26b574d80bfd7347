// What the rest of the system calls to evaluate a course: over every place
// of the grid, into the per-place result table and the base's diagnostics,
// with or without the search of its best place; and, at one place, which
// courses stand in the way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/containers/association_domaine.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/engine/contexte.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/engine/val_places.h"
#include "model/entities/etats_cours.h"

namespace tq {

class TDiagnostics;

struct TypeResultatEvaluationCours {
  uint32_t Cours = 0;
  int32_t Place = 0;  // grid index; the number of places for none
  TypeDomaine Domaine;
  bool Complet = false;
  bool Trouve = false;
  bool Different = false;
  bool SansSemaine = false;
};

// The courses that overlap the course at that grid index on the weeks.
void EvaluationRapideCours(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                           int32_t indice);

// The evaluation (which owns its contexts) of the course on the weeks, with
// the temporary course (0: none) taken off the grid on them.
std::unique_ptr<TEvaluationCours> CreerEvaluationCours(uint32_t cours, int32_t jours, int32_t placesParJour,
                                                       const TypeParametresEvaluation& parametres,
                                                       uint32_t coursTemporaire,
                                                       std::span<const TClasseContrainte* const> sauf,
                                                       const TypeDomaine& semaines);

// Every place of the grid diagnosed and valued into the table (and the
// diagnostics when given).
void RemplirValPlaces(TValPlaces& table, TEvaluationCours& evaluation, TDiagnostics* diagnostics,
                      const TypeParametresEvaluation& parametres);

void EvaluerPlacesCours(uint32_t cours, const TypeDomaine& semaines, TValPlaces* table, TDiagnostics* diagnostics,
                        bool rechercher, bool semainesTelles, bool sansJourFerie,
                        TypeEnsembleEtatCours etatsVerrouilles, const TypeParametresEvaluation& parametres,
                        TypeResultatEvaluationCours& resultat);

}  // namespace tq
