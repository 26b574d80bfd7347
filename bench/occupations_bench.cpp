// Occupations and the course editing checks on the generated 10^5-course
// planning, to which the measure adds its own resources: the weekly
// occupation of a teacher (up to 500 courses) and of a 20-room group (up to
// 5,000 courses over the group and its rooms), and the classification of up
// to 1,000 of the planning's courses for a teacher who holds 800.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/edition_cours.h"
#include "model/walks/occupations.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kCoursPlanningOccupations = 100000;
constexpr uint64_t kToutesSemainesOccupations = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// The generated planning, kept from run to run, on the current base of the
// benchmarks' application.
struct TPlanningOccupations {
  TPlanningOccupations() {
    GenererPlanning(*base, {.NombreCours = kCoursPlanningOccupations, .Graine = 46});
    places = static_cast<uint32_t>(NombrePlacesParSemaine());
  }
  uint32_t Ressource(uint8_t genre, const std::string& nom, uint32_t nombreSalles = 1) {
    TypeRessourceMemoire r{};
    TRessource::InitialiserEnregistrement(r, genre, 30);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 16));
    if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
    return CreerRessourcePlanning(*base, r);
  }
  // A placed course of one week and one place, drawn from its rank.
  uint32_t Cours(uint32_t rang) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = (rang * 7) % places;
    c.Duree = 2;
    c.DomaineCours.Bits = uint64_t{1} << (1 + rang % 52);
    c.DomainePotentiel = c.DomaineCours;
    return CreerArticlePlanning(TableCoursDe(base), &c);
  }
  void Relier(uint32_t ressource, uint32_t cours, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = cours;
    r.Semaines.Bits = semaines;
    CreerArticlePlanning(TableRelationsCoursDe(base), &r);
  }
  // A teacher holding that many new courses.
  uint32_t Professeur(uint32_t nombre) {
    const uint32_t p = Ressource(GenreProfesseur, "Mesure" + std::to_string(++numero));
    for (uint32_t i = 0; i < nombre; ++i) Relier(p, Cours(i), kToutesSemainesOccupations);
    return p;
  }
  // A room group of 20 rooms whose courses (that many) go round the group
  // and its rooms.
  uint32_t GroupeDeSalles(uint32_t nombre) {
    const uint32_t g = Ressource(GenreSalle, "Groupe" + std::to_string(++numero), 20);
    std::vector<uint32_t> salles{g};
    for (int k = 0; k < 20; ++k) {
      salles.push_back(Ressource(GenreSalle, "S" + std::to_string(numero) + "_" + std::to_string(k)));
      CreerRelationRessourcesPlanning(*base, g, salles.back());
    }
    for (uint32_t i = 0; i < nombre; ++i) Relier(salles[i % salles.size()], Cours(i), kToutesSemainesOccupations);
    return g;
  }
  void RendreCourante(uint32_t ressource) { XiLire(TableRessourcesDe(base)->GetXi(), ressource); }

  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  uint32_t places = 0;
  uint32_t numero = 0;
};

TPlanningOccupations& PlanningOccupations() {
  return mesure::FixtureGardee<TPlanningOccupations>();
}

void BM_OccupationHebdomadaireProfesseur(benchmark::State& state) {
  TPlanningOccupations& p = PlanningOccupations();
  const uint32_t prof = p.Professeur(static_cast<uint32_t>(state.range(0)));
  p.RendreCourante(prof);
  // The first use sorts the tables' indexes: left out of the measure.
  CalculerOccupationRessourceCourante(true, TypeDomaine{kToutesSemainesOccupations});
  for (auto _ : state) {
    CalculerOccupationRessourceCourante(true, TypeDomaine{kToutesSemainesOccupations});
    benchmark::DoNotOptimize(OccupationCourante()->Semaines[1].data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OccupationHebdomadaireProfesseur)
    ->RangeMultiplier(10)
    ->Range(5, 500)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_OccupationHebdomadaireGroupeDeSalles(benchmark::State& state) {
  TPlanningOccupations& p = PlanningOccupations();
  const uint32_t groupe = p.GroupeDeSalles(static_cast<uint32_t>(state.range(0)));
  p.RendreCourante(groupe);
  CalculerOccupationRessourceCourante(true, TypeDomaine{kToutesSemainesOccupations});
  for (auto _ : state) {
    CalculerOccupationRessourceCourante(true, TypeDomaine{kToutesSemainesOccupations});
    benchmark::DoNotOptimize(OccupationCourante()->Semaines[0].data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OccupationHebdomadaireGroupeDeSalles)
    ->RangeMultiplier(10)
    ->Range(50, 5000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ClasserCoursPourModification(benchmark::State& state) {
  TPlanningOccupations& p = PlanningOccupations();
  static const uint32_t prof = p.Professeur(800);
  p.RendreCourante(prof);
  // Courses of the generated planning, spread over it.
  std::vector<uint32_t> liste;
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (uint32_t i = 0; i < n; ++i) liste.push_back(1 + i * (kCoursPlanningOccupations / n));
  TClassementCours classement;
  ClasserCoursPourModification(liste, 0, TypeDomaine{kToutesSemainesOccupations}, classement, false, true, false);
  for (auto _ : state) {
    ClasserCoursPourModification(liste, 0, TypeDomaine{kToutesSemainesOccupations}, classement, false, true, false);
    benchmark::DoNotOptimize(classement.Complets.data());
  }
  state.counters["complets"] = static_cast<double>(classement.Complets.size());
  state.counters["partiels"] = static_cast<double>(classement.Partiels.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClasserCoursPourModification)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
