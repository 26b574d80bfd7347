// The Cours port through the SOAP invoker, on generated plannings of 10^3 to
// 10^5 courses: every course, the courses of a week's Monday, the durations
// and places of every course, the sort by key of every course drawn in
// random order; on 10^5 courses, the detail of a 52-week course (its answer
// reduced to simple types or not), the deletion of n courses and a place
// change. The measuring base has no course service: the deletion and the
// place change measure the port's own work up to the refused call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "base/xi/curseur_xi.h"
#include "bench/vrex_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "platform/soap/invocateur_soap.h"
#include "base/fichiers/ressource_texte.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Sends operations of the Cours port through the SOAP invoker against a generated planning.
// TPlanningCoursVrex builds the planning, registers the ports and lists the course keys; small
// functions then turn those keys into the XML parts of a request. The read operations share
// MesurerCoursVrex and vary the planning's size, while the detail, deletion and place benches keep
// 100,000 courses. Planning and request are built before the timed loop, so only the calls, and
// the reduction where asked for, are measured.
constexpr uint32_t kGraineCoursVrex = 93;

struct TPlanningCoursVrex : TPortsMesureVrex {
  explicit TPlanningCoursVrex(int64_t n) {
    // The planning must exist before the table is walked below, or the list of keys would miss its
    // courses. The fixed seed makes runs of the same size comparable.
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineCoursVrex});
    EnregistrerPorts();
    void* t = TableCoursCourante()->GetXi();
    // Positions in the table run from 1 up to and including the number of articles.
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) cours.push_back(XiArticleALaPosition(t, p, 0));
  }
  size_t Appeler(const std::string& operation, const std::string& corps) {
    // This overload hides the three-argument one of the base, so the call has to be qualified.
    return TPortsMesureVrex::Appeler("Cours", operation, corps);
  }

  std::vector<uint32_t> cours;
};

// The request is passed as a function because its text depends on the planning, which is only
// built here; it is called once, ahead of the loop.
void MesurerCoursVrex(benchmark::State& state, const std::string& operation,
                      std::string (*corps)(const TPlanningCoursVrex&)) {
  TPlanningCoursVrex p(state.range(0));
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(operation, c));
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}

std::string SansPartieCoursVrex(const TPlanningCoursVrex&) { return {}; }
std::string LundiSemaine3CoursVrex(const TPlanningCoursVrex& p) {
  // Day 14 after the first date opens the third week: week 1 starts at +0, week 2 at +7, week 3 at
  // +14. The same date is given as both bounds, which limits the request to one day.
  const TDateTime lundi = p.application.base->ParametresTemps()->PremiereDate() + 14;
  int a = 0, m = 0, j = 0;
  DecoderDate(lundi, a, m, j);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", a, m, j);
  return std::string("<ADate1 xsi:type=\"xsd:date\">") + date + "</ADate1><ADate2 xsi:type=\"xsd:date\">" + date +
         "</ADate2>";
}
std::string TousCoursVrex(const TPlanningCoursVrex& p) { return TableauMesureVrex("ATableau", p.cours); }
std::string MelangesCoursVrex(const TPlanningCoursVrex& p) {
  std::vector<uint32_t> cles = p.cours;
  // Works on a copy, since the planning is const and its own order serves the other requests. Keys
  // already in order would not show the real cost of the sort.
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineCoursVrex));
  return TableauMesureVrex("ATableau", cles);
}

std::string CleCoursVrex(uint32_t cours) {
  return "<ACours xsi:type=\"xsd:unsignedInt\">" + std::to_string(cours) + "</ACours>";
}

// The first course made placed on every week (Monday, 9:00).
uint32_t Cours52SemainesVrex(const TPlanningCoursVrex& p) {
  TNetCours* t = TableCoursCourante();
  for (uint32_t a : p.cours) {
    TypeCoursMemoire c;
    // Articles that cannot be read and courses that are not simple are passed over; the first one
    // left is changed and its key returned. If none qualifies, the function returns 0.
    if (!TCours::Lire(a, c) || c.Parente != CoursSimple) continue;
    c.Etat = Pose;
    c.Place = 2;
    // The actual and the potential weeks receive the same mask, so the course is not placed on a
    // week outside its potential domain.
    c.DomaineCours.Bits = c.DomainePotentiel.Bits = kSemainesValides;
    // This writes to the current table, so the planning changes although p is const. It is done
    // once, before timing.
    Ref<IResultat>(t->ModifierArticle(a, &c));
    return a;
  }
  return 0;
}

void BM_DetailDesSeancesPlaceesDuCoursVrex(benchmark::State& state) {
  TPlanningCoursVrex p(100000);
  const std::string corps = CleCoursVrex(Cours52SemainesVrex(p));
  // Both variants make the same call; argument 1 adds the conversion inside the timed loop, so the
  // difference between the two times is the cost of the reduction. With 0, reduite stays empty.
  const bool reduire = state.range(0) != 0;
  TCompatibiliteVrexTq compatibilite(TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(), reduire);
  const TypeFiltreMessagesVrex filtre = compatibilite.GetFiltre("TqVrex2009");
  std::string reduite;
  for (auto _ : state) {
    p.Appeler("DetailDesSeancesPlaceesDuCours", corps);
    if (reduire) compatibilite.ConvertirReponse(p.reponse, reduite, filtre);
    benchmark::DoNotOptimize(reduite.data());
  }
  state.counters["octets"] = static_cast<double>(p.reponse.size());
}

// The refusal comes back as the invoker's exception.
size_t AppelerRefuseVrex(TPlanningCoursVrex& p, const std::string& operation, const std::string& corps) {
  // Only the invoker's remotable exception is taken as the expected refusal; another kind would
  // leave the bench. Throwing and catching are part of the measured time, and the message size
  // gives the caller a value to keep.
  try {
    return p.Appeler(operation, corps);
  } catch (const ERemotableException& e) {
    return e.Message().size();
  }
}

// n courses, each given twice.
void BM_SupprimerTableauDeCoursVrex(benchmark::State& state) {
  TPlanningCoursVrex p(100000);
  // The argument must not exceed the number of courses in the planning; the largest registered,
  // 10,000, is well below the 100,000 requested from the generator.
  std::vector<uint32_t> cles(p.cours.begin(), p.cours.begin() + state.range(0));
  cles.insert(cles.end(), cles.begin(), cles.end());
  const std::string corps = TableauMesureVrex("ATableau", cles);
  // The call is refused each time, so the courses remain and every iteration starts from the same
  // planning.
  for (auto _ : state) benchmark::DoNotOptimize(AppelerRefuseVrex(p, "SupprimerTableauDeCours", corps));
  state.SetComplexityN(state.range(0));
}

void BM_ModifierPlaceCoursVrex(benchmark::State& state) {
  TPlanningCoursVrex p(100000);
  // The parts follow each other as the operation's arguments: first the course key, then the new
  // place.
  const std::string corps =
      CleCoursVrex(Cours52SemainesVrex(p)) + "<APlace xsi:type=\"xsd:double\">1.375</APlace>";
  for (auto _ : state) benchmark::DoNotOptimize(AppelerRefuseVrex(p, "ModifierPlaceCours", corps));
}

void BM_TousLesCoursVrex(benchmark::State& state) { MesurerCoursVrex(state, "TousLesCours", &SansPartieCoursVrex); }
void BM_TousLesCoursEntre2DatesVrex(benchmark::State& state) {
  MesurerCoursVrex(state, "TousLesCoursEntre2Dates", &LundiSemaine3CoursVrex);
}
void BM_DureesTableauDeCoursVrex(benchmark::State& state) {
  MesurerCoursVrex(state, "DureesTableauDeCours", &TousCoursVrex);
}
void BM_PlacesTableauDeCoursVrex(benchmark::State& state) {
  MesurerCoursVrex(state, "PlacesTableauDeCours", &TousCoursVrex);
}
void BM_TrierTableauDeCoursParCleVrex(benchmark::State& state) {
  MesurerCoursVrex(state, "TrierTableauDeCoursParCle", &MelangesCoursVrex);
}

BENCHMARK(BM_TousLesCoursVrex)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TousLesCoursEntre2DatesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DureesTableauDeCoursVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesTableauDeCoursVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailDesSeancesPlaceesDuCoursVrex)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Here n is the number of distinct courses in the request, not the size of the planning, so the
// linear fit describes the port's work per course.
BENCHMARK(BM_SupprimerTableauDeCoursVrex)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifierPlaceCoursVrex)->Unit(benchmark::kMicrosecond);
// Fitted to n log n and not to n, because this operation sorts its keys; the sizes are 1,000,
// 10,000 and 100,000 courses.
BENCHMARK(BM_TrierTableauDeCoursParCleVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
