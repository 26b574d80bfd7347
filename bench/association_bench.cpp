// Associations at the size of a university planning: 100k courses by number.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/containers/associations.h"

namespace {

std::vector<uint32_t> ClefsAleatoires(size_t n) {
  std::mt19937 rng(42);
  std::vector<uint32_t> clefs(n);
  for (auto& c : clefs) c = static_cast<uint32_t>(rng());
  return clefs;
}

void BM_AssocierCardinalObjet(benchmark::State& state) {
  const auto clefs = ClefsAleatoires(static_cast<size_t>(state.range(0)));
  tq::TObject objet;
  for (auto _ : state) {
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
  for (auto _ : state) benchmark::DoNotOptimize(a.Valeur(clefs[rng() % clefs.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValeurCardinalObjet)->Arg(100000);

}  // namespace
