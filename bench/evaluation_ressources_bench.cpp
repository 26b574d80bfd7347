// The resource evaluation arrays on a 120-place week (20 places, 6 days):
// courses entered, values of places asked, and objects made and initialised
// (with their bytes), each over n operations.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/entities/evaluation_ressources.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {


TypeDomaineHebdomadaire SemainesBench(std::mt19937& alea) {
  // Half of the courses run every week, the others a few weeks.
  const uint64_t w = alea() % 2 ? static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)
                                : (uint64_t{1} << (1 + alea() % 52)) | (uint64_t{1} << (1 + alea() % 52));
  return Int64VersDomaine(static_cast<int64_t>(w));
}

// n courses entered into objects of 120 places, a fresh object every 30.
void BM_MarquerCours(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  std::mt19937 alea(1);
  std::vector<TypeDomaineHebdomadaire> semaines(1024);
  for (auto& s : semaines) s = SemainesBench(alea);
  TEvalRess e(g, nullptr);
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) {
      if (i % 30 == 0) e.Initialiser(0);
      e.MarquerCours(static_cast<int32_t>(alea() % 120), 1 + static_cast<int32_t>(alea() % 3), false,
                     semaines[static_cast<size_t>(i) & 1023]);
    }
    benchmark::DoNotOptimize(e.Place(0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarquerCours)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

// n values asked of an object holding 30 courses, places and weeks at random.
void BM_GetValeurPlace(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  std::mt19937 alea(2);
  TEvalRess e(g, nullptr);
  e.Initialiser(0);
  for (int i = 0; i < 30; ++i) e.MarquerCours(static_cast<int32_t>(alea() % 120), 2, false, SemainesBench(alea));
  std::vector<uint32_t> tirages(4096);
  for (auto& t : tirages) t = alea();
  const TEvalRess::TPoids k{1, 100, 7, 9, 0, 3, 0, 0, 0};
  for (auto _ : state) {
    int64_t somme = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
      const uint32_t t = tirages[static_cast<size_t>(i) & 4095] + static_cast<uint32_t>(i >> 12);
      somme += e.GetValeurPlace(static_cast<int32_t>(t % 120), 1 + static_cast<int32_t>(t / 120 % 52), k,
                                1 + static_cast<int32_t>(t % 3));
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetValeurPlace)->RangeMultiplier(10)->Range(100000, 10000000)->Complexity()->Unit(benchmark::kMillisecond);

// n objects made and initialised, kept alive together: the time and bytes.
void BM_CreerEtInitialiser(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  for (auto _ : state) {
    std::vector<TEvalRess> objets;
    objets.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
      objets.emplace_back(g, nullptr);
      objets.back().Initialiser(static_cast<uint8_t>(i % 6));
    }
    benchmark::DoNotOptimize(objets.data());
  }
  state.counters["octets_par_objet"] = static_cast<double>(sizeof(TEvalRess) + 120 * sizeof(TEvalRess::TPlace));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreerEtInitialiser)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
