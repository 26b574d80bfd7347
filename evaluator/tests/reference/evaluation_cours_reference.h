// The reference engine's entry points: a course evaluated over every place
// of the grid into the result table and the diagnostics, with or without
// the search of its best place, and the courses in the way at one place.
// The same records in and out as the production engine's.
#pragma once

#include <cstdint>
#include <vector>

#include "base/containers/association_domaine.h"
#include "base/domaines/type_domaine.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/engine/val_places.h"
#include "evaluator/tests/reference/evaluation_reference.h"
#include "model/entities/etats_cours.h"

namespace tq {
class TDiagnostics;
}

namespace tq::reference {

void EvaluationRapideCours(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste,
                           int32_t indice);

// The caller frees the evaluation.
TEvaluationCours* CreerEvaluationCours(uint32_t cours, int32_t jours, int32_t placesParJour,
                                       const TypeParametresEvaluation& parametres, uint32_t coursTemporaire,
                                       const std::vector<const TClasseContrainte*>& sauf,
                                       const TypeDomaine& semaines);

void RemplirValPlaces(TValPlaces& table, TEvaluationCours& evaluation, TDiagnostics* diagnostics,
                      const TypeParametresEvaluation& parametres);

void EvaluerPlacesCours(uint32_t cours, const TypeDomaine& semaines, TValPlaces* table, TDiagnostics* diagnostics,
                        bool rechercher, bool semainesTelles, bool sansJourFerie,
                        TypeEnsembleEtatCours etatsVerrouilles, const TypeParametresEvaluation& parametres,
                        TypeResultatEvaluationCours& resultat);

}  // namespace tq::reference
