// The business operations on the current base through its own proxies:
// 10^4 calendars renamed through the array form (aim: 100,000 a second or
// more), and the array deletion of n civilities, n = 10 to 10^4 (linear).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/calendrier.h"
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
