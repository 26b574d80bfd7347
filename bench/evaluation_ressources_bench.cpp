// The resource evaluation arrays on a 120-place week (20 places, 6 days):
// courses entered, values of places asked, and objects made and initialised
// (with their bytes), each over n operations. What is entered or asked is
// drawn before the timing.
#include <benchmark/benchmark.h>

#include <bit>
#include <random>
#include <vector>

#include "model/entities/evaluation_ressources.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

uint64_t SemainesBench(std::mt19937& alea) {
  // Half of the courses run every week, the others a few weeks.
  return alea() % 2 ? static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)
                    : (uint64_t{1} << (1 + alea() % 52)) | (uint64_t{1} << (1 + alea() % 52));
}

struct TCoursBench {
  int32_t Debut, Duree;
  TypeDomaineHebdomadaire Semaines;
};

// n courses entered into objects of 120 places, a fresh object (initialised
// again) every 30.
void BM_MarquerCours(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  std::mt19937 alea(1);
  std::vector<TCoursBench> cours(4096);
  for (auto& c : cours) {
    c.Debut = static_cast<int32_t>(alea() % 120);
    c.Duree = 1 + static_cast<int32_t>(alea() % 3);
    c.Semaines = Int64VersDomaine(static_cast<int64_t>(SemainesBench(alea)));
  }
  TEvalRess e(g, nullptr);
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) {
      if (i % 30 == 0) e.Initialiser(0);
      const TCoursBench& c = cours[static_cast<size_t>(i) & 4095];
      e.MarquerCours(c.Debut, c.Duree, false, c.Semaines);
    }
    benchmark::DoNotOptimize(e.Place(0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarquerCours)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

// An object holding 30 courses.
TEvalRess EvaluationBench(const TGrille& g, std::mt19937& alea) {
  TEvalRess e(g, nullptr);
  e.Initialiser(0);
  for (int i = 0; i < 30; ++i)
    e.MarquerCours(static_cast<int32_t>(alea() % 120), 2, false,
                   Int64VersDomaine(static_cast<int64_t>(SemainesBench(alea))));
  return e;
}

const TEvalRess::TPoids kPoidsBench{1, 100, 7, 9, 0, 3, 0, 0, 0};

// n values asked of an object holding 30 courses, each of a place, a week and
// a duration at random (the last evaluation never answers).
void BM_GetValeurPlace(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  std::mt19937 alea(2);
  TEvalRess e = EvaluationBench(g, alea);
  struct TQuestion {
    uint8_t Place, Semaine, Duree;
  };
  std::vector<TQuestion> questions(65536);
  for (auto& q : questions)
    q = {static_cast<uint8_t>(alea() % 120), static_cast<uint8_t>(1 + alea() % 52), static_cast<uint8_t>(1 + alea() % 3)};
  const int64_t n = state.range(0);
  for (auto _ : state) {
    int64_t somme = 0;
    for (int64_t i = 0; i < n; ++i) {
      const TQuestion& q = questions[static_cast<size_t>(i) & 65535];
      somme += e.GetValeurPlace(q.Place, q.Semaine, kPoidsBench, q.Duree);
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetValeurPlace)->RangeMultiplier(10)->Range(100000, 10000000)->Complexity()->Unit(benchmark::kMillisecond);

// n values asked as the evaluator asks them: a place and a duration at
// random, then each week of a course placed there, in order.
void BM_GetValeurPlaceParCours(benchmark::State& state) {
  TGrille g;  // 20 places, 6 days
  std::mt19937 alea(3);
  TEvalRess e = EvaluationBench(g, alea);
  struct TPlacement {
    int32_t Place, Duree;
    uint64_t Semaines;
  };
  std::vector<TPlacement> placements(4096);
  for (auto& p : placements)
    p = {static_cast<int32_t>(alea() % 120), 1 + static_cast<int32_t>(alea() % 3), SemainesBench(alea)};
  for (auto _ : state) {
    int64_t somme = 0;
    for (int64_t i = 0, j = 0; i < state.range(0); ++j) {
      const TPlacement& p = placements[static_cast<size_t>(j) & 4095];
      for (uint64_t w = p.Semaines; w && i < state.range(0); w &= w - 1, ++i)
        somme += e.GetValeurPlace(p.Place, std::countr_zero(w), kPoidsBench, p.Duree);
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetValeurPlaceParCours)
    ->RangeMultiplier(10)
    ->Range(100000, 10000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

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
