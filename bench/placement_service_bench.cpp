// The course service's placement on a generated planning of 3·10^4
// courses: one placed course put back at its own place on its weeks (the
// evaluation of every place, the check of its weeks and the placement),
// locally through the base's own proxies and through a proxy whose calls
// and answers travel as bytes (aim: under 100 ms locally); and a course
// off the grid split on its first week and compacted back, cycles per
// second (aim: at least 5,000/s); and the wished weeks of n placed courses
// changed in one array call, a week added then taken away (linear in n).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "base/resultats/resultat.h"
#include "model/entities/cours.h"
#include "replica/parameters/grille.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_cours.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

bool PlacementMesureEnLocal() { return true; }

struct TPlanningPlacementMesure {
  TPlanningPlacementMesure() {
    AjouterSuperviseurPlanning();
    GenererPlanning(*application.base, {.NombreCours = 30000, .Graine = 84});
    InstallerBaseCouranteLocale(&PlacementMesureEnLocal);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
    service = ServiceDeListe<IServiceCours>(application.base->ProxiesLocaux());
    const uint32_t n = XiNombreArticles(TableCoursCourante()->GetXi());
    TypeCoursMemoire c;
    for (uint32_t k = 1; k <= 2 * n + 16; ++k) {
      if (!TCours::Lire(k, c) || c.Parente != CoursSimple) continue;
      if (c.Etat == Pose && !c.DomaineCours.EstVide()) {
        if (!cours) {
          cours = k;
          place = c.Place;
          semaines = DomaineVersHebdomadaire(c.DomaineCours);
        }
        places.push_back(k);
      }
      const uint64_t w = c.DomainePotentiel.Bits & kSemainesValides;
      if (!aFractionner && c.Etat == APoser && !c.Mobile && std::popcount(w) >= 2 && c.NombreSemaines >= 2) {
        aFractionner = k;
        premiere = DomaineVersHebdomadaire(TypeDomaine{w & (~w + 1)});
      }
    }
  }
  ~TPlanningPlacementMesure() {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
  }
  mesure::TApplicationModeleEnCours application;
  Ref<IServiceCours> service;
  uint32_t cours = 0, place = 0;
  TypeDomaineHebdomadaire semaines{};
  // A simple course off the grid, not mobile, and its first week.
  uint32_t aFractionner = 0;
  TypeDomaineHebdomadaire premiere{};
  // The placed simple courses in article order.
  std::vector<uint32_t> places;
};

TPlanningPlacementMesure& PlanningPlacementMesure() {
  return mesure::FixtureGardee<TPlanningPlacementMesure>();
}

void PlacerMesure(benchmark::State& state, IServiceCours& service) {
  auto& p = PlanningPlacementMesure();
  if (!p.cours) state.SkipWithError("no placed simple course");
  for (auto _ : state) {
    uint32_t dest = 0;
    try {
      Ref<IResultat> r = service.ModifierPlaceSurDomaine(p.cours, dest, p.place, Pose, p.semaines, false, true, false,
                                                         EnsembleEtatCours(Impose), p.semaines);
    } catch (EResultat&) {
      state.SkipWithError("the placement was refused");
    }
    benchmark::DoNotOptimize(dest);
  }
}

void BM_ModifierPlaceSurDomaine(benchmark::State& state) { PlacerMesure(state, *PlanningPlacementMesure().service); }
BENCHMARK(BM_ModifierPlaceSurDomaine)->Unit(benchmark::kMillisecond);

void BM_ModifierPlaceSurDomaineParOctets(benchmark::State& state) {
  auto& p = PlanningPlacementMesure();
  essai::TClientBoucle<IServiceCours> distant(p.application.base->ProxiesLocaux());
  PlacerMesure(state, *distant.service);
}
BENCHMARK(BM_ModifierPlaceSurDomaineParOctets)->Unit(benchmark::kMillisecond);

void BM_FractionnerPuisCompacter(benchmark::State& state) {
  auto& p = PlanningPlacementMesure();
  if (!p.aFractionner) state.SkipWithError("no simple course off the grid");
  for (auto _ : state) {
    uint32_t dans = 0, hors = 0;
    std::vector<uint32_t> dest;
    try {
      Ref<IResultat> r = p.service->Fractionner(p.aFractionner, p.premiere, 1, dans, hors);
      if (r || !dans) state.SkipWithError("the split was refused");
      r = p.service->CompacterTableau({dans}, dest, OOT_AnnulerSiErreur);
    } catch (EResultat&) {
      state.SkipWithError("the split or the compaction failed");
    }
    if (dest != std::vector<uint32_t>{p.aFractionner}) state.SkipWithError("the family did not compact back");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FractionnerPuisCompacter)->Unit(benchmark::kMicrosecond);

void BM_ModifierDomainesTableau(benchmark::State& state) {
  auto& p = PlanningPlacementMesure();
  const auto n = static_cast<size_t>(state.range(0));
  if (p.places.size() < n) {
    state.SkipWithError("too few placed courses");
    return;
  }
  const std::vector<uint32_t> liste(p.places.begin(), p.places.begin() + static_cast<std::ptrdiff_t>(n));
  const TypeDomaineHebdomadaire vide{}, semaine = DomaineVersHebdomadaire(TypeDomaine{uint64_t{1} << 52});
  const TypeDomaineHebdomadaire toutes = DomaineVersHebdomadaire(TypeDomaine{kSemainesValides});
  bool ajout = true;
  for (auto _ : state) {
    std::vector<uint32_t> dest;
    Ref<IResultat> r = p.service->ModifierDomainesTableau(liste, ajout ? semaine : vide, ajout ? vide : semaine, vide,
                                                          vide, false, 0, true, 0, false,
                                                          static_cast<uint32_t>(NombrePlacesParSemaine()), false,
                                                          false, toutes, dest, OOT_ContinuerSiErreur);
    if (dest.size() != n) state.SkipWithError("a course was refused");
    ajout = !ajout;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ModifierDomainesTableau)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
