// Associations at the size of a university planning: 100k courses by number;
// random keys added, and a deferred removal of every pair, at several sizes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/containers/associations.h"

namespace {

std::vector<uint32_t> ClefsAleatoires(size_t n) {
  // The fixed seed gives the same keys on every call, so runs are comparable. Keys may repeat:
  // 2^20 draws from 2^32 values give about 128 equal pairs on average.
  std::mt19937 rng(42);
  std::vector<uint32_t> clefs(n);
  for (auto& c : clefs) c = static_cast<uint32_t>(rng());
  return clefs;
}

void BM_AssocierCardinalObjet(benchmark::State& state) {
  const auto clefs = ClefsAleatoires(static_cast<size_t>(state.range(0)));
  // Declared outside the loop so that it outlives the associations pointing to it. All keys share
  // this one value.
  tq::TObject objet;
  for (auto _ : state) {
    // Construction and destruction fall inside the timed loop, so they count in the result.
    tq::TAssociationCardinalObjet a(false, state.range(1) != 0);
    for (uint32_t c : clefs) a.Associer(c, &objet);
    benchmark::DoNotOptimize(a.NombreCouples());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AssocierCardinalObjet)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_ValeurCardinalObjet(benchmark::State& state) {
  const auto clefs = ClefsAleatoires(static_cast<size_t>(state.range(0)));
  tq::TObject objet;
  tq::TAssociationCardinalObjet a(false, false);
  for (uint32_t c : clefs) a.Associer(c, &objet);
  std::mt19937 rng(7);
  // Each iteration is one lookup of a key that was associated; drawing the random index is timed
  // with it. The modulo needs at least one key.
  for (auto _ : state) benchmark::DoNotOptimize(a.Valeur(clefs[rng() % clefs.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValeurCardinalObjet)->Arg(100000);

// n random keys, objects as values, with or without the value index.
template <bool kIndexValeurs>
void BM_AssocierAleatoire(benchmark::State& state) {
  const auto clefs = ClefsAleatoires(static_cast<size_t>(state.range(0)));
  // The 64 objects are used in turn, so keys per object grow with the size: 256 at 2^14 keys,
  // 16384 at 2^20.
  std::vector<tq::TObject> objets(64);
  for (auto _ : state) {
    tq::TAssociationCardinalObjet a(false, kIndexValeurs);
    for (size_t i = 0; i < clefs.size(); ++i) a.Associer(clefs[i], &objets[i % objets.size()]);
    benchmark::DoNotOptimize(a.NombreCouples());
  }
  state.SetComplexityN(state.range(0));
}
// Runs at 2^14, 2^16, 2^18 and 2^20 keys; Complexity fits a growth curve to these four times.
BENCHMARK_TEMPLATE(BM_AssocierAleatoire, false)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AssocierAleatoire, true)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// Every pair queued for removal, then one AppliquerSuppressions.
template <bool kIndexValeurs>
void BM_AppliquerSuppressionsDeTout(benchmark::State& state) {
  const auto clefs = ClefsAleatoires(static_cast<size_t>(state.range(0)));
  std::vector<tq::TObject> objets(64);
  for (auto _ : state) {
    // Filling is left out of the time, but the association is destroyed after ResumeTiming, so its
    // destruction is counted.
    state.PauseTiming();
    tq::TAssociationCardinalObjet a(false, kIndexValeurs);
    for (size_t i = 0; i < clefs.size(); ++i) a.Associer(clefs[i], &objets[i % objets.size()]);
    state.ResumeTiming();
    // The same i % 64 rule as in the filling, so key and object name the pair associated there.
    for (size_t i = 0; i < clefs.size(); ++i) a.AjouterASupprimer(clefs[i], &objets[i % objets.size()]);
    benchmark::DoNotOptimize(a.AppliquerSuppressions());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_TEMPLATE(BM_AppliquerSuppressionsDeTout, false)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppliquerSuppressionsDeTout, true)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
