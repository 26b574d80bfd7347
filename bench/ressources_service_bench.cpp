// The resource service on the generated 10^5-course planning, run locally:
// the array rename of n resources of 5 relations each, n = 10 to 10^4
// (linear; aim: 20,000 a second or more), 1,000 classes created with their
// companions, and the array deletion of 200 unused weightings (aim: under
// 100 ms, one walk of the courses).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/ressource.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_ressource.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Times three bulk operations, called through service interfaces on one generated planning that
// the benchmarks reach by a shared fixture. The fixture fills the base, installs it as the current
// local one, then obtains the two services and creates five groupings. Renaming and creation leave
// their classes in the base, while the weightings are made anew for each deletion pass. A shared
// counter numbers what is created.
bool RessourcesMesureEnLocal() { return true; }

struct TPlanningRessourcesMesure {
  TPlanningRessourcesMesure() {
    GenererPlanning(*base, {.NombreCours = 100000, .Graine = 79});
    InstallerBaseCouranteLocale(&RessourcesMesureEnLocal);
    service = ServiceDeListe<IServiceRessource>(base->ProxiesLocaux());
    ponderations = ServiceDeListe<IServicePonderation>(base->ProxiesLocaux());
    for (int i = 0; i < 5; ++i) groupes.push_back(Ressource(GenreGroupe, "Regroupement mesure " + std::to_string(i)));
  }
  // Names may repeat from one call to the next, but the pre-incremented counter gives each
  // resource its own code: the five groupings take M1 to M5.
  uint32_t Ressource(uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    TRessource::InitialiserEnregistrement(r, genre, 30);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte("M" + std::to_string(++numero));
    return CreerRessourcePlanning(*base, r);
  }

  // The destructor body runs before the members are destroyed, so the function is withdrawn while
  // the application and its base still exist.
  ~TPlanningRessourcesMesure() { InstallerBaseCouranteLocale(nullptr); }
  mesure::TApplicationModeleEnCours application;
  // Initialised from application, which must therefore stay declared above it.
  TSupNetBase* base = application.base;
  Ref<IServiceRessource> service;
  Ref<IServicePonderation> ponderations;
  std::vector<uint32_t> groupes;
  uint32_t numero = 0;
};

TPlanningRessourcesMesure& PlanningRessourcesMesure() {
  return mesure::FixtureGardee<TPlanningRessourcesMesure>();
}

void BM_ModifierNomTableauRessources(benchmark::State& state) {
  TPlanningRessourcesMesure& p = PlanningRessourcesMesure();
  const int64_t n = state.range(0);
  // Each resource: its relation with itself (made with it) and four
  // groupings holding it.
  std::vector<uint32_t> ressources;
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t r = p.Ressource(GenreClasse, "Classe mesure");
    // Only the first four of the five groupings are used: n = 10 adds 40 such relations, all
    // before timing starts.
    for (int k = 0; k < 4; ++k) CreerRelationRessourcesPlanning(*p.base, p.groupes[static_cast<size_t>(k)], r);
    ressources.push_back(r);
  }
  int tour = 0;
  for (auto _ : state) {
    // The name alternates so that each pass really changes it: pass 1 gives "Renommée", pass 2
    // goes back to "Classe mesure".
    Ref<IResultat> r =
        p.service->ModifierNomTableau(ressources, ++tour % 2 ? "Renommée" : "Classe mesure", OOT_AnnulerSiErreur);
    if (r) state.SkipWithError("refused");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ModifierNomTableauRessources)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_CreerClassesAvecCompagnons(benchmark::State& state) {
  TPlanningRessourcesMesure& p = PlanningRessourcesMesure();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // The counter lives in the fixture, so names do not restart with a new pass. "Nouvelle "
      // takes nine characters, so the cut at 16 below keeps numbers of up to seven digits whole.
      const std::string nom = "Nouvelle " + std::to_string(++p.numero);
      uint32_t cree = 0;
      if (p.service->CreerRessource(TypeGenreRessource::Classe, nom.substr(0, 16), nom, "", 0, true, 25, cree) ||
          !cree)
        state.SkipWithError("refused");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_CreerClassesAvecCompagnons)->Unit(benchmark::kMillisecond);

void BM_SupprimerTableauPonderations(benchmark::State& state) {
  TPlanningRessourcesMesure& p = PlanningRessourcesMesure();
  // Static, so that values keep rising across passes and repeated runs of the function; the first
  // pass uses 1000001 to 1000200.
  static uint32_t valeur = 1000000;
  for (auto _ : state) {
    // Each pass deletes its weightings, so 200 others must be created first, with the clock
    // stopped to time the deletion without them.
    state.PauseTiming();
    std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
    for (int i = 0; i < 200; ++i) {
      uint32_t cree = 0;
      p.ponderations->Creer(++valeur, cree);
      tableau->Ajouter(cree);
    }
    state.ResumeTiming();
    if (p.ponderations->SupprimerTableau(tableau.get(), OOT_AnnulerSiErreur)) state.SkipWithError("refused");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_SupprimerTableauPonderations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
