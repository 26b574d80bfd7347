/*
 * Answers form entries with a null result and declares a proxy described from IServiceFilaro.
 */
#include "services/framework/service_filaro.h"

#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"

namespace tq {

Ref<IResultat> TServiceFilaro::TraiterSaisiesNet(const std::u16string&, TDictionnaireFlux*) { return nullptr; }

void TServiceFilaro::DeclarerProxies() {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceFilaro>());
  DeclarerProxy(IServiceFilaro::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceFilaro);

namespace {
// The variable exists for its initialiser, which registers the service's factory during static
// initialisation, before any explicit call.
const bool gFilaroRecense = RecenserService(50, &FabriquerService<TServiceFilaro>);
}  // namespace

}  // namespace tq
