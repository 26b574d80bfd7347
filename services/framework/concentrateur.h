// The forwarder of an automatic proxy: an object that implements a service
// interface (the build generates one class per declaration), turns each call
// into the method's slot index and a TTrameAppel of its C++ values, and hands
// both to its proxy. It is attached to its proxy as its container, so that
// references and queries on the generated interface are the proxy's. No
// machine code and no memory frame: the generated methods call the proxy.
//
// The registry of the declarations maps a GUID to its type information,
// forwarder and executing dispatch (filled at start-up by the generated
// units).
#pragma once

#include <cstdint>

#include "base/core/objet_interfacable.h"
#include "services/framework/info_type.h"

namespace tq {

class TProxyAutoServiceInvocable;

class TConcentrateurServiceInvocable : public TObjetInterfacable {
 public:
  TQ_CLASSE(TConcentrateurServiceInvocable, TObjetInterfacable)
  // Freed by its proxy, never by a reference.
  explicit TConcentrateurServiceInvocable(TProxyAutoServiceInvocable* proxy)
      : TObjetInterfacable(nullptr, false), proxy_(proxy) {}

  TProxyAutoServiceInvocable* Proxy() const { return proxy_; }
  // The interface the forwarder implements for iid, uncounted; false for
  // another GUID.
  bool ChercherInterfaceGeneree(const TGUID& iid, void** out) { return ChercherInterface(iid, out); }

 protected:
  // The calling side of one call (TProxyAutoServiceInvocable::Invoquer).
  void Invoquer(int32_t index, TTrameAppel& trame);

 private:
  TProxyAutoServiceInvocable* proxy_;
};

// The address of an argument of a generated forwarder's method: the proxy
// writes only into the out and by-reference ones, which the declarations
// pass as non-const references.
template <class T>
void* AdresseArgument(const T& valeur) {
  return const_cast<T*>(&valeur);
}

// Declares info under its GUID (the first declaration of a GUID stays).
void EnregistrerInterfaceService(const TInfoInterfaceService& info);
// None for a GUID without declaration in this program.
const TInfoInterfaceService* InfoInterfaceDeGuid(const TGUID& guid);

// "L'indice de méthode %d est invalide": an index that a proxy or a
// dispatch does not serve.
[[noreturn]] void RefuserIndiceMethode(int32_t index);
// An implementation that does not offer the interface it is declared for.
[[noreturn]] void RefuserImplementation(const char* interface);

}  // namespace tq
