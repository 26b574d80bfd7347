// The Salles and Regroupements ports through the SOAP invoker, on generated
// plannings of 10^3 to 10^5 courses (10^4 rooms at the largest): the sort by
// group of every room drawn in random order, the yearly occupation of every
// room, the courses of the busiest room over the whole calendar and those of
// the busiest grouping.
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
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "platform/soap/invocateur_soap.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/enregistrement_ports.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Times SOAP calls on the Salles and Regroupements ports against a planning built afresh for each
// benchmark run. The planning's constructor generates the data, registers the ports and picks the
// keys to ask about. A body function turns those keys into the request's parameters, and the
// shared measuring function then times the calls alone. One seed feeds both the generator and the
// shuffle of the rooms, so a given size is measured on the same request from run to run.
constexpr uint32_t kGraineSallesVrex = 97;

struct TPlanningSallesVrex : TPortsMesureVrex {
  explicit TPlanningSallesVrex(int64_t n) {
    GenererPlanning(*application.base, {.NombreCours = static_cast<uint32_t>(n), .Graine = kGraineSallesVrex});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    EnregistrerPorts();
    void* t = TableRessourcesCourante()->GetXi();
    TypeRessourceMemoire r;
    size_t plusSalle = 0, plusRegroupement = 0;
    // Positions count from 1 up to and including the number of articles, and each is turned into
    // an article number, which is the key kept below.
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
      const uint32_t a = XiArticleALaPosition(t, p, 0);
      // The read comes first in the test because r.Genre means something only once the article has
      // been read. The article that ChercherRessourceSansCurseur returns for the kind is left out
      // of the list and of both maxima.
      if (!XiLireDans(t, a, &r) || (r.Genre != GenreSalle && r.Genre != GenreGroupe) ||
          a == ChercherRessourceSansCurseur(r.Genre))
        continue;
      std::vector<uint32_t> cours;
      CollecterCoursDeRessource(application.base, a, cours);
      const bool salle = r.Genre == GenreSalle;
      if (salle) salles.push_back(a);
      // The reference picks the running maximum of the article's own kind, so rooms and groupings
      // compete separately in one pass.
      size_t& plus = salle ? plusSalle : plusRegroupement;
      // With >= a tie goes to the later article: loads of 3, 5 and 5 keep the third. It also lets
      // a first room without courses be chosen, so chargee leaves 0 as soon as one room is listed.
      if (cours.size() >= plus) {
        plus = cours.size();
        (salle ? chargee : regroupement) = a;
      }
    }
  }

  std::vector<uint32_t> salles;  // groups included
  uint32_t chargee = 0;          // the room with the most courses
  uint32_t regroupement = 0;     // the grouping with the most courses
};

// The planning and the request body are made before the loop, so neither counts in the time. The
// octets counter reads the response left after the last call, and the complexity is fitted on the
// number of courses asked for, not on the number of rooms.
void MesurerSallesVrex(benchmark::State& state, const char* port, const std::string& operation,
                       std::string (*corps)(TPlanningSallesVrex&)) {
  TPlanningSallesVrex p(state.range(0));
  const std::string c = corps(p);
  for (auto _ : state) benchmark::DoNotOptimize(p.Appeler(port, operation, c));
  state.counters["salles"] = static_cast<double>(p.salles.size());
  state.counters["octets"] = static_cast<double>(p.reponse.size());
  state.SetComplexityN(state.range(0));
}

std::string ToutesSallesVrex(TPlanningSallesVrex& p) { return TableauMesureVrex("ATableau", p.salles); }
// Shuffles a copy, which leaves p.salles in table order.
std::string MelangeesSallesVrex(TPlanningSallesVrex& p) {
  std::vector<uint32_t> cles = p.salles;
  std::shuffle(cles.begin(), cles.end(), std::mt19937(kGraineSallesVrex));
  return TableauMesureVrex("ATableau", cles);
}
// The zero padding gives the xsd:date form: year 2024, month 3, day 5 becomes 2024-03-05, ten
// characters and the terminator in a buffer of 16.
std::string DateMesureSallesVrex(const char* nom, TDateTime d) {
  int a = 0, m = 0, j = 0;
  DecoderDate(d, a, m, j);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", a, m, j);
  return std::string("<") + nom + " xsi:type=\"xsd:date\">" + date + "</" + nom + ">";
}
// The second date is the first plus 363 days, so that counting both ends the span is 364 days,
// exactly 52 weeks.
std::string CalendrierSallesVrex(TPlanningSallesVrex& p) {
  const TDateTime premiere = p.application.base->ParametresTemps()->PremiereDate();
  return "<ASalle xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.chargee) + "</ASalle>" +
         DateMesureSallesVrex("ADate1", premiere) + DateMesureSallesVrex("ADate2", premiere + 7 * 52 - 1);
}
std::string RegroupementSallesVrex(TPlanningSallesVrex& p) {
  return "<ARegroupement xsi:type=\"xsd:unsignedInt\">" + std::to_string(p.regroupement) + "</ARegroupement>";
}

void BM_TrierTableauDeSallesParGroupeDeSallesVrex(benchmark::State& state) {
  MesurerSallesVrex(state, "Salles", "TrierTableauDeSallesParGroupeDeSalles", &MelangeesSallesVrex);
}
// The lambda captures nothing, which is what lets it convert to the plain function pointer the
// measuring function takes.
void BM_OccupationsAnnuellesTableauDeSallesVrex(benchmark::State& state) {
  MesurerSallesVrex(state, "Salles", "OccupationsAnnuellesTableauDeSalles", [](TPlanningSallesVrex& p) {
    return ToutesSallesVrex(p) + "<ASeparateur xsi:type=\"xsd:string\">h</ASeparateur>";
  });
}
void BM_CoursSalleEntre2DatesVrex(benchmark::State& state) {
  MesurerSallesVrex(state, "Salles", "CoursSalleEntre2Dates", &CalendrierSallesVrex);
}
void BM_CoursRegroupementVrex(benchmark::State& state) {
  MesurerSallesVrex(state, "Regroupements", "CoursRegroupement", &RegroupementSallesVrex);
}

// The multiplier of 10 gives three sizes: 1000, 10000 and 100000 courses.
BENCHMARK(BM_TrierTableauDeSallesParGroupeDeSallesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccupationsAnnuellesTableauDeSallesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// The busiest room's and grouping's loads grow with the planning's courses
// per resource, which stay about the same.
BENCHMARK(BM_CoursSalleEntre2DatesVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoursRegroupementVrex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
