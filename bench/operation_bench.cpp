// The business operations on the current base through its own proxies:
// 10^4 calendars renamed through the array form (aim: 100,000 a second or
// more), 1,000 random availability rectangles added to or removed from one
// class (aim: under 20 ms), and the array deletion of n civilities, n = 10 to
// 10^4 (linear).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include <random>

#include "model/entities/calendrier.h"
#include "model/entities/disponibilites.h"
#include "model/entities/ressource.h"
#include "net/proxies/proxy_service.h"
#include "replica/parameters/grille.h"
#include "services/business/service_donnee.h"
#include "services/client/acces_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"

namespace tq {
namespace {

// The application whose current base the services change, kept for the
// program's life.
mesure::TApplicationModeleEnCours& ApplicationOperationsMesure() {
  static auto* application = new mesure::TApplicationModeleEnCours;
  return *application;
}

// A civility name of at most 5 characters, distinct for each i below 36^5.
std::string NomCiviliteMesure(uint32_t i) {
  std::string nom;
  do {
    nom += "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
    i /= 36;
  } while (i);
  return nom;
}

void BM_RenommerCalendriersTableau(benchmark::State& state) {
  auto& application = ApplicationOperationsMesure();
  auto service = ServiceDeListe<IServiceCalendrier>(application.base->ProxiesLocaux());
  const int64_t n = state.range(0);
  // Each run makes calendars of its own: labels are unique in the base.
  static int passage = 0;
  const std::string run = "P" + std::to_string(++passage) + " ";
  std::vector<uint32_t> calendriers(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    service->Creer(run + "Calendrier " + std::to_string(i), 0, calendriers[static_cast<size_t>(i)]);
  TNetCalendrier* table = TableEntiteDe<TNetCalendrier>(application.base);
  int tour = 0;
  for (auto _ : state) {
    const std::string prefixe = run + (++tour % 2 ? "Renommé " : "Calendrier ");
    size_t i = 0;
    Ref<IResultat> r = ExecuterTableau(table, calendriers, OOT_AnnulerSiErreur, [&](uint32_t a, uint32_t&) {
      return service->ModifierLibelle(a, prefixe + std::to_string(i++));
    });
    benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_RenommerCalendriersTableau)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RectanglesDisponibilites(benchmark::State& state) {
  auto& application = ApplicationOperationsMesure();
  // The service's list, kept with the application.
  static auto* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
  auto* service = Nouveau<TServiceDonnee>(liste, application.base);
  Ref<IInterface> garde(static_cast<IInterface*>(static_cast<IAvecConteneur*>(service)));
  static int passage = 0;
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, static_cast<uint8_t>(TypeGenreRessource::Classe), 0);
  const std::string code = "D" + std::to_string(++passage);
  r.Code = Type_ChaineCourte16::DepuisTexte(code);
  r.Nom = Type_ChaineCourte30::DepuisTexte(code);
  uint32_t classe = 0;
  Ref<IResultat>(TableEntiteDe<TNetRessource>(application.base)->CreerArticle(&r, classe));
  const uint32_t places = static_cast<uint32_t>(NombrePlacesParSemaine());
  std::mt19937 alea(1000);
  for (auto _ : state) {
    Ref<IResultat> resultat;
    for (int i = 0; i < 1000; ++i) {
      uint32_t f = alea() % places, l = alea() % places;
      if (f > l) std::swap(f, l);
      TypeDomaine w{};
      const int a = 1 + static_cast<int>(alea() % 40);
      for (int s = a; s < a + 12; ++s) w.Bits |= uint64_t{1} << s;
      const uint8_t genre = static_cast<uint8_t>(alea() % 2);
      if (alea() % 3)
        service->AjouterDisponibilite(kDisponibilitesRessource, classe, resultat, genre, w, l, f);
      else
        service->EnleverDisponibilite(kDisponibilitesRessource, classe, resultat, genre, w, l, f);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_RectanglesDisponibilites)->Unit(benchmark::kMillisecond);

void BM_SupprimerTableauCivilites(benchmark::State& state) {
  auto& application = ApplicationOperationsMesure();
  auto service = ServiceDeListe<IServiceCivilite>(application.base->ProxiesLocaux());
  const int64_t n = state.range(0);
  std::vector<uint32_t> civilites(static_cast<size_t>(n));
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < n; ++i)
      service->Creer(NomCiviliteMesure(static_cast<uint32_t>(i + 100)), civilites[static_cast<size_t>(i)]);
    state.ResumeTiming();
    Ref<IResultat> r = service->SupprimerTableau(civilites, OOT_ContinuerSiErreurRetourSucces);
    benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SupprimerTableauCivilites)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
