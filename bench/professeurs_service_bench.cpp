// The teacher service on a generated planning, run locally: the yearly
// service of n teachers changed by the array form, each teacher's service
// split after its status and spread over the 52 weeks of its quota article,
// n = 10 to 10^4 (linear; aim: 20,000 a second or more), the same through a
// proxy whose calls travel as bytes; and the automatic creation of 20 TDs
// in each of 100 partitions (aim: under a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// A plain function because it is handed over as a function pointer; it answers true every time,
// which keeps the calls of this bench local.
bool ProfesseursMesureEnLocal() { return true; }

// Holds the generated planning, the three local services and one teacher status shared by the
// teachers made here. The application is declared first, so it is built before base and the
// services and destroyed after them.
struct TPlanningProfesseursMesure {
  TPlanningProfesseursMesure() {
    GenererPlanning(*base, {.NombreCours = 20000, .Graine = 81});
    InstallerBaseCouranteLocale(&ProfesseursMesureEnLocal);
    service = ServiceDeListe<IServiceProfesseur>(base->ProxiesLocaux());
    ressources = ServiceDeListe<IServiceRessource>(base->ProxiesLocaux());
    partitions = ServiceDeListe<IServicePartition>(base->ProxiesLocaux());
    TypeStatutProfesseurMemoire s;
    ViderEnregistrementStatut(s);
    SetNomStatut(s, "Statut mesure");
    s.QuotiteAnnuelle = 1800;
    s.T1 = 1500;
    // Fills statut with the number of the new status, which Professeurs() then gives to each
    // teacher.
    Ref<IResultat> echec(TableEntiteDe<TNetStatutProfesseur>(base)->CreerArticle(&s, statut));
  }
  // At least n teachers of the status, made on first need.
  const std::vector<uint32_t>& Professeurs(size_t n) {
    // The list only grows: asking for 100 after 10 makes 90 more. A failure stops the loop and
    // leaves the list shorter than n, so callers have to check the size.
    while (professeurs.size() < n) {
      // The code comes from the current size (PM0, PM1, ...), so teachers in the list have
      // distinct codes.
      const std::string code = "PM" + std::to_string(professeurs.size());
      uint32_t p = 0;
      if (service->Creer(code, code, "", p) || !p || service->ModifierStatut(p, statut, false)) break;
      professeurs.push_back(p);
    }
    return professeurs;
  }

  // The body of a destructor runs before the members are destroyed, so the local hook is removed
  // while the application still exists.
  ~TPlanningProfesseursMesure() { InstallerBaseCouranteLocale(nullptr); }
  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  Ref<IServiceProfesseur> service;
  Ref<IServiceRessource> ressources;
  Ref<IServicePartition> partitions;
  uint32_t statut = 0;
  std::vector<uint32_t> professeurs;
};

TPlanningProfesseursMesure& PlanningProfesseursMesure() {
  return mesure::FixtureGardee<TPlanningProfesseursMesure>();
}

// The service is a parameter so that the direct and the byte-carried variants run exactly the same
// loop, and their difference is the cost of the transport.
void ModifierApportAnnuelMesure(benchmark::State& state, IServiceProfesseur& service) {
  TPlanningProfesseursMesure& p = PlanningProfesseursMesure();
  const auto n = static_cast<size_t>(state.range(0));
  const std::vector<uint32_t>& tous = p.Professeurs(n);
  // The list may hold more teachers than this case wants, so only the first n are taken; min keeps
  // the end iterator in range when fewer could be made.
  const std::vector<uint32_t> choisis(tous.begin(), tous.begin() + static_cast<std::ptrdiff_t>(std::min(n, tous.size())));
  // After SkipWithError the timed loop below does not run a single round, so no early return is
  // needed.
  if (choisis.size() != n) state.SkipWithError("the teachers could not be made");
  int tour = 0;
  for (auto _ : state) {
    // The value alternates within a run, 1800 on odd rounds and 900 on even ones, so that each
    // call changes what the previous one wrote instead of repeating it.
    Ref<IResultat> r = service.ModifierApportAnnuelDuTableau(choisis, ++tour % 2 ? 1800 : 900, OOT_AnnulerSiErreur);
    if (r) state.SkipWithError("refused");
  }
  // Items are teachers, so the reported rate reads directly against the aim: 20,000 a second means
  // 10,000 teachers in 500 ms.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.SetComplexityN(static_cast<int64_t>(n));
}

void BM_ModifierApportAnnuelDuTableau(benchmark::State& state) {
  ModifierApportAnnuelMesure(state, *PlanningProfesseursMesure().service);
}
BENCHMARK(BM_ModifierApportAnnuelDuTableau)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ModifierApportAnnuelDuTableauParOctets(benchmark::State& state) {
  // Built before the loop, so setting up the proxy is not timed; it must outlive the call below,
  // which borrows its service by reference.
  essai::TClientBoucle<IServiceProfesseur> distant(PlanningProfesseursMesure().base->ProxiesLocaux());
  ModifierApportAnnuelMesure(state, *distant.service);
}
BENCHMARK(BM_ModifierApportAnnuelDuTableauParOctets)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_CreationAutomatiqueTDOptions(benchmark::State& state) {
  TPlanningProfesseursMesure& p = PlanningProfesseursMesure();
  std::vector<uint32_t> classes;
  ListerRessourcesNonParDefaut(GenreClasse, classes);
  // Also protects the modulo by classes.size() further down, since a skipped benchmark never
  // enters its loop.
  if (classes.empty()) state.SkipWithError("no class");
  int tour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // 100 new partitions, spread over the classes.
    std::vector<uint32_t> nouvelles;
    // The round number is part of each name, from "Mesure 1.0" to "Mesure 3.99", so names do not
    // repeat between rounds.
    ++tour;
    for (size_t i = 0; i < 100; ++i) {
      uint32_t cree = 0;
      // The classes are served in turn: with 8 classes, partitions 0 and 8 both go to the first
      // one.
      p.partitions->Creer("Mesure " + std::to_string(tour) + "." + std::to_string(i), classes[i % classes.size()],
                          cree);
      nouvelles.push_back(cree);
    }
    state.ResumeTiming();
    std::vector<uint32_t> crees;
    Ref<IResultat> r = p.ressources->CreationAutomatiqueTDOptions(false, false, false, false, "T##", "TD##", 20,
                                                                 nouvelles, true, 5, OOT_AnnulerSiErreur, crees);
    // Success is a null result together with the full count, 20 TDs for each of 100 partitions, or
    // 2,000.
    if (r || crees.size() != 2000) state.SkipWithError("refused");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
}
// Rounds are fixed at three because each one leaves its partitions and TDs in the planning: 300
// partitions and 6,000 TDs at the end, where a free count would let the data grow with the speed
// of the machine.
BENCHMARK(BM_CreationAutomatiqueTDOptions)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
