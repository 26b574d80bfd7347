// The base tests on the demonstration planning at a university's size: the
// check-only battery without its placement step, each step's time as a
// counter (seconds per run), then the whole battery with a free-place test
// that answers from a precomputed table (what the evaluator costs is not
// measured here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/crochets_modele.h"
#include "model/walks/tests_base.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kGraineTestsBase = 2026;

struct TPlanningTestsBase {
  mesure::TApplicationModeleEnCours application;
  explicit TPlanningTestsBase(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineTestsBase});
  }
};

// A check-only run's state, as the test service sets it.
void PreparerRun(TEtatTestsBase& e, std::vector<uint32_t>& extraction) {
  e.Reparation = false;
  e.Continuer = true;
  e.Complet = true;
  e.Trouvees = 0;
  e.AnomaliesCours = e.AnomaliesRessources = e.AnomaliesAutres = 0;
  e.DejaExtraits.clear();
  extraction.clear();
  e.Extraction = &extraction;
}

void BM_TesterBaseSansPlacement(benchmark::State& state) {
  TPlanningTestsBase p(state.range(0));
  TSupNetBase* base = p.application.base;
  TEtatTestsBase& e = base->Contexte().TestsBase();
  std::vector<uint32_t> extraction;
  const std::pair<const char*, std::function<void()>> etapes[] = {
      {"s_disponibilites",
       [] {
         TesterChevauchementsDisponibilitesCours();
         TesterChevauchementsDisponibilitesRessources();
       }},
      {"s_cours", [] { TesterTousLesCours(); }},
      {"s_relations_ressources", [] { TesterRelationsRessources(); }},
      {"s_ressources", [] { TesterRessources(); }},
      {"s_liens_partie", [] { TesterLiensPartie(); }},
  };
  double secondes[std::size(etapes)] = {};
  int64_t runs = 0;
  for (auto _ : state) {
    PreparerRun(e, extraction);
    base->Contexte().SetTestsDeBaseEnCours(true);
    for (size_t i = 0; i < std::size(etapes); ++i) {
      const auto debut = std::chrono::steady_clock::now();
      etapes[i].second();
      secondes[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    base->Contexte().SetTestsDeBaseEnCours(false);
    ++runs;
  }
  for (size_t i = 0; i < std::size(etapes); ++i) state.counters[etapes[i].first] = secondes[i] / runs;
  state.counters["anomalies"] = e.AnomaliesCours + e.AnomaliesRessources + e.AnomaliesAutres;
  state.counters["extraits"] = static_cast<double>(extraction.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TesterBaseSansPlacement)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The whole battery with the placement step; the free-place test answers
// one resource in seven busy on one week, from a table.
void BM_TesterBaseAvecPlacesLibres(benchmark::State& state) {
  TPlanningTestsBase p(state.range(0));
  TSupNetBase* base = p.application.base;
  TCrochetsEvaluateur& evaluateur = CrochetsModele().Evaluateur;
  evaluateur.SemainesNonLibresRessource = [](uint32_t cours, uint32_t ressource, const TypeDomaine& semaines) {
    if ((cours * 31 + ressource) % 7 != 0) return TypeDomaine{};
    return TypeDomaine{semaines.Bits & (semaines.Bits ^ (semaines.Bits - 1))};  // the first week
  };
  std::vector<uint32_t> extraction;
  for (auto _ : state) {
    ExecuterTestsBase(AvecExtraction, &extraction, 46000.0);
  }
  const TEtatTestsBase& e = base->Contexte().TestsBase();
  state.counters["anomalies"] = e.AnomaliesCours + e.AnomaliesRessources + e.AnomaliesAutres;
  state.counters["extraits"] = static_cast<double>(extraction.size());
  evaluateur.SemainesNonLibresRessource = nullptr;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TesterBaseAvecPlacesLibres)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq

