// Value containers on their hot paths: the evaluator files 10^6 weeks under
// their scores, and the SOAP layer collects 10^5 keys in a number list.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/containers/liste_numeros.h"
#include "base/containers/mappings.h"

namespace {

// 10^6 values appended under range(0) distinct keys.
void BM_MappingInt64ListeIntegerAjouterValeur(benchmark::State& state) {
  const int64_t clefs = state.range(0);
  std::mt19937 rng(42);
  std::vector<int64_t> scores(1000000);
  for (auto& s : scores) s = -static_cast<int64_t>(rng() % clefs) * 1000;
  for (auto _ : state) {
    tq::MappingInt64ListeInteger m;
    int32_t semaine = 0;
    for (int64_t s : scores) m.AjouterValeur(s, semaine++);
    benchmark::DoNotOptimize(m.GetNombre());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scores.size()));
}
BENCHMARK(BM_MappingInt64ListeIntegerAjouterValeur)->Arg(1)->Arg(64)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TypeListeNumerosAjouter(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<uint32_t> numeros(static_cast<size_t>(state.range(0)));
  for (auto& n : numeros) n = static_cast<uint32_t>(rng());
  for (auto _ : state) {
    tq::TypeListeNumeros l;
    l.Initialiser();
    for (uint32_t n : numeros) l.Ajouter(n);
    benchmark::DoNotOptimize(l.Nombre());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TypeListeNumerosAjouter)->Arg(100000)->Unit(benchmark::kMillisecond);

// Ascending additions: each goes to the end, so only the storage's growth counts.
void BM_TypeListeNumerosAjouterCroissant(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    tq::TypeListeNumeros l;
    l.Initialiser();
    for (uint32_t i = 1; i <= n; ++i) l.Ajouter(i);
    benchmark::DoNotOptimize(l.Nombre());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TypeListeNumerosAjouterCroissant)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
