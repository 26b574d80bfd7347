// The connection of a base to the services of the timetable server: an
// invoker that carries the client's network identification, the server's
// proxy table read into the base's server list, and send flag 1 on every
// later call. Main thread only.
#pragma once

#include <cstdint>

#include "net/proxies/proxy_service.h"

namespace tq {

class TInterlocuteur;
class TNetBase;
class TProxyAutoServiceInvocable;

// The connection interface: only the server declares it; its proxy comes
// from the server's table.
inline constexpr TGUID kGuidServiceSession = TGUID::Lire("{988F0D37-21DE-4D17-BADE-3E2A30EE991B}");

// The base's server list is replaced only once both calls succeeded and the
// table was read whole; a failure raises and leaves the old list.
void ConnecterServicesServeur(TNetBase* base, uint32_t typeDeClient);
// The invoker of the identification that the server's IServiceSession
// gives, asked through the default identification.
Ref<IInvocateurService> OuvrirInvocateurServeur(TInterlocuteur* interlocuteur, uint32_t typeDeClient);
// The server's table for the invoker's client type, each proxy given the
// invoker and added to liste (a GUID already there keeps its proxy).
void ChargerProxiesServeur(TListeProxiesServicesInvocables* liste, const Ref<IInvocateurService>& invocateur);
// The table alone; the caller owns the proxies (each given the invoker).
TypeTableauProxies LireTableauProxiesServeur(const Ref<IInvocateurService>& invocateur);
// "Service non recensé %s" when the server did not offer it.
TProxyAutoServiceInvocable* GetServiceSession(TListeProxiesServicesInvocables* liste);
// The 16-byte identification from the session's method 3, whose out values
// (a result aside) must be two of 8 bytes: Int64, Real or Raw of 8.
TGUID DemanderIdentification(TProxyAutoServiceInvocable* session);

}  // namespace tq
