// The value of a place for the resources of the course (teachers, classes,
// TD groups): each resource's evaluation of the model, fed with the
// courses of its cousins, values every week of the place; a week of a
// cousin of the same father counts as a malus, another cousin's as a bonus.
// Only with the caller's evaluation parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "evaluator/engine/contrainte.h"
#include "model/entities/evaluation_ressources.h"

namespace tq {

class TContrainteValeurPlace : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteValeurPlace, TContrainteCousins)
  ~TContrainteValeurPlace() override;
  bool AvecCousins(TContexteEvalCours& contexte) override;
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace&, TDiagnosticPlace&) override {}
  void Valoriser(const TypePlace& p, TValeurPlaceCours& valeur) override;

  // None for a resource without cousins.
  const TEvalRess* EvaluationRessource(uint32_t ressource) const;

 private:
  void Rendre();

  // In order of creation: the values are added in that order.
  std::vector<std::pair<uint32_t, std::unique_ptr<TEvalRess>>> evaluations_;
  std::unordered_map<uint32_t, size_t> parRessource_;
  uint32_t pere_ = 0;  // the evaluated course's father, when it is a child
  TEvalRess::TPoids poids_{};
};

}  // namespace tq
