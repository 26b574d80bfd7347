/*
 * Filters the service's own proxy list by client type and declares the service's proxy with its
 * mask.
 */
#include "services/framework/service_gestion_proxies.h"

#include "services/framework/proxy_auto.h"

namespace tq {

TypeTableauProxies TServiceGestionProxies::TableauProxies(uint32_t ATypeDeClient) {
  // A service built without a list answers with an empty array.
  return ListeProxies() ? ListeProxies()->TableauProxies(ATypeDeClient) : TypeTableauProxies{};
}

void TServiceGestionProxies::DeclarerProxies() {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceGestionProxies>());
  proxy->SetTypesClients(kMasqueGestionProxies);
  DeclarerProxy(IServiceGestionProxies::IID, proxy);
}

}  // namespace tq
