// The proxy-management service: what a server announces of its proxy list
// to a client, filtered by the client's type. It works on no base.
#pragma once

#include <cstdint>

#include "net/proxies/proxy_service.h"
#include "services/framework/services_base.h"
#include "services/interfaces/service_gestion_proxies.h"

namespace tq {

// Offered to the clients of type 1 only.
inline constexpr uint32_t kMasqueGestionProxies = 1;

class TServiceGestionProxies : public TServiceInvocable, public virtual IServiceGestionProxies {
 public:
  TQ_CLASSE(TServiceGestionProxies, TServiceInvocable)
  TQ_INTERFACES(TServiceInvocable, IServiceGestionProxies)
  using TServiceInvocable::TServiceInvocable;

  // The proxies of the service's own list whose mask shares a bit with
  // ATypeDeClient, in the list's GUID order.
  TypeTableauProxies TableauProxies(uint32_t ATypeDeClient) override;

 protected:
  // A proxy described from IServiceGestionProxies, of mask 1.
  void DeclarerProxies() override;
};

}  // namespace tq
