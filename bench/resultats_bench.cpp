// One message handler that makes temporary errors (16 384 to a million), then
// the one collection that frees them; and the same with every error attached
// to a parent result, which takes each one out of the collector.
#include <benchmark/benchmark.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/resultat.h"

namespace {

void Tailles(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
}

void BM_ErreursTemporairesPuisUneCollecte(benchmark::State& state) {
  const int64_t n = state.range(0);
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) tq::TErreur::Create("E");
    tq::TSingletonRamasseMiettes::Collecter();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ErreursTemporairesPuisUneCollecte)->Apply(Tailles);

void BM_ErreursAttacheesAUnParent(benchmark::State& state) {
  const int64_t n = state.range(0);
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    tq::Ref<tq::IResultat> parent(tq::Nouveau<tq::TResultat>());
    for (int64_t i = 0; i < n; ++i) parent->AjouterResultat(tq::TErreur::Create("E"));
    tq::TSingletonRamasseMiettes::Collecter();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ErreursAttacheesAUnParent)->Apply(Tailles);

}  // namespace
