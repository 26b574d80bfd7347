/*
 * Gives a data client the identification of its planning's services. The call asks the callback
 * handed over at construction for a 16-byte identification, then returns it as two 64-bit halves.
 * The proxy declared at the end is what makes the interface callable.
 */
#include "tools/serveur_substitut/session_substitut.h"

#include <cstring>

#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "services/framework/proxy_auto.h"

namespace tq {

TQ_RESSOURCE(SessionSubstitut, RS_SansPlanning, "aucun planning hébergé pour cette connexion");

TQ_DECLARER_CLASSE(TServiceSessionSubstitut);

Ref<IResultat> TServiceSessionSubstitut::OuvrirSession(int64_t& AIdentificationDebut, int64_t& AIdentificationFin) {
  TGUID identification{};
  // An empty callback and one that answers false end in the same error, so the copies below only
  // run on an identification that was filled in.
  if (!identification_ || !identification_(identification))
    Ref<IResultat>(TErreur::Create(ChargerRessource(SessionSubstitut_RS_SansPlanning)))->Declencher();
  static_assert(sizeof identification == 16);
  // Bytes 0 to 7 go to the first half and 8 to 15 to the second, as they lie in memory; the caller
  // has to join them in that order.
  std::memcpy(&AIdentificationDebut, &identification, 8);
  std::memcpy(&AIdentificationFin, reinterpret_cast<const uint8_t*>(&identification) + 8, 8);
  return nullptr;
}

void TServiceSessionSubstitut::DeclarerProxies() {
  auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  p->DeclarerInterface(InfoInterface<IServiceSession>());
  DeclarerProxy(IServiceSession::IID, p);
}

}  // namespace tq
