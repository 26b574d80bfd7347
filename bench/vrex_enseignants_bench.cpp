// The Enseignants port through the SOAP invoker, on generated plannings of
// 10^3 to 10^5 courses (10^4 teachers at the largest): the names and the
// occupation rates of every teacher, the CFA counter T1 of every teacher with
// the CFA on, the courses of a teacher over the whole calendar, and the sort
// by first name and name of every teacher drawn in random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "bench/vrex_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "platform/soap/invocateur_soap.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Times whole SOAP calls made in process. A fixture generates a planning in its own application's
// base, readies the ports, then lists the teacher keys that the requests will carry. The
// benchmarks each hand an operation name and a body function to one shared driver, which builds
// the body once and then repeats the same call. Body functions read the finished fixture, and one
// of them also changes a setting of the base before the first call. The one seed feeds both the
// generator and the shuffle.
constexpr uint32_t kGraineEnseignantsVrex = 95;

struct TPlanningEnseignantsVrex : TPortsMesureVrex {
  explicit TPlanningEnseignantsVrex(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineEnseignantsVrex});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    EnregistrerPorts();
    // Has to follow the generation, since it walks the resource table as it stands at that moment.
    // It also fills charge by reference: the comparison there is strict, so the first of several
    // equally busy teachers is kept, and charge stays 0 if no teacher has a course.
    enseignants = RessourcesMesureVrex(application.base, GenreProfesseur, charge);
  }
  // Hides the three-argument Appeler of the base struct, which is why the call inside is
  // qualified.
  size_t Appeler(const std::string& operation, const std::string& corps) {
    return TPortsMesureVrex::Appeler("Enseignants", operation, corps);
  }

  std::vector<uint32_t> enseignants;
  uint32_t charge = 0;  // the teacher with the most courses
};

void MesurerEnseignantsVrex(benchmark::State& state, const std::string& operation,
                            std::string (*corps)(TPlanningEnseignantsVrex&)) {
  TPlanningEnseignantsVrex p(state.range(0));
  // Built outside the loop, so shuffling and formatting the keys is not timed. The envelope around
  // the body is rebuilt inside each call, and that is timed.
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(operation, c));
  state.counters["enseignants"] = static_cast<double>(p.enseignants.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  // N is the number of courses, not of teachers, so a linear fit supposes that the teachers grow
  // in step with the planning.
  state.SetComplexityN(state.range(0));
}

std::string TousEnseignantsVrex(TPlanningEnseignantsVrex& p) { return TableauMesureVrex("ATableau", p.enseignants); }
std::string TousAvecCfaEnseignantsVrex(TPlanningEnseignantsVrex& p) {
  auto* configuration =
      dynamic_cast<TParametresConfiguration*>(p.application.base->EnsembleParametres(TParametresConfiguration::kNom));
  // The driver calls this function before its loop, so the switch is set ahead of the first
  // measured call and costs no measured time.
  if (configuration) configuration->SetActivationCFA(true);
  return TousEnseignantsVrex(p);
}
std::string MelangesEnseignantsVrex(TPlanningEnseignantsVrex& p) {
  std::vector<uint32_t> cles = p.enseignants;
  // Works on a copy, so the fixture's own list keeps its number order.
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineEnseignantsVrex));
  return TableauMesureVrex("ATableau", cles);
}
std::string DateMesureEnseignantsVrex(const char* nom, TDateTime d) {
  int a = 0, m = 0, j = 0;
  DecoderDate(d, a, m, j);
  char date[16];
  // The values 2024, 3 and 5 give 2024-03-05, ten characters and a final zero, which fit in the 16
  // of the buffer.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", a, m, j);
  return std::string("<") + nom + " xsi:type=\"xsd:date\">" + date + "</" + nom + ">";
}
std::string CalendrierEnseignantsVrex(TPlanningEnseignantsVrex& p) {
  const TDateTime premiere = p.application.base->ParametresTemps()->PremiereDate();
  // With both ends counted, the first date plus 363 closes a span of 364 days, exactly 52 weeks.
  return "<AEnseignant xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.charge) + "</AEnseignant>" +
         DateMesureEnseignantsVrex("ADate1", premiere) + DateMesureEnseignantsVrex("ADate2", premiere + 7 * 52 - 1);
}

void BM_NomsTableauDEnseignantsVrex(benchmark::State& state) {
  MesurerEnseignantsVrex(state, "NomsTableauDEnseignants", &TousEnseignantsVrex);
}
void BM_TauxOccupationAnnuelleTableauDEnseignantsVrex(benchmark::State& state) {
  MesurerEnseignantsVrex(state, "TauxOccupationAnnuelleTableauDEnseignants", &TousEnseignantsVrex);
}
void BM_T1TableauDEnseignantsVrex(benchmark::State& state) {
  MesurerEnseignantsVrex(state, "T1TableauDEnseignants", &TousAvecCfaEnseignantsVrex);
}
void BM_CoursEnseignantEntre2DatesVrex(benchmark::State& state) {
  MesurerEnseignantsVrex(state, "CoursEnseignantEntre2Dates", &CalendrierEnseignantsVrex);
}
void BM_TrierTableauDEnseignantsParPrenomEtNomVrex(benchmark::State& state) {
  MesurerEnseignantsVrex(state, "TrierTableauDEnseignantsParPrenomEtNom", &MelangesEnseignantsVrex);
}

BENCHMARK(BM_NomsTableauDEnseignantsVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TauxOccupationAnnuelleTableauDEnseignantsVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_T1TableauDEnseignantsVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// The busiest teacher's load stays about the same whatever the planning's size.
BENCHMARK(BM_CoursEnseignantEntre2DatesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrierTableauDEnseignantsParPrenomEtNomVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
