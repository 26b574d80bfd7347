// The getters of the business services: the interface registered under a
// GUID in a proxy list (the local implementation or the server's proxy).
// Each declaration that asks for them gets its named getters
// (GetService<X>DeListe, GetService<X>DeBase, GetService<X>) over these.
// Main thread only.
#pragma once

#include <cstdint>

#include "base/core/exception.h"
#include "net/proxies/proxy_service.h"

namespace tq {

// The current list of the application's base of that index (local or the
// server's, as the base chooses); with listeServeur the server's list
// itself. Raises when there is no such base (no application).
TListeProxiesServicesInvocables* ListeProxiesDeBase(int32_t index, bool listeServeur = false);
// The index GetBaseCourante reads.
int32_t IndexBaseServices();
// EIntfCastError "Interface non supportée %s" with the GUID.
[[noreturn]] void InterfaceServiceNonSupportee(const TGUID& guid);

// "Service non recensé %s" (the list's) when nothing is registered; a
// registered object without the interface raises EIntfCastError; a nil
// interface gives nil.
template <class I>
Ref<I> ServiceDeListe(TListeProxiesServicesInvocables* liste) {
  Ref<IInterface> i = liste->ChercherInterfaceService(I::IID);
  if (!i) return nullptr;
  Ref<I> service = Interroger<I>(i);
  if (!service) InterfaceServiceNonSupportee(I::IID);
  return service;
}

}  // namespace tq
