// An invoker that runs each call on the proxies of a list of this process,
// through a copy of the request's bytes, for the tests and benchmarks of
// proxies. Test support only.
#pragma once

#include <string>

#include "base/flux/flux.h"
#include "base/tests/banc_formatter.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"

namespace tq::essai {

// The marshalled call run on proxy's local implementation, its answer put
// back into parametres at position 0; the request's bytes into octets.
inline void ExecuterEnBoucle(TProxyServiceInvocable* proxy, int32_t methode, TStream& parametres,
                             std::string* octets = nullptr) {
  TMemoryStream requete;
  requete.CopyFrom(parametres, 0);
  requete.SetPosition(0);
  if (octets) *octets = std::string(requete.Contenu());
  proxy->ExecuterInvocation(methode, requete);
  parametres.SetSize(0);
  parametres.CopyFrom(requete, 0);
  parametres.SetPosition(0);
}

class TInvocateurBoucle : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
  explicit TInvocateurBoucle(TListeProxiesServicesInvocables* serveur) : TObjetInterfacable(nullptr, true), serveur_(serveur) {}
  void Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) override {
    indicateurs = options;
    ExecuterEnBoucle(serveur_->ChercherProxy(guid), methode, parametres, &octetsRequete);
  }
  uint32_t GetTypeDeClient() override { return 4; }
  uint32_t GetIndicateursEnvoi() override { return 0; }
  void SetIndicateursEnvoi(uint32_t) override {}
  std::string octetsRequete;
  uint32_t indicateurs = 0;

 private:
  TListeProxiesServicesInvocables* serveur_;
};

// A caller's proxy of interface I whose calls run through the loopback on
// serveur's service, its article numbers carried as IDENTs.
template <class I>
struct TClientBoucle {
  explicit TClientBoucle(TListeProxiesServicesInvocables* serveur)
      : proxy(static_cast<TProxyAutoServiceInvocable*>(NouveauProxyArticles(InfoInterface<I>()))) {
    proxy->SetGuidService(I::IID);
    proxy->CreerConcentrateur();
    proxy->SetInvocateur(Ref<IInvocateurService>(Nouveau<TInvocateurBoucle>(serveur)));
    service = Interroger<I>(static_cast<IObjetSerialisable*>(proxy.get()));
  }
  Possede<TProxyAutoServiceInvocable> proxy;
  Ref<I> service;
};

}  // namespace tq::essai
