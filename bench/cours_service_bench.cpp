// The course service on a generated planning of 10^5 courses, run locally
// through the base's own proxies: 10^4 courses created with a teacher, a
// class and a room each (aim: 5,000 a second or more), the same through a
// proxy whose calls and answers travel as bytes (the articles as IDENTs),
// and one day range of availabilities added to then removed from n
// courses, n = 10 to 10^4 (linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_cours.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Handed by address to InstallerBaseCouranteLocale; it reads no state, so its answer does not
// depend on the fixture being fully built.
bool CoursMesureEnLocal() { return true; }

// The planning, kept from run to run; the supervisor works on
// it, locally.
struct TPlanningCoursMesure {
  // The order matters: the supervisor is added before being made the current user, and the base is
  // filled and installed before the current course table is scanned.
  TPlanningCoursMesure() {
    AjouterSuperviseurPlanning();
    GenererPlanning(*application.base, {.NombreCours = 100000, .Graine = 78});
    InstallerBaseCouranteLocale(&CoursMesureEnLocal);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
    service = ServiceDeListe<IServiceCours>(application.base->ProxiesLocaux());
    const uint32_t n = XiNombreArticles(TableCoursCourante()->GetXi());
    // Article numbers may have gaps, so existence is tested one by one. The bound ends the scan
    // when they are too sparse: with n = 100,000 it stops at 200,016 at the latest, and cours may
    // then hold fewer than n.
    for (uint32_t k = 1; cours.size() < n && k <= 2 * n + 16; ++k)
      if (TCours::Existe(k)) cours.push_back(k);
    // A course's teacher, class and room, and its subject, for the creations.
    TypeCoursMemoire c;
    // Keeps the resources of the first simple course that has exactly three relations. Any other
    // count is cleared before the next course, so ressources ends with three entries or none, and
    // matiere stays 0 in the second case.
    for (uint32_t k : cours) {
      if (!TCours::Lire(k, c) || c.Parente != CoursSimple) continue;
      // The callback answers false each time so that the walk goes on; stopping at the first
      // relation would leave a single resource.
      ParcourirRelationsDuCours(TableRelationsCoursCourante(), k, 0,
                                [&](uint32_t, const TypeRelationCoursMemoire& relation) {
                                  ressources.push_back(relation.Ressource);
                                  return false;
                                });
      if (ressources.size() == 3) {
        matiere = c.Matiere;
        break;
      }
      ressources.clear();
    }
  }
  // The body runs before the members are destroyed, so the current user and the installed base are
  // reset while application is still alive.
  ~TPlanningCoursMesure() {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
  }
  // Declared before service, hence built first and destroyed last: the proxy is released while its
  // base still exists.
  mesure::TApplicationModeleEnCours application;
  Ref<IServiceCours> service;
  std::vector<uint32_t> cours;
  std::vector<uint32_t> ressources;
  uint32_t matiere = 0;
};

TPlanningCoursMesure& PlanningCoursMesure() {
  return mesure::FixtureGardee<TPlanningCoursMesure>();
}

void CreerCoursMesure(benchmark::State& state, IServiceCours& service) {
  auto& p = PlanningCoursMesure();
  const int64_t n = state.range(0);
  // Bits 1 to 16 are set and bit 0 is left clear.
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(TypeDomaine{0x1FFFE});
  const TDomaineDynArray domaines(p.ressources.size(), semaines);
  // No return is needed: an error raised before the timing loop makes it run no pass, so the empty
  // resource list is not used.
  if (p.ressources.size() != 3) state.SkipWithError("no course with three resources");
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) {
      // Reset for each creation; a number left by the previous course would hide a failure.
      uint32_t cree = 0;
      Ref<IResultat> r =
          service.Creer(p.matiere, 2, p.ressources, domaines, false, semaines, semaines, 16, false, false, cree);
      if (!cree) state.SkipWithError("a creation failed");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_CreerCours(benchmark::State& state) { CreerCoursMesure(state, *PlanningCoursMesure().service); }
BENCHMARK(BM_CreerCours)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

// The byte-carrying client is built before the timing loop, and the measured body is the one
// BM_CreerCours uses, so the two results differ by the transport.
void BM_CreerCoursParOctets(benchmark::State& state) {
  auto& p = PlanningCoursMesure();
  essai::TClientBoucle<IServiceCours> distant(p.application.base->ProxiesLocaux());
  CreerCoursMesure(state, *distant.service);
}
BENCHMARK(BM_CreerCoursParOctets)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_AjouterUneDisponibiliteDuTableau(benchmark::State& state) {
  auto& p = PlanningCoursMesure();
  const auto n = static_cast<size_t>(state.range(0));
  // Every k-th course, spread over the planning.
  std::vector<uint32_t> choisis;
  // With 100,000 courses and n = 1000 the step is 100, taking indexes 0, 100, 200 and so on. When
  // n exceeds the number of courses the step stays at 1 and fewer than n are chosen.
  const size_t pas = std::max<size_t>(1, p.cours.size() / n);
  for (size_t i = 0; choisis.size() < n && i < p.cours.size(); i += pas) choisis.push_back(p.cours[i]);
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(TypeDomaine{0x1E});
  // Both calls take the same courses and the same range, so passes do not pile up availabilities;
  // the time covers the pair.
  for (auto _ : state) {
    uint32_t totalement = 0, partiellement = 0, proteges = 0;
    Ref<IResultat> a = p.service->AjouterUneDisponibiliteDuTableau(choisis, GRVoeu, semaines, 1, 3, 2, 5, totalement,
                                                                   partiellement, proteges,
                                                                   OOT_ContinuerSiErreurRetourSucces);
    Ref<IResultat> e = p.service->EnleverUneDisponibiliteDuTableau(choisis, GRVoeu, semaines, 1, 3, 2, 5, totalement,
                                                                   partiellement, proteges,
                                                                   OOT_ContinuerSiErreurRetourSucces);
    if (totalement != choisis.size()) state.SkipWithError("a course was not treated");
  }
  // The real number of chosen courses is reported, as it can be lower than n.
  state.SetComplexityN(static_cast<int64_t>(choisis.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * choisis.size()));
}
BENCHMARK(BM_AjouterUneDisponibiliteDuTableau)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
