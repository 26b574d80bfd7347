// The evaluation of 200 courses of generated plannings of 10^3, 10^4 and
// 10^5 courses with the evaluator's mix on grids of 5 x 22, 6 x 20 and
// 6 x 144 places: EvaluerPlacesCours with its table, the diagnostics and
// the search, against BorneBitset in the same run (what every evaluation
// reads and writes at the least), and the reference engine's on the same
// courses. The counter "rapport" is evaluation / bound (aim: 2 at most);
// "us_cours" the evaluation's µs per course; "reference_rapide" the
// reference's time over the production's (each kind's own time:
// BM_ContrainteSeule, evaluateur_contraintes_bench.cpp). The plannings are
// generated once per size, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/evaluateur_mesure.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

constexpr uint32_t kGraineEvaluateur = 2026;

void BM_EvaluerPlacesCours(benchmark::State& state, int32_t jours, int32_t placesParJour) {
  const auto n = static_cast<uint32_t>(state.range(0));
  mesure::TPlanningEvaluation planning(n, kGraineEvaluateur, {jours, placesParJour}, true);
  const int32_t places = NombrePlacesParSemaine();
  TValPlaces table(places);
  TDiagnostics diagnostics(static_cast<uint32_t>(places));
  std::vector<uint64_t> occupees;
  const TypeDomaine toutes{kSemainesValides};
  double evaluation = 0, borne = 0, reference = 0;
  // Per course, the three in turn first: each meets the course's records
  // in the cache as often as the others.
  auto production = [&](uint32_t c) {
    TypeResultatEvaluationCours r;
    EvaluerPlacesCours(c, toutes, &table, &diagnostics, true, false, false, 0, kParametresEvaluationDefaut, r);
    benchmark::DoNotOptimize(r);
  };
  auto bitset = [&](uint32_t c) { mesure::BorneBitset(c, toutes, table, diagnostics, occupees); };
  auto moteurReference = [&](uint32_t c) {
    TypeResultatEvaluationCours r;
    reference::EvaluerPlacesCours(c, toutes, &table, &diagnostics, true, false, false, 0, kParametresEvaluationDefaut,
                                  r);
    benchmark::DoNotOptimize(r);
  };
  // Untimed, once: the generation leaves entries of the tables' indexes to
  // sort on their first search, which would land on whichever ran first.
  for (uint32_t c : planning.Cours) {
    production(c);
    bitset(c);
    moteurReference(c);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < planning.Cours.size(); ++i) {
      const uint32_t c = planning.Cours[i];
      for (size_t k = 0; k < 3; ++k) {
        const size_t quoi = (i + k) % 3;
        const auto t0 = std::chrono::steady_clock::now();
        if (quoi == 0) production(c);
        else if (quoi == 1) bitset(c);
        else moteurReference(c);
        const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        (quoi == 0 ? evaluation : quoi == 1 ? borne : reference) += d;
      }
    }
    benchmark::ClobberMemory();
  }
  const double cours = static_cast<double>(planning.Cours.size() * state.iterations());
  state.counters["us_cours"] = evaluation / cours * 1e6;
  state.counters["borne_us_cours"] = borne / cours * 1e6;
  state.counters["rapport"] = borne > 0 ? evaluation / borne : 0;
  state.counters["reference_rapide"] = evaluation > 0 ? reference / evaluation : 0;
  state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_EvaluerPlacesCours, grille_5x22, 5, 22)
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_EvaluerPlacesCours, grille_6x20, 6, 20)
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_EvaluerPlacesCours, grille_6x144, 6, 144)
    ->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();


}  // namespace
}  // namespace tq
