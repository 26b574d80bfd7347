// Days and half-days worked per week: a resource limited to J days (or DJ
// half-days) a week fails the weeks in which the course would add one
// beyond the limit. A week's working days are three bits per day of the
// grid: bit 3x the afternoon, 3x + 1 the morning, 3x + 2 the day.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "evaluator/engine/contrainte.h"
#include "evaluator/engine/cumuls.h"

namespace tq {

// (days, half-days) of a week's day bits: the day bit counts a day; each
// half-day bit counts a half-day, and a day bit alone one half-day.
std::pair<int32_t, int32_t> CompterJoursTravailles(uint32_t bits);

class TContrainteDJT : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteDJT, TContrainteCousins)
  void ReinitialiserCousins() override;
  bool AvecCousins(TContexteEvalCours& contexte) override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void RetirerCousin(const TCousinageTQ&) override {}
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

  // The day bits of a course of duree slots at p; none on a day whose bits
  // would not fit 32 bits (the grid has at most 7 days).
  uint32_t Bits(const TypePlace& p, int32_t duree) const;

  int32_t FinMatin = 0;
  int32_t DebutApresMidi = 0;

 private:
  struct TLimites {
    int32_t Jours = 0;
    int32_t DemiJours = 0;
  };
  std::unique_ptr<TCumulParPlaceParId> cumuls_;
  std::unordered_map<uint32_t, TLimites> limites_;
};

}  // namespace tq
