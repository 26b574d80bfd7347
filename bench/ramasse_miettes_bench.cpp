// The collector of temporary objects: n temporaries then one collection, and
// n temporaries of which every other one is taken out again before it.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/collecteur/ramasse_miettes.h"
#include "base/core/objet_temporaire.h"

namespace {

// Measures what temporary objects cost from creation to collection, with empty objects so that
// little but the bookkeeping is timed. One benchmark leaves all n to the collector; the other
// withdraws half of them first and frees those itself.
class TTemporaireVide : public tq::TObjetTemporaire {
 public:
  TQ_CLASSE(TTemporaireVide, tq::TObjetTemporaire)
  TTemporaireVide() : TObjetTemporaire(true) {}
};

void BM_TemporairesPuisUneCollecte(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) tq::Nouveau<TTemporaireVide>();
    tq::TSingletonRamasseMiettes::Collecter();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_TemporairesPuisUneCollecte)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

void BM_TemporairesRetiresUnSurDeux(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<TTemporaireVide*> retires;
  // Odd indexes below n number n / 2, 8192 for n = 16384, so the vector does not grow while timed.
  retires.reserve(n / 2 + 1);
  tq::TSingletonRamasseMiettes::Collecter();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto* t = tq::Nouveau<TTemporaireVide>();
      if (i % 2) retires.push_back(t);
    }
    // Must come before the collection, since these pointers are still used after it.
    for (TTemporaireVide* t : retires) t->SetTemporaire(false);
    tq::TSingletonRamasseMiettes::Collecter();
    for (TTemporaireVide* t : retires) t->Liberer();
    // Drops the freed pointers before the next iteration but keeps the capacity.
    retires.clear();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_TemporairesRetiresUnSurDeux)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
