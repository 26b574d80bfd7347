// The road of a change, measured against the stand-in run as a program on a
// generated planning: a calendar renamed through the planning's service,
// each call with its "MA" applied to base 0 before the answer (p50, p99);
// the connection of base 0 to the services; n calendars deleted by one
// SupprimerTableau.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/base_hebergee_mesure.h"
#include "bench/substitut_mesure.h"
#include "model/entities/calendrier.h"
#include "services/interfaces/service_calendrier.h"

namespace tq {
namespace {

// The stand-in on a generated planning of 200 courses, base 0 read from it;
// the calendars' service.
class TBancInvocation {
 public:
  TBancInvocation()
      : daemon_(TQ_PROGRAMME_SUBSTITUT, "invocation_bench", [](const std::string& dossier) {
          std::ofstream(dossier + "/config.xml") << essai::ConfigurationSubstitutHeberge();
          const std::string donnees = dossier + "/donnees";
          std::filesystem::create_directory(donnees);
          TProcessusEssai generateur;
          if (!generateur.Lancer({TQ_PROGRAMME_GENERATEUR, "--cours", "200", "--graine", "7",
                                  donnees + "/planning.tvq"}) ||
              generateur.Attendre() != 0)
            std::abort();
        }),
        base_(daemon_.Donnees()),
        Base(base_.Base) {
    GetServiceCalendrier(Calendriers);
    if (!Calendriers) std::abort();
  }
  ~TBancInvocation() { Calendriers = nullptr; }

  // A calendar made through the service (its number in base 0).
  uint32_t Creer(const std::string& libelle) {
    uint32_t numero = 0;
    Ref<IResultat> r = Calendriers->Creer(libelle, 0, numero);
    if ((r && r->EstErreur()) || numero == 0) std::abort();
    return numero;
  }
  size_t Executions() const { return base_.Executions(); }

 private:
  mesure::TDaemonSubstitutMesure daemon_;
  mesure::TBaseHebergeeMesure base_;

 public:
  TSupNetBase* Base = nullptr;
  Ref<IServiceCalendrier> Calendriers;
};

void BM_ModifierLibelleAllerRetour(benchmark::State& state) {
  TBancInvocation banc;
  const uint32_t calendrier = banc.Creer("Mesure");
  std::vector<double> durees;
  int64_t appels = 0;
  for (auto _ : state) {
    const size_t avant = banc.Executions();
    const auto debut = std::chrono::steady_clock::now();
    Ref<IResultat> r = banc.Calendriers->ModifierLibelle(calendrier, appels % 2 ? "Mesure A" : "Mesure B");
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
    // Its "MA" came before the answer.
    if ((r && r->EstErreur()) || banc.Executions() != avant + 1) std::abort();
    ++appels;
  }
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.SetItemsProcessed(appels);
}
BENCHMARK(BM_ModifierLibelleAllerRetour)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ConnecterServicesServeur(benchmark::State& state) {
  TBancInvocation banc;
  for (auto _ : state) ConnecterServicesServeur(banc.Base, 4);
}
BENCHMARK(BM_ConnecterServicesServeur)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SupprimerTableauCalendriers(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBancInvocation banc;
  auto* calendriers = TableEntiteDe<TNetCalendrier>(banc.Base);
  int64_t suivant = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> numeros;
    // Labels are unique: never the same twice.
    for (int64_t i = 0; i < n; ++i) numeros.push_back(banc.Creer("C" + std::to_string(suivant++)));
    const uint32_t avant = calendriers->NombreArticles();
    state.ResumeTiming();
    // A calendar's deletion cascades to the curriculum personalisations:
    // refused while the planning has no such service.
    std::string refus;
    try {
      Ref<IResultat> r = banc.Calendriers->SupprimerTableau(numeros, OOT_AnnulerSiErreur);
      if (r && r->EstErreur()) refus = r->GetMessage();
    } catch (const std::exception& e) {
      refus = e.what();
    }
    // (A skipped run would leave the complexity fit without points.)
    if (!refus.empty()) {
      state.SetLabel("refused, nothing deleted: " + refus);
    } else if (calendriers->NombreArticles() != avant - n) {
      std::abort();
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SupprimerTableauCalendriers)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
