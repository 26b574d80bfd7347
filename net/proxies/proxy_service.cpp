/*
 * Keeps service proxies in a table keyed by service GUID and passes a call made through a proxy to
 * the invoker attached to it. AjouterProxy files a proxy under the GUID it holds at that moment,
 * so the GUID must be set first, and an invoker must be set before EnvoyerInvocation. Lookups go
 * through ChercherProxy, which throws when the GUID has no entry. The table owns its entries and
 * gives them up by releasing them, so the pointers handed out stay the list's property.
 */
#include "net/proxies/proxy_service.h"

#include "base/containers/associations.h"
#include "base/core/format.h"

namespace tq {

TQ_RESSOURCE(ProxyServiceInvocable, RS_ProxyIntrouvable_S, "Service non recensé %s");
TQ_RESSOURCE(ProxyServiceInvocable, RS_SansInvocateur, "Le service %s n'a pas d'invocateur.");

// ----------------------------------------------------- TProxyServiceInvocable

void TProxyServiceInvocable::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireGuid(guidService_);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  // The GUID is read into a local and reaches the member after the read has been checked. The
  // order, inherited state then GUID, must match Serialiser.
  TGUID g;
  VerifierLecture(formatter->LireGuid(g));
  guidService_ = g;
}

void TProxyServiceInvocable::Decrire(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireDebutBloc("Classe");
  formatter->EcrireChaine(ClassName());
  formatter->EcrireFinBloc();
  formatter->EcrireDebutBloc("Service");
  formatter->EcrireGuid(guidService_);
  formatter->EcrireFinBloc();
}

void TProxyServiceInvocable::EnvoyerInvocation(int32_t methode, TStream& parametres, uint32_t options) {
  if (!invocateur_)
    throw Exception(Formater(ChargerRessource(ProxyServiceInvocable_RS_SansInvocateur), {guidService_.VersChaine()}));
  invocateur_->Invoquer(guidService_, methode, options, parametres);
}

// --------------------------------------------- TListeProxiesServicesInvocables

// Proxies are interfaced objects that callers may still reference: the
// table releases them instead of deleting them.
class TTableProxies : public TAssociationGuidObjet {
 public:
  TTableProxies() : TAssociationGuidObjet(true, true) {}
  // The emptying has to happen here: once the base destructor runs, virtual calls no longer reach
  // this class's LibererValeur.
  ~TTableProxies() override { Vider(); }

 protected:
  void LibererValeur(TObject*& valeur) override {
    // The slot is set to null before the release, so nothing that runs during Liberer finds the
    // old pointer in it. A null value fails the cast and is skipped.
    if (auto* o = dynamic_cast<TObjetInterfacable*>(std::exchange(valeur, nullptr))) o->Liberer();
  }
};

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables(bool temporaire, IInterface* conteneur,
                                                                 bool libererAZero)
    : TObjetReseau(temporaire, conteneur, libererAZero), table_(new TTableProxies) {}

TListeProxiesServicesInvocables::~TListeProxiesServicesInvocables() { delete table_; }

bool TListeProxiesServicesInvocables::AjouterProxy(TProxyServiceInvocable* proxy) {
  // The refusal comes before the flags are touched, so a rejected proxy goes back to its caller
  // unchanged.
  if (!proxy || table_->ExisteClef(proxy->GuidService())) return false;
  proxy->SetTemporaire(false);
  // Whatever references callers take, the list frees it.
  proxy->SetLibererAZero(false);
  table_->Associer(proxy->GuidService(), proxy);
  return true;
}

bool TListeProxiesServicesInvocables::SupprimerProxy(const TGUID& guid) { return table_->SupprimerClef(guid) > 0; }

TProxyServiceInvocable* TListeProxiesServicesInvocables::ChercherProxy(const TGUID& guid) {
  // The cast holds because AjouterProxy is the one place that fills the table, and it refuses
  // null; a null here therefore means an unknown GUID.
  auto* proxy = static_cast<TProxyServiceInvocable*>(table_->Valeur(guid));
  if (!proxy)
    throw Exception(Formater(ChargerRessource(ProxyServiceInvocable_RS_ProxyIntrouvable_S), {guid.VersChaine()}));
  return proxy;
}

Ref<IInterface> TListeProxiesServicesInvocables::ChercherInterfaceService(const TGUID& guid) {
  TProxyServiceInvocable* proxy = ChercherProxy(guid);
  if (proxy->InterfaceService()) return proxy->InterfaceService();
  if (proxy->ImplementationLocale()) return proxy->ImplementationLocale();
  return Ref<IInterface>(static_cast<IObjetSerialisable*>(proxy));
}

TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t typeClient) {
  TypeTableauProxies tableau;
  tableau.reserve(static_cast<size_t>(table_->NombreCouples()));
  TGUID g;
  TObject* o = nullptr;
  for (bool encore = table_->PremierCouple(g, o); encore; encore = table_->CoupleSuivant(g, o)) {
    auto* proxy = static_cast<TProxyServiceInvocable*>(o);
    // One common bit is enough: mask 5 matches client type 4 (5 & 4 = 4) but not 2 (5 & 2 = 0).
    // The default mask matches every non-zero type, and type 0 matches no proxy.
    if (proxy->TypesClients() & typeClient) tableau.push_back(proxy);
  }
  return tableau;
}

int32_t TListeProxiesServicesInvocables::Nombre() const { return table_->NombreCouples(); }

void TListeProxiesServicesInvocables::Vider() { table_->Vider(); }

}  // namespace tq
