// The evaluation of 200 courses of generated plannings of 10^3, 10^4 and
// 10^5 courses on the generated grid: EvaluerPlacesCours with its table,
// the diagnostics and the search, against BorneBitset in the same run (what
// every evaluation reads and writes at the least). The counter "rapport" is
// evaluation / bound (aim: 2 at most); "us_cours" the evaluation's µs per
// course. The plannings are generated once per size, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/evaluateur_mesure.h"
#include "evaluator/course/evaluation_cours.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

constexpr uint32_t kGraineEvaluateur = 2026;

void BM_EvaluerPlacesCours(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  mesure::TPlanningEvaluation planning(n, kGraineEvaluateur);
  const int32_t places = NombrePlacesParSemaine();
  TValPlaces table(places);
  TDiagnostics diagnostics(static_cast<uint32_t>(places));
  std::vector<uint64_t> occupees;
  const TypeDomaine toutes{kSemainesValides};
  double evaluation = 0, borne = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (uint32_t c : planning.Cours) {
      TypeResultatEvaluationCours r;
      EvaluerPlacesCours(c, toutes, &table, &diagnostics, true, false, false, 0, kParametresEvaluationDefaut, r);
      benchmark::DoNotOptimize(r);
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (uint32_t c : planning.Cours) mesure::BorneBitset(c, toutes, table, diagnostics, occupees);
    const auto t2 = std::chrono::steady_clock::now();
    evaluation += std::chrono::duration<double>(t1 - t0).count();
    borne += std::chrono::duration<double>(t2 - t1).count();
    benchmark::ClobberMemory();
  }
  const double cours = static_cast<double>(planning.Cours.size() * state.iterations());
  state.counters["us_cours"] = evaluation / cours * 1e6;
  state.counters["borne_us_cours"] = borne / cours * 1e6;
  state.counters["rapport"] = borne > 0 ? evaluation / borne : 0;
  state.SetComplexityN(n);
}
BENCHMARK(BM_EvaluerPlacesCours)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace tq
