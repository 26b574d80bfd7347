// One message handler that makes a million temporary errors, then the one
// collection that frees them; and the same with every error attached to a
// parent result, which takes each one out of the collector.
#include <benchmark/benchmark.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/resultat.h"

namespace {

constexpr int kNombre = 1000000;

void BM_UnMillionDeTemporairesPuisUneCollecte(benchmark::State& state) {
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    for (int i = 0; i < kNombre; ++i) tq::TErreur::Create("E");
    tq::TSingletonRamasseMiettes::Collecter();
  }
  state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_UnMillionDeTemporairesPuisUneCollecte)->Unit(benchmark::kMillisecond);

void BM_UnMillionDErreursAttacheesAUnParent(benchmark::State& state) {
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    tq::Ref<tq::IResultat> parent(tq::Nouveau<tq::TResultat>());
    for (int i = 0; i < kNombre; ++i) parent->AjouterResultat(tq::TErreur::Create("E"));
    tq::TSingletonRamasseMiettes::Collecter();
  }
  state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_UnMillionDErreursAttacheesAUnParent)->Unit(benchmark::kMillisecond);

}  // namespace
