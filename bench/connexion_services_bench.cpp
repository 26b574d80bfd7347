// The server's proxy table read by a client (ChargerProxiesServeur through a
// loopback invoker: the table call, its n proxies of two methods written and
// read back with their descriptions), n = 8 to 512 (linear); base 0
// connected (ConnecterServicesServeur through the fake connection: the
// default identification's table, the session, then a table of every
// declared interface, repeated under other GUIDs up to n = 51 to 816; aim
// under 10 ms for every interface once), and the local services of one base
// made (aim under 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "bench/service_mesure.h"
#include "model/base/crochets_modele.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "services/framework/connexion_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/tests/communiquant_boucle_essai.h"
#include "services/tests/interfaces_declarees_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/serveur_services_essai.h"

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

// The server of base 0's connection: the default identification reaches
// the first list, whose session gives the second's; the second offers n
// proxies, every declared interface first.
struct TConnexionMesure {
  mesure::TApplicationModeleEnCours application;
  essai::TCommuniquantBoucle communiquant;
  std::unique_ptr<TInterlocuteurServeur> interlocuteur{Nouveau<TInterlocuteurServeur>(&communiquant, 0)};
  essai::TListeServeur accueil;
  essai::TListeServeur connexion{false};
  explicit TConnexionMesure(int64_t n) {
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteur.get());
    accueil.session->identification = connexion.identification;
    communiquant.avantExecution = [this](TOrdreReseau& o) {
      auto* i = dynamic_cast<TOrdreInvocationService*>(&o);
      if (i && i->Identification() == kIdentificationServicesParDefaut) i->SetIdentification(accueil.identification);
    };
    const auto& toutes = essai::InterfacesDeclarees();
    for (int64_t k = 0; k < n; ++k) {
      const TInfoInterfaceService& info = *toutes[static_cast<size_t>(k) % toutes.size()];
      TGUID g = info.Guid;
      g.D1 ^= static_cast<uint32_t>(k / static_cast<int64_t>(toutes.size()));
      auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
      p->DeclarerInterface(info);
      p->SetGuidService(g);
      if (!connexion.liste->AjouterProxy(p)) p->Liberer();
    }
  }
  ~TConnexionMesure() { TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr); }
};

void BM_ConnecterServicesServeur(benchmark::State& state) {
  TConnexionMesure connexion(state.range(0));
  for (auto _ : state) {
    ConnecterServicesServeur(connexion.application.base, 4);
    benchmark::DoNotOptimize(connexion.application.base->ProxiesServeur()->Nombre());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConnecterServicesServeur)->Arg(51)->Arg(204)->Arg(816)->Complexity(benchmark::oN);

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
