// Record tables: bulk inserts, transactions, indexed fills and searches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "base/xi/xi.h"

using namespace tq;

namespace {

struct Rec100 {
  uint32_t valeur;
  uint8_t reste[96];
};

std::unique_ptr<TXi> Table100(uint32_t n) {
  auto t = std::make_unique<TXi>(0, static_cast<int32_t>(sizeof(Rec100)));
  Rec100 r{};
  for (uint32_t i = 1; i <= n; ++i) {
    r.valeur = i;
    t->Ajouter(&r);
  }
  return t;
}

}  // namespace

static void BM_Xi_Ajouter200k(benchmark::State& state) {
  for (auto _ : state) {
    auto t = Table100(200000);
    benchmark::DoNotOptimize(t->Nombre());
  }
}
BENCHMARK(BM_Xi_Ajouter200k)->Unit(benchmark::kMillisecond);

static void Transaction50k(benchmark::State& state, bool valider) {
  auto t = Table100(200000);
  Rec100 r{};
  for (auto _ : state) {
    t->DebutTransaction();
    for (uint32_t i = 1; i <= 200000; i += 4) {
      r.valeur = i + 1;
      t->Modifier(i, &r);
    }
    if (valider)
      t->ValiderTransaction();
    else
      t->AnnulerTransaction();
  }
}
static void BM_Xi_Modifier50kValider(benchmark::State& state) { Transaction50k(state, true); }
static void BM_Xi_Modifier50kAnnuler(benchmark::State& state) { Transaction50k(state, false); }
BENCHMARK(BM_Xi_Modifier50kValider)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xi_Modifier50kAnnuler)->Unit(benchmark::kMillisecond);
