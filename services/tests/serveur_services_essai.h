// A server's side of the connection of the services: its session service,
// which gives the identification it is told, and its exported lists. Test
// and benchmark support only.
#pragma once

#include <cstring>

#include "base/tests/banc_formatter.h"
#include "services/framework/creation_services.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_base.h"
#include "services/tests/service_session_essai.h"

namespace tq::essai {

// Gives the identification of the list it is told.
class TServiceSessionEssai : public TServiceInvocable, public virtual IServiceSession {
 public:
  TQ_CLASSE(TServiceSessionEssai, TServiceInvocable)
  TQ_INTERFACES(TServiceInvocable, IServiceSession)
  using TServiceInvocable::TServiceInvocable;
  Ref<IResultat> Identifier(int64_t& AIdentification1, int64_t& AIdentification2) override {
    std::memcpy(&AIdentification1, &identification, 8);
    std::memcpy(&AIdentification2, reinterpret_cast<const uint8_t*>(&identification) + 8, 8);
    return nullptr;
  }
  TGUID identification{};

 protected:
  void DeclarerProxies() override {
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceSession>());
    DeclarerProxy(IServiceSession::IID, p);
  }
};

// A server list: the table's services (management of mask 1 and the local
// no-op service), and what the test adds; exported.
struct TListeServeur {
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  TGUID identification;
  explicit TListeServeur(bool session = true) {
    CreerTousServices(nullptr, liste.get(), 0);
    if (session) this->session = Nouveau<TServiceSessionEssai>(liste.get());
    identification = ExporterListeProxies(liste.get());
  }
  ~TListeServeur() { RetirerListeProxies(liste.get()); }
  TServiceSessionEssai* session = nullptr;
};

}  // namespace tq::essai
