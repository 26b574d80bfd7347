/*
 * Finds the proxy list in which client code looks services up, and raises the two errors of that
 * search with messages taken from resources.
 */
#include "services/client/acces_services.h"

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

TQ_RESSOURCE(AccesServices, RS_InterfaceNonSupportee_S, "Interface non supportée %s");
TQ_RESSOURCE(AccesServices, RS_BaseInexistante_D, "Base %d inexistante");

TListeProxiesServicesInvocables* ListeProxiesDeBase(int32_t index, bool listeServeur) {
  TNetBase* base = GetNetBaseApplication(index);
  // Both branches below dereference the base, so a missing one must stop here; the message carries
  // the index that was asked for.
  if (!base) throw Exception(Formater(ChargerRessource(AccesServices_RS_BaseInexistante_D), {index}));
  return listeServeur ? base->ProxiesServeur() : base->GetListeProxiesServices();
}

int32_t IndexBaseServices() { return IndexBaseCourante(); }

void InterfaceServiceNonSupportee(const TGUID& guid) {
  throw EIntfCastError(Formater(ChargerRessource(AccesServices_RS_InterfaceNonSupportee_S), {guid.VersChaine()}));
}

}  // namespace tq
