// Service proxies: an object that stands for one business service (an
// interface with a GUID) and hands every call of it, its parameters already
// serialised, to an invoker that runs the service here or sends the call to
// the server. The remote service framework derives the generated proxies
// and the invokers; this file gives their base, the invoker interface, and
// the list that keeps the proxies of one base by service GUID.
//
// A base keeps two lists: the local implementations and the proxies that
// the server announced. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "base/serialisation/objet_serialisable.h"
#include "net/objets/objet_reseau.h"

namespace tq {

class TStream;

struct IInvocateurService : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}");
  // Runs method methode of service guid with the call flags options;
  // parametres holds the marshalled call and, on return, the marshalled
  // answer positioned at 0. Raises the failure the answer carries.
  virtual void Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) = 0;
  // The client type (a bit set) this invoker announces.
  virtual uint32_t GetTypeDeClient() = 0;
  virtual uint32_t GetIndicateursEnvoi() = 0;
  virtual void SetIndicateursEnvoi(uint32_t indicateurs) = 0;
};

class TProxyServiceInvocable : public TObjetSerialisable, public virtual IDescriptible {
 public:
  TQ_CLASSE_SERIALISABLE(TProxyServiceInvocable, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IDescriptible)

  // Offered to every kind of client.
  explicit TProxyServiceInvocable(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetSerialisable(temporaire, conteneur, libererAZero) {}

  const TGUID& GuidService() const { return guidService_; }
  void SetGuidService(const TGUID& g) { guidService_ = g; }
  // The service interface the proxy presents once set up (cached).
  const Ref<IInterface>& InterfaceService() const { return interfaceService_; }
  void SetInterfaceService(Ref<IInterface> i) { interfaceService_ = std::move(i); }
  // The service object, for a proxy declared by a service of this process.
  const Ref<IInterface>& ImplementationLocale() const { return implementationLocale_; }
  void SetImplementationLocale(Ref<IInterface> i) { implementationLocale_ = std::move(i); }
  uint32_t TypesClients() const { return typesClients_; }
  void SetTypesClients(uint32_t masque) { typesClients_ = masque; }
  const Ref<IInvocateurService>& Invocateur() const { return invocateur_; }
  void SetInvocateur(Ref<IInvocateurService> i) { invocateur_ = std::move(i); }

  // The inherited state, then the service GUID (16 bytes). The mask, the
  // interfaces and the invoker do not travel.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  // Blocks "Classe" (the class name) and "Service" (the GUID).
  void Decrire(IFormatter* formatter, TClasseFormat format) override;

  // Hands the call to the invoker (Exception when the proxy has none).
  void EnvoyerInvocation(int32_t methode, TStream& parametres, uint32_t options);
  // Executes one call on the local implementation; the answer is left in
  // parametres.
  virtual void ExecuterInvocation(int32_t methode, TStream& parametres) = 0;

 private:
  TGUID guidService_{};
  Ref<IInterface> interfaceService_;
  Ref<IInterface> implementationLocale_;
  uint32_t typesClients_ = 0xFFFFFFFFu;
  Ref<IInvocateurService> invocateur_;
};

using TypeTableauProxies = std::vector<TProxyServiceInvocable*>;

class TTableProxies;

// The proxies of one base, one per service GUID, in GUID order; the list
// owns them (a proxy still referenced elsewhere is freed by its last
// reference). It is a network object: the server names it by its identifier.
class TListeProxiesServicesInvocables : public TObjetReseau {
 public:
  TQ_CLASSE_SERIALISABLE(TListeProxiesServicesInvocables, TObjetReseau)
  explicit TListeProxiesServicesInvocables(bool temporaire = false, IInterface* conteneur = nullptr,
                                           bool libererAZero = true);
  ~TListeProxiesServicesInvocables() override;

  // Stores proxy under its GUID when none is stored for it yet (the list
  // owns it from then on: it leaves its collector) and answers true;
  // otherwise nothing changes and the caller keeps it.
  bool AjouterProxy(TProxyServiceInvocable* proxy);
  // Frees the proxy of that GUID (a test's stand-in then takes its place);
  // false when none.
  bool SupprimerProxy(const TGUID& guid);
  // Raises Exception "Service non recensé {GUID}" when none.
  TProxyServiceInvocable* ChercherProxy(const TGUID& guid);
  // The proxy's cached interface, else its local implementation, else the
  // proxy itself. Raises as ChercherProxy.
  Ref<IInterface> ChercherInterfaceService(const TGUID& guid);
  // The proxies whose mask shares a bit with typeClient, in GUID order.
  TypeTableauProxies TableauProxies(uint32_t typeClient);
  int32_t Nombre() const;
  // Frees every proxy.
  void Vider();

 private:
  TTableProxies* table_;
};

}  // namespace tq
