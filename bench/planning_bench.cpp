// The demonstration planning at a university's size: generated and written
// (the base's stream value), read again by a base as the data server's
// stream, and the subjects' look-ups on it: whether a subject is used, and
// the walk of its 200 subjects. The read reports the process's peak
// resident memory (rss_max_Mio).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "replica/base/application_netlib.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

using mesure::RssMaxMio;
using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// A fixed seed gives each run the same planning for a given size, so timings can be compared from
// one run to the next.
constexpr uint32_t kGrainePlanningBench = 2026;

// The application's current base, empty: the generator reads the current base.
struct TBaseCourantePlanning {
  // Must stay declared before base: members are initialised in declaration order, and base is read
  // from application.
  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  TBilanPlanning Generer(int64_t n) {
    return GenererPlanning(*base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGrainePlanningBench});
  }
};

// Times generation and serialisation together. The fixture is built before the clock resumes and
// destroyed after it is paused again, so starting and tearing down the application are left out of
// the figure.
void BM_GenererEtEcrirePlanning(benchmark::State& state) {
  const int64_t n = state.range(0);
  size_t octets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TBaseCourantePlanning b;
      state.ResumeTiming();
      b.Generer(n);
      octets = ValeurEcrite(*b.base).size();
      state.PauseTiming();
    }
    // The clock has to be running again when the loop takes its next step, since the pause above
    // only covers the destruction of the fixture.
    state.ResumeTiming();
  }
  state.counters["octets"] = static_cast<double>(octets);
  state.SetComplexityN(n);
}
BENCHMARK(BM_GenererEtEcrirePlanning)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_RelirePlanning(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    // The generating base lives in its own block, so it is gone before the reading base is built
    // and the two never stand in memory together. The peak reported below is still that of the
    // whole process, generation included.
    TBaseCourantePlanning b;
    b.Generer(n);
    valeur = ValeurEcrite(*b.base);
  }
  TMemoryStream flux;
  // The length is passed as an int32_t, so the written value has to stay under 2 GiB.
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  valeur.clear();
  // clear() alone would keep the capacity, leaving a second copy of the bytes in memory beside the
  // stream during the reads.
  valeur.shrink_to_fit();
  AjouterSuperviseurPlanning();
  TBaseModeleMesure lue;
  for (auto _ : state) {
    // Each read consumes the stream, so it is rewound and given a new formatter every round.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(lue.Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError("read error");
    // The same base is read into every round, so this also checks that a read replaces the
    // courses: if they piled up, the second round would find 2n.
    if (TableCoursDe(&lue)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("courses lost");
  }
  state.counters["rss_max_Mio"] = RssMaxMio();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelirePlanning)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_EstMatiereUtiliseePlanning(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCourantePlanning b;
  b.Generer(n);
  std::vector<uint32_t> matieres;
  PourChaqueMatiere(
      [](void* argument) {
        // The callback receives only its argument, so the subject's number comes from the table's
        // own cursor, which stands on the subject being visited.
        static_cast<std::vector<uint32_t>*>(argument)->push_back(XiArticleCourant(TableMatiereCourante()->GetXi()));
        return false;
      },
      &matieres);
  std::mt19937 alea(42);
  // The draw and the modulo are timed with the look-up. The list must not be empty, as its size is
  // the divisor.
  for (auto _ : state) benchmark::DoNotOptimize(EstMatiereUtilisee(matieres[alea() % matieres.size()]));
  state.SetComplexityN(n);
}
BENCHMARK(BM_EstMatiereUtiliseePlanning)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

// Returning false lets the walk go on; the benchmark below relies on it to reach every subject.
bool CompterMatierePlanning(void* argument) {
  ++*static_cast<uint32_t*>(argument);
  return false;
}

void BM_PourChaqueMatierePlanning(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCourantePlanning b;
  // The generator's own count of subjects is the reference for each walk.
  const uint32_t attendues = b.Generer(n).Matieres;
  for (auto _ : state) {
    uint32_t vues = 0;
    PourChaqueMatiere(&CompterMatierePlanning, &vues);
    if (vues != attendues) state.SkipWithError("subjects missed");
    benchmark::DoNotOptimize(vues);
  }
  state.SetComplexityN(n);
}
// Fitted as constant time: the number of subjects does not follow the number of courses, so 1,000
// and 100,000 courses should cost about the same.
BENCHMARK(BM_PourChaqueMatierePlanning)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
