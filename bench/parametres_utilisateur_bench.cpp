// The user parameters stream on the generated planning, one student for
// five courses, with a flag for every subject, link, course and student:
// the whole stream read (the flags applied, the visibility computed again)
// and written, from 10^3 to 10^5 courses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/flux/flux.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/settings/flux_parametres_utilisateur.h"
#include "model/settings/marques_articles.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Measures the user parameters on plannings generated from one fixed seed, so the reading and
// writing benchmarks work on the same data for a given size. TPlanningParametres prepares the base
// and its parameters before any timing. The reading benchmarks write their stream once, then
// rewind and read it again in each iteration.
constexpr uint32_t kGraineParametres = 2026;

struct TPlanningParametres {
  explicit TPlanningParametres(int64_t n) {
    // Integer division sets the number of students: 1000 courses give 200.
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n),
                                        .Graine = kGraineParametres,
                                        .NombreEleves = static_cast<uint32_t>(n / 5)});
    InitialiserParametresUtilisateur(application.base);
  }
  // Returns a copy of the bytes, because the stream dies with the call; the writing benchmark
  // therefore times this copy as well.
  std::string Ecrire() {
    TMemoryStream flux;
    EcrireParametresUtilisateur(application.base, flux);
    return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  }
  mesure::TApplicationModeleEnCours application;
};

void BM_LireParametresUtilisateur(benchmark::State& state) {
  TPlanningParametres p(state.range(0));
  const std::string octets = p.Ecrire();
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  for (auto _ : state) {
    // Only the position is reset. Each iteration applies the same bytes to the same base, so from
    // the second one on the parameters read have already been applied.
    flux.SetPosition(0);
    LireParametresUtilisateur(p.application.base, flux, nullptr);
  }
  state.counters["octets"] = static_cast<double>(octets.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireParametresUtilisateur)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_EcrireParametresUtilisateur(benchmark::State& state) {
  TPlanningParametres p(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(p.Ecrire());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EcrireParametresUtilisateur)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The per-article flags alone.
void BM_LireMarquesArticles(benchmark::State& state) {
  TPlanningParametres p(state.range(0));
  TMemoryStream flux;
  EcrireMarquesArticles(p.application.base, flux);
  // The reader takes the version as an argument, so it is set by hand here; the fields not
  // assigned stay at zero.
  TypeVersion version{};
  version.Majeur = 7;
  version.Release = 7;
  for (auto _ : state) {
    flux.SetPosition(0);
    LireMarquesArticles(p.application.base, flux, version);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireMarquesArticles)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq

