// Conflict tests and week checks on the generated 10^5-course planning, to
// which the measure adds its own resources: whether no course of one teacher
// falls on an occupation of another (each holding up to 300 courses, half of
// them on the other's places), and the week editing check of a mobile course
// asked to change 1 to 52 of its weeks.
#include <benchmark/benchmark.h>

#include <string>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/semaines_cours.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kCoursPlanningTotaux = 100000;
constexpr uint64_t kToutesSemainesTotaux = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

struct TPlanningTotaux {
  TPlanningTotaux() {
    GenererPlanning(*base, {.NombreCours = kCoursPlanningTotaux, .Graine = 48});
    places = static_cast<uint32_t>(NombrePlacesParSemaine());
  }
  uint32_t Professeur() {
    TypeRessourceMemoire r{};
    TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
    const std::string nom = "Totaux" + std::to_string(++numero);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    return CreerRessourcePlanning(*base, r);
  }
  uint32_t Cours(uint32_t place, uint64_t semaines, uint8_t mobile = 0) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = place % places;
    c.Duree = 2;
    c.DomaineCours.Bits = semaines;
    c.DomainePotentiel.Bits = mobile ? kToutesSemainesTotaux : semaines;
    c.Mobile = mobile;
    c.NombreSemaines = static_cast<uint32_t>(__builtin_popcountll(semaines));
    return CreerArticlePlanning(TableCoursDe(base), &c);
  }
  void Relier(uint32_t ressource, uint32_t cours, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = cours;
    r.Semaines.Bits = semaines;
    CreerArticlePlanning(TableRelationsCoursDe(base), &r);
  }

  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  uint32_t places = 0;
  uint32_t numero = 0;
};

TPlanningTotaux& Planning() {
  static auto* planning = new TPlanningTotaux;
  return *planning;
}

// Two teachers of n courses each, on weeks that never meet: no conflict, so
// that every course of A is examined.
void BM_RessourcesSansConflit(benchmark::State& state) {
  TPlanningTotaux& p = Planning();
  const auto n = static_cast<uint32_t>(state.range(0));
  const uint32_t a = p.Professeur(), b = p.Professeur();
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t pair = uint64_t{1} << (2 + 2 * (i % 26)), impair = pair >> 1;
    p.Relier(a, p.Cours(i * 3, pair), kToutesSemainesTotaux);
    p.Relier(b, p.Cours(i * 3, impair), kToutesSemainesTotaux);
  }
  bool libres = RessourcesSansConflit(a, b, true);
  for (auto _ : state) {
    libres = RessourcesSansConflit(a, b, true);
    benchmark::DoNotOptimize(libres);
  }
  state.counters["sans_conflit"] = libres;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RessourcesSansConflit)->RangeMultiplier(10)->Range(3, 300)->Complexity()->Unit(benchmark::kMillisecond);

// A mobile course of 26 placed weeks asked to remove w of them and add as
// many wished weeks it lacks, and to take 20 weeks.
void BM_VerifierModificationSemainesCours(benchmark::State& state) {
  TPlanningTotaux& p = Planning();
  const auto w = static_cast<int>(state.range(0));
  static const uint32_t prof = p.Professeur();
  uint64_t placees = 0;
  for (int s = 1; s <= 52; s += 2) placees |= uint64_t{1} << s;
  const uint32_t k = p.Cours(5, placees, 1);
  p.Relier(prof, k, placees);
  TypeModificationSemainesCours demande{};
  for (int s = 1; s <= 52 && w > 0; ++s) {
    if (__builtin_popcountll(demande.PlaceesARetirer.Bits) < w && (placees >> s & 1))
      demande.PlaceesARetirer.Bits |= uint64_t{1} << s;
  }
  demande.NombreSemaines = 20;
  XiLire(TableCoursDe(p.base)->GetXi(), k);
  int32_t code = 0;
  for (auto _ : state) {
    TypeModificationSemainesCours q = demande;
    code = VerifierModificationSemainesCours(q, 0);
    benchmark::DoNotOptimize(code);
  }
  state.counters["code"] = code;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VerifierModificationSemainesCours)
    ->RangeMultiplier(4)
    ->Range(1, 52)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
