// The evaluator's foundations on weeks of 120, 336 and 864 places (6 days of
// 20 slots, 7 of 48, 6 of 144):
// - filling the per-place result table from six symptoms per place, against
//   the bound of the same run (emptying the table, then one 64-bit store and
//   one flag per place); the counter "rapport" is fill / bound (aim: 2 at
//   most);
// - 10^5 counter additions, each followed by a threshold question, in the
//   production engine and in the reference engine; the counter
//   "acceleration" is reference / production (aim: 20 at least).
// The time reported is the production side's. What is added or asked is
// drawn before the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory_resource>
#include <random>
#include <vector>

#include "evaluator/engine/cumuls.h"
#include "evaluator/engine/val_places.h"
#include "evaluator/tests/reference/cumul_reference.h"

namespace tq {
namespace {

TypeRectanglePlaces GrilleBenchEval(int64_t places) {
  return places == 336 ? RectangleGrille(7, 48) : RectangleGrille(6, static_cast<int32_t>(places / 6));
}

// Courses run every week, a few weeks, or a run of weeks.
uint64_t SemainesBenchEval(std::mt19937_64& alea) {
  switch (alea() % 3) {
    case 0:
      return kSemainesValides;
    case 1:
      return (uint64_t{1} << (1 + alea() % 52)) | (uint64_t{1} << (1 + alea() % 52));
    default:
      return (alea() & 0xFFFFull) << (1 + alea() % 36) & kSemainesValides;
  }
}

double Secondes(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_RemplirValPlaces(benchmark::State& state) {
  const int32_t places = static_cast<int32_t>(state.range(0));
  std::mt19937_64 alea(71);
  struct TSymptomeBench {
    TypeDomaine Semaines;
    TypeSymptome Symptome;
  };
  std::vector<TSymptomeBench> symptomes(static_cast<size_t>(places) * 6);
  for (auto& s : symptomes) s = {TypeDomaine{SemainesBenchEval(alea)}, static_cast<TypeSymptome>(alea() % 28)};
  TValPlaces v(places);
  double remplissage = 0, borne = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    v.Vider();
    for (int32_t p = 0; p < places; ++p)
      for (int k = 0; k < 6; ++k) {
        const TSymptomeBench& s = symptomes[static_cast<size_t>(p) * 6 + k];
        v.AjouterSymptome(p, s.Semaines, 0, 0, nullptr, false, s.Symptome);
      }
    benchmark::DoNotOptimize(v.Places().data());
    const auto t1 = std::chrono::steady_clock::now();
    v.Vider();
    for (int32_t p = 0; p < places; ++p) {
      auto& r = const_cast<TypeValPlace&>(v.Places()[static_cast<size_t>(p)]);
      r.DomaineImpossible = symptomes[static_cast<size_t>(p) * 6].Semaines;
      r.Placable = true;
    }
    benchmark::DoNotOptimize(v.Places().data());
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    remplissage += Secondes(t0, t1);
    borne += Secondes(t1, t2);
    state.SetIterationTime(Secondes(t0, t1));
  }
  state.counters["rapport"] = borne > 0 ? remplissage / borne : 0;
  state.SetComplexityN(places);
}
BENCHMARK(BM_RemplirValPlaces)->Arg(120)->Arg(336)->Arg(864)->UseManualTime()->Complexity();

struct TOperationCompteur {
  TypePlace Place;
  TypeDomaine Semaines;
  int32_t Valeur;
  uint32_t Relation;
  int32_t Seuil;
};

struct TCousinBenchEval : TCousinage {
  uint32_t Drapeaux() const override { return 1; }
};

void BM_CompteursContreReference(benchmark::State& state) {
  const TypeRectanglePlaces r = GrilleBenchEval(state.range(0));
  std::mt19937_64 alea(72);
  std::vector<TOperationCompteur> operations(100000);
  for (auto& o : operations) {
    o.Place = {static_cast<int32_t>(alea() % r.Largeur), static_cast<int32_t>(alea() % r.Hauteur)};
    o.Semaines = TypeDomaine{SemainesBenchEval(alea)};
    o.Valeur = 1 + static_cast<int32_t>(alea() % 3);
    o.Relation = static_cast<uint32_t>(alea() % 4);
    o.Seuil = static_cast<int32_t>(alea() % 8);
  }
  const TCousinBenchEval cousin;
  // Each addition followed by a threshold question; the seconds taken.
  auto mesurer = [&](auto& compteurs) {
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t vues = 0;
    for (const TOperationCompteur& o : operations) {
      compteurs.Ajouter(o.Place, &cousin, o.Valeur, o.Semaines, o.Relation);
      vues ^= compteurs.GetCumul(o.Place)->SemainesAuDela(o.Seuil, o.Semaines).Bits;
    }
    benchmark::DoNotOptimize(vues);
    return Secondes(t0, std::chrono::steady_clock::now());
  };
  double rapide = 0, lent = 0;
  for (auto _ : state) {
    std::pmr::monotonic_buffer_resource arene;
    TCumulParPlace production(1, false, r, &arene);
    const double s = mesurer(production);
    reference::TCumulParPlace ref(1, false, r);
    rapide += s;
    lent += mesurer(ref);
    state.SetIterationTime(s);
  }
  state.counters["acceleration"] = rapide > 0 ? lent / rapide : 0;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompteursContreReference)->Arg(120)->Arg(336)->Arg(864)->UseManualTime()->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
