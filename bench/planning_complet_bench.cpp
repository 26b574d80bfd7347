// The demonstration planning as the generating program makes it, one
// student for five courses, on a base file with its documents' folder:
// generated and saved, saved again, and its stream value read again by a
// second base on a base file of its own (which reports the process's peak
// resident memory, rss_max_Mio).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "bench/planning_complet_mesure.h"
#include "model/entities/cours.h"
#include "replica/base/session_de_travail.h"

namespace tq {
namespace {

using mesure::TPlanningSurDisque;

void BM_GenererEtEnregistrerPlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    {
      TPlanningSurDisque p;
      state.ResumeTiming();
      if (!p.GenererEtEnregistrer(n)) state.SkipWithError("planning not saved");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GenererEtEnregistrerPlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_EnregistrerPlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!p.GenererEtEnregistrer(n)) {
    state.SkipWithError("planning not saved");
    return;
  }
  for (auto _ : state) {
    p.base->GetSessionDeTravail()->MarquerModifiee();
    Ref<IResultat> r(p.base->Enregistrer(nullptr));
    if (r && r->EstErreur()) state.SkipWithError("save error");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EnregistrerPlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_RelirePlanningComplet(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!p.GenererEtEnregistrer(n)) {
    state.SkipWithError("planning not saved");
    return;
  }
  TMemoryStream flux;
  {
    const std::string valeur = mesure::ValeurEcrite(*p.base);
    flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  }
  AjouterSuperviseurPlanning();
  TSupNetBase* lue = p.SecondeBase();
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(lue->Relire(&f, nullptr));
    if (r && r->EstErreur()) state.SkipWithError("read error");
    if (TableCoursDe(lue)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("courses lost");
  }
  state.counters["rss_max_Mio"] = mesure::RssMaxMio();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelirePlanningComplet)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
