// An evaluator of one constraint class only, as the course evaluator builds
// its evaluations (duration 0: the course's), for the tests of one kind.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "evaluator/engine/evaluation.h"
#include "model/entities/cours.h"

namespace tq {

class TEvaluateurUneClasse : public TEvaluateur {
 public:
  explicit TEvaluateurUneClasse(const TClasseContrainte* c) : TEvaluateur({c}) {}
  std::unique_ptr<TContexteEvalCours> CreerContexte(uint32_t cours, std::unique_ptr<TContexteMaster> master,
                                                    int32_t duree) override {
    TypeCoursMemoire k;
    TCours::Lire(cours, k);
    return std::make_unique<TContexteEvalCours>(std::move(master), duree ? duree : int32_t(k.Duree), cours);
  }
  std::unique_ptr<TEvaluation> CreerEvaluation(std::unique_ptr<TContexteEvalCours> contexte) override {
    return std::make_unique<TEvaluationCours>(std::move(contexte));
  }
  void ConstruireContexte(TContexteEvalCours& contexte, bool) override { contexte.ConstruireCousins(); }
};

}  // namespace tq
