// The Diplomes and Promotions ports through the SOAP invoker, on generated
// plannings of 10^3 to 10^5 courses (2,500 classes at the largest): the full
// list and the names of every class, the courses of the class with the most,
// the personalisations of every subject for a class, and the sort by name and
// code of every class drawn in random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "bench/vrex_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kGraineDiplomesVrex = 96;

struct TPlanningDiplomesVrex : TPortsMesureVrex {
  explicit TPlanningDiplomesVrex(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineDiplomesVrex});
    RecompterToutesRessources();
    EnregistrerPorts();
    classes = RessourcesMesureVrex(application.base, GenreClasse, chargee);
    void* m = TableMatiereCourante()->GetXi();
    for (uint32_t p = 1; p <= XiNombreArticles(m); ++p) {
      const uint32_t a = XiArticleALaPosition(m, p, 0);
      if (a != NumeroMatiereVide()) matieres.push_back(a);
    }
  }

  std::vector<uint32_t> classes, matieres;
  uint32_t chargee = 0;  // the class with the most courses
};

void MesurerDiplomesVrex(benchmark::State& state, const char* port, const std::string& operation,
                         std::string (*corps)(TPlanningDiplomesVrex&)) {
  TPlanningDiplomesVrex p(state.range(0));
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(port, operation, c));
  state.counters["classes"] = static_cast<double>(p.classes.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}

std::string SansArgumentDiplomesVrex(TPlanningDiplomesVrex&) { return {}; }
std::string ToutesDiplomesVrex(TPlanningDiplomesVrex& p) { return TableauMesureVrex("ATableau", p.classes); }
std::string MelangeesDiplomesVrex(TPlanningDiplomesVrex& p) {
  std::vector<uint32_t> cles = p.classes;
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineDiplomesVrex));
  return TableauMesureVrex("ATableau", cles);
}
std::string ChargeeDiplomesVrex(TPlanningDiplomesVrex& p) {
  return "<ADiplome xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.chargee) + "</ADiplome>";
}
std::string MatieresDiplomesVrex(TPlanningDiplomesVrex& p) {
  return ChargeeDiplomesVrex(p) + TableauMesureVrex("ATableau", p.matieres);
}

void BM_TousLesDiplomesVrex(benchmark::State& state) {
  MesurerDiplomesVrex(state, "Diplomes", "TousLesDiplomes", &SansArgumentDiplomesVrex);
}
void BM_NomsTableauDeDiplomesVrex(benchmark::State& state) {
  MesurerDiplomesVrex(state, "Diplomes", "NomsTableauDeDiplomes", &ToutesDiplomesVrex);
}
void BM_CoursDiplomeVrex(benchmark::State& state) {
  MesurerDiplomesVrex(state, "Diplomes", "CoursDiplome", &ChargeeDiplomesVrex);
}
void BM_PersonnalisationTableauDeMatieresDiplomeVrex(benchmark::State& state) {
  MesurerDiplomesVrex(state, "Diplomes", "PersonnalisationTableauDeMatieresDiplome", &MatieresDiplomesVrex);
}
void BM_TrierTableauDePromotionsParNomEtCodeVrex(benchmark::State& state) {
  MesurerDiplomesVrex(state, "Promotions", "TrierTableauDePromotionsParNomEtCode", &MelangeesDiplomesVrex);
}

BENCHMARK(BM_TousLesDiplomesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NomsTableauDeDiplomesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// The busiest class's load and the 200 subjects stay about the same whatever
// the planning's size.
BENCHMARK(BM_CoursDiplomeVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonnalisationTableauDeMatieresDiplomeVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrierTableauDePromotionsParNomEtCodeVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
