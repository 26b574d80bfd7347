// The Matieres and ModulesCursus ports through the SOAP invoker, on generated
// plannings of 10^3 to 10^5 courses: a subject key check, the labels of n
// subject keys and their sort by label and code (n keys drawn from the
// planning's subjects), and the durations of every curriculum.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "bench/vrex_mesure.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Times SOAP calls on two ports over one kind of fixture, which generates a planning and then
// gathers its subject keys and its curriculum keys. The subject benchmarks send either a single
// key or a random draw of n keys; the curriculum benchmark sends the full list it gathered. Each
// one composes its request before the loop, so the loop holds only the call. The seed serves both
// the generator and the draws.
constexpr uint32_t kGraineMatieresVrex = 106;

// A generated planning of n courses, and the ports' invoker over it.
struct TPlanningMatieresVrex : TPortsMesureVrex {
  explicit TPlanningMatieresVrex(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineMatieresVrex});
    EnregistrerPorts();
    void* t = TableMatiereCourante()->GetXi();
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
      const uint32_t a = XiArticleALaPosition(t, p, 0);
      // The empty subject is left out, so neither the draws nor the single key check ever sends
      // its key.
      if (a != NumeroMatiereVide()) matieres.push_back(a);
    }
    void* c = TableCursusCourante()->GetXi();
    for (uint32_t p = 1; p <= XiNombreArticles(c); ++p) cursus.push_back(XiArticleALaPosition(c, p, 0));
  }
  // Draws with replacement, so n may exceed the number of subjects and keys may repeat. There must
  // be at least one subject, as their count is the divisor: among 40 subjects, a drawn 85 takes
  // the one at index 5. The engine restarts from the seed at each call, so equal n on the same
  // list gives equal keys.
  std::vector<uint32_t> Tirer(int64_t n) const {
    std::mt19937 alea(kGraineMatieresVrex);
    std::vector<uint32_t> r(static_cast<size_t>(n));
    for (uint32_t& m : r) m = matieres[alea() % matieres.size()];
    return r;
  }

  std::vector<uint32_t> matieres, cursus;
};

void BM_CleMatiereEstValideVrex(benchmark::State& state) {
  TPlanningMatieresVrex p(state.range(0));
  // One key whatever the size of the planning, so a time that grows with N comes from the service
  // and not from a longer request.
  const std::string corps = "<AMatiere xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.matieres[0]) + "</AMatiere>";
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler("Matieres", "CleMatiereEstValide", corps));
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}
// Without an argument, Complexity lets the library choose the curve that fits best.
BENCHMARK(BM_CleMatiereEstValideVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_LibellesTableauDeMatieresVrex(benchmark::State& state) {
  TPlanningMatieresVrex p(state.range(0));
  // The same argument sets the courses of the planning and the keys sent, so both grow together
  // from one size to the next.
  const std::string corps = TableauMesureVrex("ATableau", p.Tirer(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler("Matieres", "LibellesTableauDeMatieres", corps));
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibellesTableauDeMatieresVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_TrierTableauDeMatieresParLibelleEtCodeVrex(benchmark::State& state) {
  TPlanningMatieresVrex p(state.range(0));
  const std::string corps = TableauMesureVrex("ATableau", p.Tirer(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler("Matieres", "TrierTableauDeMatieresParLibelleEtCode", corps));
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TrierTableauDeMatieresParLibelleEtCodeVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

void BM_DureesTableauDeCursusVrex(benchmark::State& state) {
  TPlanningMatieresVrex p(state.range(0));
  const std::string corps =
      TableauMesureVrex("ATableau", p.cursus) + "<ASeparateur xsi:type=\"xsd:string\">h</ASeparateur>";
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler("ModulesCursus", "DureesTableauDeCursus", corps));
  // N below is the number of courses; this counter shows how many curricula the request really
  // carried.
  state.counters["cursus"] = static_cast<double>(p.cursus.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DureesTableauDeCursusVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
