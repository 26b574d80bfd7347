// The client routines through a scripted server on the current base's list
// of server proxies: the framework's cost per routine (1,000 changes of a
// student's e-mail; aim: under 10 us each), and the deletion of n students,
// n = 10 to 10^5 (linear).
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "services/client/routines_eleves.h"
#include "services/interfaces/service_eleve.h"
#include "services/tests/serveur_script_essai.h"

namespace tq {
namespace {

// The application and its script, kept from run to run.
struct TRoutinesMesure {
  TRoutinesMesure() : serveur(Nouveau<essai::TServeurScript>(application.base->ProxiesServeur())) {
    serveur->Servir<IServiceEleve>();
    serveur->decrire = false;
  }
  mesure::TApplicationModeleEnCours application;
  Ref<essai::TServeurScript> serveur;
};

essai::TServeurScript& ServeurRoutinesMesure() { return *mesure::FixtureGardee<TRoutinesMesure>().serveur; }

void BM_ModifierEmailEleveParService(benchmark::State& state) {
  ServeurRoutinesMesure();
  const TChaineCourte<60> email = TChaineCourte<60>::DepuisTexte("prenom.nom@etablissement.fr");
  bool tous = true;
  for (auto _ : state)
    for (uint32_t eleve = 1; eleve <= 1000; ++eleve) tous = ModifierEmailEleveParService(eleve, email) && tous;
  if (!tous) state.SkipWithError("a routine failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_ModifierEmailEleveParService);

void BM_SupprimerTableauEleveParService(benchmark::State& state) {
  ServeurRoutinesMesure();
  std::vector<uint32_t> eleves(static_cast<size_t>(state.range(0)));
  std::iota(eleves.begin(), eleves.end(), 1u);
  bool tous = true;
  for (auto _ : state) tous = SupprimerTableauEleveParService(eleves) && tous;
  if (!tous) state.SkipWithError("the routine failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SupprimerTableauEleveParService)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
