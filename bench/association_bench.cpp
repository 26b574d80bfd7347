// Placeholder until the associations land: measures GUID ordering.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/core/guid.h"

static void BM_ComparerGuid(benchmark::State& state) {
  std::mt19937_64 rng(1);
  std::vector<tq::TGUID> g(1024);
  for (auto& x : g) {
    uint8_t o[16];
    for (auto& b : o) b = static_cast<uint8_t>(rng());
    x = tq::TGUID::DepuisOctets(o);
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tq::ComparerGuid(g[i & 1023], g[(i + 1) & 1023]));
    ++i;
  }
}
BENCHMARK(BM_ComparerGuid);
