// The business operations on a generated planning of 10,000 courses (2,000
// students, 10^4 calendars more), the current base, through its own
// proxies: 10^4 calendars renamed through the array form (aim: 100,000 a
// second or more), 1,000 random availability rectangles added to or removed
// from one of its classes (aim: under 20 ms), and the array deletion of n
// civilities, n = 10 to 10^4 (linear).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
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
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kCoursOperations = 10000;
constexpr uint32_t kCalendriersOperations = 10000;

// The application whose current base holds the planning the services
// change, generated once and kept from run to run; the list of the
// availabilities' service.
struct TOperationsMesure {
  TOperationsMesure() {
    GenererPlanning(*application.base, {.NombreCours = kCoursOperations,
                                        .Graine = 2026,
                                        .NombreEleves = kCoursOperations / 5,
                                        .CalendriersEnPlus = kCalendriersOperations});
  }
  ~TOperationsMesure() { liste->Liberer(); }
  mesure::TApplicationModeleEnCours application;
  TListeProxiesServicesInvocables* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
};

mesure::TApplicationModeleEnCours& ApplicationOperationsMesure() {
  return mesure::FixtureGardee<TOperationsMesure>().application;
}

// A civility name of at most 5 characters, '~' then base 36, distinct for
// each i below 36^4 and from the planning's.
std::string NomCiviliteMesure(uint32_t i) {
  std::string nom = "~";
  do {
    nom += "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
    i /= 36;
  } while (i);
  return nom;
}

void BM_RenommerCalendriersTableau(benchmark::State& state) {
  auto& application = ApplicationOperationsMesure();
  auto service = ServiceDeListe<IServiceCalendrier>(application.base->ProxiesLocaux());
  TNetCalendrier* table = TableEntiteDe<TNetCalendrier>(application.base);
  // The calendars the generator added, "Calendrier 1"...
  std::vector<uint32_t> calendriers;
  for (uint32_t a = 1; a <= static_cast<uint32_t>(table->NombreArticles()); ++a)
    if (TypeCalendrierMemoire c; table->GetArticle(a, &c) && LibelleCalendrier(c).starts_with("Calendrier "))
      calendriers.push_back(a);
  if (calendriers.size() != kCalendriersOperations) {
    state.SkipWithError("the planning lacks its calendars");
    return;
  }
  const int64_t n = static_cast<int64_t>(calendriers.size());
  int tour = 0;
  for (auto _ : state) {
    const std::string prefixe = ++tour % 2 ? "Renommé " : "Calendrier ";
    size_t i = 0;
    Ref<IResultat> r = ExecuterTableau(table, calendriers, OOT_AnnulerSiErreur, [&](uint32_t a, uint32_t&) {
      return service->ModifierLibelle(a, prefixe + std::to_string(++i));
    });
    benchmark::DoNotOptimize(r.get());
  }
  // Back to their labels for the next run.
  if (tour % 2) {
    size_t i = 0;
    ExecuterTableau(table, calendriers, OOT_AnnulerSiErreur, [&](uint32_t a, uint32_t&) {
      return service->ModifierLibelle(a, "Calendrier " + std::to_string(++i));
    });
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_RenommerCalendriersTableau)->Unit(benchmark::kMillisecond);

void BM_RectanglesDisponibilites(benchmark::State& state) {
  auto& application = ApplicationOperationsMesure();
  TListeProxiesServicesInvocables* liste = mesure::FixtureGardee<TOperationsMesure>().liste;
  auto* service = Nouveau<TServiceDonnee>(liste, application.base);
  Ref<IInterface> garde(static_cast<IInterface*>(static_cast<IAvecConteneur*>(service)));
  // The planning's first class (after the default one).
  TNetRessource* ressources = TableEntiteDe<TNetRessource>(application.base);
  uint32_t classe = 0;
  for (uint32_t a = 1; !classe && a <= static_cast<uint32_t>(ressources->NombreArticles()); ++a)
    if (TypeRessourceMemoire r;
        ressources->GetArticle(a, &r) && r.Genre == GenreClasse && !ressources->EstArticleParDefaut(a))
      classe = a;
  if (!classe) {
    state.SkipWithError("the planning has no class");
    return;
  }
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
