// One call of a service through its automatic proxy and a loopback invoker
// (marshalled, executed on the service's own proxy, unmarshalled): with
// three scalar parameters (aim: under 3 µs), and with a dynamic array of n
// Cardinals, n = 10 to 10^5 (linear).
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "base/flux/flux.h"
#include "bench/service_mesure.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_base.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

// Times calls that go from a client proxy through a loopback invoker to a service held in a list.
// TAppelsMesure builds that chain once per benchmark, outside the timed loop, and both benchmarks
// call through its service reference. The service and the client each declare IServiceMesure on an
// automatic proxy and use the same IID, so a change of interface must reach both ends.
class TServiceMesure : public TServiceInvocable, public virtual IServiceMesure {
 public:
  TQ_INTERFACES(TServiceInvocable, IServiceMesure)
  using TServiceInvocable::TServiceInvocable;
  double Calculer(uint32_t A, int32_t B, double C) override { return A + B * C; }
  uint32_t Sommer(const std::vector<uint32_t>& ATableau) override {
    // The 0u start keeps the sum in 32 unsigned bits, so it wraps modulo 2^32: the values 0 to
    // 99999 add up to 4999950000 and give 704982704.
    return std::accumulate(ATableau.begin(), ATableau.end(), 0u);
  }

 protected:
  void DeclarerProxies() override {
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceMesure>());
    DeclarerProxy(IServiceMesure::IID, p);
  }
};

struct TAppelsMesure {
  TListeProxiesServicesInvocables* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
  TProxyAutoServiceInvocable* client = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  Ref<IServiceMesure> service;
  TAppelsMesure() {
    // No pointer to the service is kept here; the list passed to it is the only handle, and the
    // invoker below gets that same list.
    Nouveau<TServiceMesure>(liste);
    client->DeclarerInterface(InfoInterface<IServiceMesure>());
    client->SetGuidService(IServiceMesure::IID);
    client->CreerConcentrateur();
    client->SetInvocateur(Ref<IInvocateurService>(Nouveau<essai::TInvocateurBoucle>(liste)));
    service = Interroger<IServiceMesure>(static_cast<IObjetSerialisable*>(client));
  }
  ~TAppelsMesure() {
    // Cleared by hand because a member is destroyed only after the destructor's body, when the
    // client it was obtained from has already been released.
    service = nullptr;
    client->Liberer();
    liste->Liberer();
  }
};

void BM_AppelTroisScalaires(benchmark::State& state) {
  TAppelsMesure a;
  double total = 0;
  for (auto _ : state) total += a.service->Calculer(1, 2, 0.5);
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_AppelTroisScalaires);

void BM_AppelTableauCardinaux(benchmark::State& state) {
  TAppelsMesure a;
  std::vector<uint32_t> tableau(static_cast<size_t>(state.range(0)));
  std::iota(tableau.begin(), tableau.end(), 0u);
  uint32_t total = 0;
  for (auto _ : state) total += a.service->Sommer(tableau);
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppelTableauCardinaux)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
