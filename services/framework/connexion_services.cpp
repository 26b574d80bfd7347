/*
 * Connects a base to the server's services in two passes. The first uses a default invoker and a
 * temporary proxy list to reach the session service and obtain a 16-byte identification. The
 * second builds the real invoker from that identification, reads the proxy table again and moves
 * its proxies into the base's server list. Proxies are held by owning wrappers until a list
 * accepts them, so an exception midway frees them.
 */
#include "services/framework/connexion_services.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/text/collation.h"
#include <utility>
#include "base/valeurs/parametres.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "replica/base/net_base.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs.h"
#include "services/interfaces/service_gestion_proxies.h"

namespace tq {

TQ_RESSOURCE(ConnexionServices, RS_SansInterlocuteur, "Aucune connexion au serveur");
TQ_RESSOURCE(ConnexionServices, RS_SessionIncorrecte_S, "Service de session incorrect : %s");

namespace {

// These objects are released through Liberer, so unique_ptr needs this deleter in place of plain
// delete.
struct TLibererObjet {
  void operator()(TObjetInterfacable* o) const { o->Liberer(); }
};
template <class T>
using TObjetPossede = std::unique_ptr<T, TLibererObjet>;

// Frees the proxies of a table that no list took.
struct TTableEnCours {
  // A null entry means a list has taken that proxy; whatever is still non-null is freed by the
  // destructor.
  TypeTableauProxies table;
  ~TTableEnCours() {
    for (TProxyServiceInvocable* p : table)
      if (p) p->Liberer();
  }
};

[[noreturn]] void SessionIncorrecte(const std::string& pourquoi) {
  throw Exception(Formater(ChargerRessource(ConnexionServices_RS_SessionIncorrecte_S), {pourquoi}));
}

bool EstResultat(const TInfoParametre* p) { return TextesEgaux(p->Nom(), "Result"); }

// An out value of the session: 8 bytes as Int64, Real or Raw of 8.
bool ValeurDeHuitOctets(TSerialisateurParametre* s) {
  if (dynamic_cast<TSerialisateurParametreInt64*>(s) || dynamic_cast<TSerialisateurParametreReal*>(s)) return true;
  auto* brut = dynamic_cast<TSerialisateurParametreRaw*>(s);
  // Raw data qualifies only at exactly 8 bytes, since two such values must fill the 16-byte
  // identification.
  return brut && brut->GetTaille() == 8;
}

void OctetsIdentification(TCustomParametre* d, uint8_t* octets) {
  if (auto* i = dynamic_cast<TParametreInt64*>(d)) {
    const int64_t v = i->GetValeur();
    std::memcpy(octets, &v, 8);
  } else if (auto* r = dynamic_cast<TParametreReal*>(d)) {
    const double v = r->GetValeur();
    std::memcpy(octets, &v, 8);
  } else if (auto* b = dynamic_cast<TParametreByteDynArray*>(d); b && b->GetValeur().size() == 8) {
    // The length is checked on the value actually received, because the earlier check saw only the
    // declared parameter.
    std::memcpy(octets, b->GetValeur().data(), 8);
  } else {
    SessionIncorrecte("valeur de sortie de 8 octets attendue");
  }
}

void AjouterProxies(TListeProxiesServicesInvocables* liste, TTableEnCours& lus) {
  for (TProxyServiceInvocable*& p : lus.table) {
    // The entry is cleared only if the list accepts the proxy. A refused one stays in the table,
    // which then frees it.
    if (p && liste->AjouterProxy(p)) p = nullptr;
  }
}

}  // namespace

TypeTableauProxies LireTableauProxiesServeur(const Ref<IInvocateurService>& invocateur) {
  // This proxy is assembled by hand because it is the one that fetches the table the other proxies
  // come from.
  TObjetPossede<TProxyAutoServiceInvocable> gestion(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  gestion->DeclarerInterface(InfoInterface<IServiceGestionProxies>());
  gestion->SetGuidService(IServiceGestionProxies::IID);
  gestion->SetInvocateur(invocateur);
  gestion->CreerConcentrateur();
  TTableEnCours lus;
  {
    Ref<IServiceGestionProxies> service =
        Interroger<IServiceGestionProxies>(static_cast<IObjetSerialisable*>(gestion.get()));
    lus.table = service->TableauProxies(invocateur->GetTypeDeClient());
  }
  for (TProxyServiceInvocable* p : lus.table)
    if (p) p->SetInvocateur(invocateur);
  // Emptying lus while returning its table hands ownership to the caller; a plain copy would leave
  // the destructor freeing the same proxies.
  return std::exchange(lus.table, {});
}

void ChargerProxiesServeur(TListeProxiesServicesInvocables* liste, const Ref<IInvocateurService>& invocateur) {
  TTableEnCours lus{LireTableauProxiesServeur(invocateur)};
  AjouterProxies(liste, lus);
}

TProxyAutoServiceInvocable* GetServiceSession(TListeProxiesServicesInvocables* liste) {
  auto* session = dynamic_cast<TProxyAutoServiceInvocable*>(liste->ChercherProxy(kGuidServiceSession));
  // An absent proxy and one of another class both give null here, so they end in the same error.
  if (!session) SessionIncorrecte(kGuidServiceSession.VersChaine());
  return session;
}

TGUID DemanderIdentification(TProxyAutoServiceInvocable* session) {
  // Method 3 is the fourth slot, counted from 0, so at least four methods are needed.
  if (session->NombreMethodes() <= 3) SessionIncorrecte(session->NomService());
  TInfoMethode* m = session->GetMethode(3);
  std::vector<TParametrePossede> possedes;
  std::vector<TCustomParametre*> detenteurs;
  std::vector<int32_t> sorties;
  for (int32_t i = 0; i < m->NombreParametres(); ++i) {
    TInfoParametre* p = m->GetParametre(i);
    if (!p->Serialisateur()) SessionIncorrecte(m->Nom());
    possedes.emplace_back(p->Serialisateur()->CreerParametre());
    // One holder is added per parameter, in order, so a parameter's index is also its holder's
    // index; possedes keeps ownership.
    detenteurs.push_back(possedes.back().get());
    if ((p->Direction() & kDirectionSortie) && !EstResultat(p)) {
      if (!ValeurDeHuitOctets(p->Serialisateur())) SessionIncorrecte(m->Nom() + "." + p->Nom());
      sorties.push_back(i);
    }
  }
  if (sorties.size() != 2) SessionIncorrecte(m->Nom());
  session->InvoquerDynamique(3, detenteurs);
  uint8_t octets[16];
  for (size_t k = 0; k < 2; ++k) {
    const int32_t i = sorties[k];
    // The first out value fills bytes 0 to 7 and the second bytes 8 to 15, so their declaration
    // order matters.
    OctetsIdentification(detenteurs[static_cast<size_t>(i)], octets + 8 * k);
  }
  TGUID g{};
  static_assert(sizeof(TGUID) == 16);
  std::memcpy(&g, octets, 16);
  return g;
}

Ref<IInvocateurService> OuvrirInvocateurServeur(TInterlocuteur* interlocuteur, uint32_t typeDeClient) {
  if (!interlocuteur) throw Exception(ChargerRessource(ConnexionServices_RS_SansInterlocuteur));
  TGUID identification{};
  {
    // The block frees the default invoker and the temporary list before the final invoker is made;
    // only the identification, copied by value, leaves it.
    Ref<IInvocateurService> defaut = CreerInvocateurServiceParDefaut(interlocuteur, typeDeClient);
    TObjetPossede<TListeProxiesServicesInvocables> temporaire(
        Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
    ChargerProxiesServeur(temporaire.get(), defaut);
    identification = DemanderIdentification(GetServiceSession(temporaire.get()));
  }
  return CreerInvocateurService(interlocuteur, identification, typeDeClient);
}

void ConnecterServicesServeur(TNetBase* base, uint32_t typeDeClient) {
  Ref<IInvocateurService> invocateur = OuvrirInvocateurServeur(GetInterlocuteurServeur(), typeDeClient);
  TTableEnCours lus{LireTableauProxiesServeur(invocateur)};
  // Nothing of the former connection stays: its proxies carry its identification.
  TListeProxiesServicesInvocables* serveur = base->ProxiesServeur();
  // Emptying must precede adding: the list keeps the proxy it already has for a GUID, so old ones
  // would win over new ones.
  serveur->Vider();
  AjouterProxies(serveur, lus);
  // Set last, so the table read above is sent without this flag.
  invocateur->SetIndicateursEnvoi(1);
}

}  // namespace tq
