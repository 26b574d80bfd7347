// The server's proxy table read by a client (ChargerProxiesServeur through a
// loopback invoker: the table call, its n proxies of two methods written and
// read back with their descriptions), n = 8 to 512 (linear; aim under 10 ms
// for a table of every service), and the local services of one base made
// (aim under 2 ms).
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "bench/service_mesure.h"
#include "model/base/crochets_modele.h"
#include "services/framework/connexion_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

// A server list: its management service and n proxies under their own GUIDs.
struct TServeurMesure {
  TListeProxiesServicesInvocables* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
  Ref<IInvocateurService> invocateur{Nouveau<essai::TInvocateurBoucle>(liste)};
  explicit TServeurMesure(int64_t n) {
    CreerTousServices(nullptr, liste, 0);
    for (int64_t i = 0; i < n; ++i) {
      auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
      p->DeclarerInterface(InfoInterface<IServiceMesure>());
      TGUID g = IServiceMesure::IID;
      g.D1 = static_cast<uint32_t>(i + 1);
      p->SetGuidService(g);
      liste->AjouterProxy(p);
    }
  }
  ~TServeurMesure() {
    invocateur = nullptr;
    liste->Liberer();
  }
};

void BM_ChargerProxiesServeur(benchmark::State& state) {
  TServeurMesure serveur(state.range(0));
  for (auto _ : state) {
    TListeProxiesServicesInvocables* client = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
    ChargerProxiesServeur(client, serveur.invocateur);
    benchmark::DoNotOptimize(client->Nombre());
    client->Liberer();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChargerProxiesServeur)->RangeMultiplier(4)->Range(8, 512)->Complexity(benchmark::oN);

void BM_CreerServices(benchmark::State& state) {
  for (auto _ : state) {
    TListeProxiesServicesInvocables* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
    CreerTousServices(nullptr, liste, kServicesSansGestionProxies);
    benchmark::DoNotOptimize(liste->Nombre());
    liste->Liberer();
  }
}
BENCHMARK(BM_CreerServices);

}  // namespace
}  // namespace tq
