// The Etudiants port through the SOAP invoker, on generated plannings of
// 10^3 to 5 x 10^4 students (twice as many courses): every student's key,
// the sort by name, first name and date of birth of every student drawn in
// random order, and the students of the course whose promotion has the most.
// Every student's key is measured as written and reduced to simple types.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/fichiers/ressource_texte.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "bench/vrex_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/eleve.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Builds a planning sized by its students, picks out the keys the requests need, and times
// repeated SOAP calls on it. Most of the work is in the fixture, which searches the promotions
// once for a heavily attended course so that the search stays out of the timings. Three benchmarks
// go through a shared driver that takes a body function. The fourth has its own loop, because it
// converts each answer after the call and counts the converted bytes.
constexpr uint32_t kGraineEtudiantsVrex = 97;

struct TPlanningEtudiantsVrex : TPortsMesureVrex {
  explicit TPlanningEtudiantsVrex(int64_t n) {
    // Here n counts students: for n = 1000 the generator is asked for 2000 courses and 1000
    // students.
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(2 * n),
                                        .Graine = kGraineEtudiantsVrex,
                                        .NombreEleves = static_cast<uint32_t>(n)});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    EnregistrerPorts();
    ListerTousLesEleves(etudiants);
    // The course of the promotion with the most students.
    void* t = TableRessourcesCourante()->GetXi();
    TypeRessourceMemoire r;
    size_t plusDEleves = 0;
    // Positions in the table start at 1, so the last one equals the number of records.
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
      const uint32_t a = XiArticleALaPosition(t, p, 0);
      if (!XiLireDans(t, a, &r) || r.Genre != GenreClasse) continue;
      std::vector<uint32_t> inscrits, cours;
      CollecterElevesDeRessource(application.base, a, GenreClasse, inscrits);
      // As plusDEleves starts at 0, this also drops promotions without students. A tie keeps the
      // earlier promotion, and the courses are collected only for a promotion that could still
      // win.
      if (inscrits.size() <= plusDEleves) continue;
      CollecterCoursDeRessource(application.base, a, cours);
      // Tested before the maximum is raised, so a promotion without courses cannot block a smaller
      // one. With 30 students and no course, then 25 students and some courses, the first leaves
      // plusDEleves at 0 and the second is chosen.
      if (cours.empty()) continue;
      plusDEleves = inscrits.size();
      coursCharge = cours.front();
    }
  }
  size_t Appeler(const std::string& operation, const std::string& corps) {
    return TPortsMesureVrex::Appeler("Etudiants", operation, corps);
  }

  std::vector<uint32_t> etudiants;
  uint32_t coursCharge = 0;
};

void MesurerEtudiantsVrex(benchmark::State& state, const std::string& operation,
                          std::string (*corps)(TPlanningEtudiantsVrex&)) {
  TPlanningEtudiantsVrex p(state.range(0));
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(operation, c));
  state.counters["etudiants"] = static_cast<double>(p.etudiants.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}

// An empty body leaves the operation's element without any parts.
std::string SansArgumentEtudiantsVrex(TPlanningEtudiantsVrex&) { return {}; }
std::string MelangesEtudiantsVrex(TPlanningEtudiantsVrex& p) {
  std::vector<uint32_t> cles = p.etudiants;
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineEtudiantsVrex));
  return TableauMesureVrex("ATableau", cles);
}
std::string CoursChargeEtudiantsVrex(TPlanningEtudiantsVrex& p) {
  return "<ACours xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.coursCharge) + "</ACours>";
}

void BM_TousLesEtudiantsVrex(benchmark::State& state) {
  MesurerEtudiantsVrex(state, "TousLesEtudiants", &SansArgumentEtudiantsVrex);
}
// The same answer reduced as the host does for the older clients.
void BM_TousLesEtudiantsReduitsVrex(benchmark::State& state) {
  TPlanningEtudiantsVrex p(state.range(0));
  // Reading the WSDL and preparing the converter stay outside the loop, as does the filter lookup,
  // so only their use is timed.
  TCompatibiliteVrexTq compatibilite(TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(), true);
  const TypeFiltreMessagesVrex filtre = compatibilite.GetFiltre("TqVrex2009");
  std::string reduite;
  for (auto _ : state) {
    p.Appeler("TousLesEtudiants", {});
    // Reads the answer that the call just above has put in p.reponse, so the two must stay in this
    // order. The measured time covers both; the cost of the conversion is the difference from
    // BM_TousLesEtudiantsVrex at the same size.
    compatibilite.ConvertirReponse(p.reponse, reduite, filtre);
    benchmark::DoNotOptimize(reduite.data());
  }
  state.counters["etudiants"] = static_cast<double>(p.etudiants.size());
  // Size after the conversion, unlike the shared driver, which reports the answer as the port gave
  // it.
  state.counters["octets"] = static_cast<double>(reduite.size());
  state.SetComplexityN(state.range(0));
}
void BM_TrierTableauDEtudiantsParNomPrenomEtDateDeNaissanceVrex(benchmark::State& state) {
  MesurerEtudiantsVrex(state, "TrierTableauDEtudiantsParNomPrenomEtDateDeNaissance", &MelangesEtudiantsVrex);
}
void BM_EtudiantsCoursVrex(benchmark::State& state) {
  MesurerEtudiantsVrex(state, "EtudiantsCours", &CoursChargeEtudiantsVrex);
}

// The library inserts powers of the multiplier between the two bounds, so the sizes are 1000,
// 3125, 15625 and 50000.
BENCHMARK(BM_TousLesEtudiantsVrex)
    ->RangeMultiplier(5)
    ->Range(1000, 50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TousLesEtudiantsReduitsVrex)
    ->RangeMultiplier(5)
    ->Range(1000, 50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrierTableauDEtudiantsParNomPrenomEtDateDeNaissanceVrex)
    ->RangeMultiplier(5)
    ->Range(1000, 50000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
// A promotion's size stays about the same whatever the planning's size.
BENCHMARK(BM_EtudiantsCoursVrex)
    ->RangeMultiplier(5)
    ->Range(1000, 50000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
