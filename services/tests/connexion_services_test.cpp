// The connection of base 0 to the server's services through a loopback
// connection: the tables, the session's identification, the send flag, the
// failures that leave the old list, and a base never connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "model/base/crochets_modele.h"
#include "model/tests/application_modele_essai.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "replica/base/net_base.h"
#include "services/client/acces_lettre_type.h"
#include "services/client/acces_services.h"
#include "services/framework/connexion_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/service_gestion_proxies.h"
#include "services/interfaces/service_calendrier.h"
#include "services/framework/dictionnaire_flux.h"
#include "services/framework/serialisateurs_articles.h"
#include "services/interfaces/service_filaro.h"
#include "services/interfaces/service_regroupement_cours.h"
#include "services/tests/communiquant_boucle_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/service_local_essai.h"
#include "services/tests/serveur_services_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks how base 0 fills its list of server proxies from server lists that live in the same
// process. The fixture puts a loopback connection in place of the network, and its hook sees each
// request before it runs: it sends the default identification to `accueil`, records the call and
// can make a chosen one fail. Connecting takes three calls: the table of `accueil`, the
// identification its session gives, then the table of the list bearing that identification. The
// tests compare the calls recorded and the resulting list; the last one uses its own invoker
// instead, fed with a table written by Python.
struct TAppel {
  TGUID identification;
  TGUID service;
  int32_t methode;
  bool operator==(const TAppel&) const = default;
};

class ConnexionServices : public EssaiBaseCouranteModele {
 protected:
  // The server interlocutor is set globally, so TearDown must clear it before the fixture's own
  // interlocutor is destroyed.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(interlocuteur.get());
    // The default identification reaches the first list.
    communiquant.avantExecution = [this](TOrdreReseau& o) {
      // Orders other than service invocations run without being counted, so they don't shift the
      // numbering used by panneAuAppel.
      auto* i = dynamic_cast<TOrdreInvocationService*>(&o);
      if (!i) return;
      // Replaced before the call is recorded: appels holds the identification of the list that
      // answers, not the default one.
      if (i->Identification() == kIdentificationServicesParDefaut) i->SetIdentification(accueil->identification);
      appels.push_back({i->Identification(), i->GuidService(), i->Methode()});
      // The call is already recorded, so the first has number 1. The throw comes before the order
      // runs, inside the loopback's try, and so returns to the caller as an answer carrying the
      // failure. With 2, the first table is read and the session call fails.
      if (static_cast<int32_t>(appels.size()) == panneAuAppel) throw Exception("connexion perdue");
    };
  }
  void TearDown() override {
    TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  // Sorted, so that comparisons don't depend on the order in which the proxies were added.
  std::vector<TGUID> GuidsServeur() {
    std::vector<TGUID> g;
    for (TProxyServiceInvocable* p : base->ProxiesServeur()->TableauProxies(~0u)) g.push_back(p->GuidService());
    return TrierGuidsConnexion(std::move(g));
  }
  // The services every list holds without the management one, and plus.
  static std::vector<TGUID> ServicesEtablis(std::vector<TGUID> plus = {}) {
    // The expected set comes from a throwaway list filled by CreerTousServices rather than from a
    // fixed list of GUIDs, so it follows the services that function creates.
    Possede<TListeProxiesServicesInvocables> l(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
    CreerTousServices(nullptr, l.get(), kServicesSansGestionProxies);
    for (TProxyServiceInvocable* p : l->TableauProxies(~0u)) plus.push_back(p->GuidService());
    return TrierGuidsConnexion(std::move(plus));
  }
  // Orders by the raw bytes in memory, which differs from the order of the GUIDs as text. Both
  // sides of a comparison must go through it. Duplicates are kept, so a service present twice
  // makes the comparison fail.
  static std::vector<TGUID> TrierGuidsConnexion(std::vector<TGUID> g) {
    std::sort(g.begin(), g.end(),
              [](const TGUID& a, const TGUID& b) { return std::memcmp(&a, &b, sizeof(TGUID)) < 0; });
    return g;
  }

  // Declared before the interlocutor, which is built on its address, and therefore destroyed after
  // it.
  TCommuniquantBoucle communiquant;
  std::unique_ptr<TInterlocuteurServeur> interlocuteur{Nouveau<TInterlocuteurServeur>(&communiquant, 0)};
  // Held by pointer so that a test can swap in another list; the hook reads it again at each call.
  std::unique_ptr<TListeServeur> accueil = std::make_unique<TListeServeur>();
  // The false builds a list without a session: only the entry list has to give an identification.
  TListeServeur connexion{false};
  std::vector<TAppel> appels;
  // Number of the call that fails, counted from 1 since appels was last cleared; 0 makes none
  // fail.
  int32_t panneAuAppel = 0;
};

TEST_F(ConnexionServices, TheBaseGetsTheTableOfItsIdentificationAndSendsWithFlagOne) {
  // Added to the second list only and before connecting, so finding it among the base's proxies
  // proves that their table came from there.
  TServiceEssaiLocal* essai = Nouveau<TServiceEssaiLocal>(connexion.liste.get());
  // The link between the two lists: the session of the entry list gives out the identification of
  // the second one.
  accueil->session->identification = connexion.identification;
  ConnecterServicesServeur(base, 4);
  ASSERT_EQ(appels.size(), 3u);
  EXPECT_EQ(appels[0], (TAppel{accueil->identification, IServiceGestionProxies::IID, 3}));
  EXPECT_EQ(appels[1], (TAppel{accueil->identification, kGuidServiceSession, 3}));
  EXPECT_EQ(appels[2], (TAppel{connexion.identification, IServiceGestionProxies::IID, 3}));
  // The three connection calls go with flag 0, unlike the service call at the end of this test.
  EXPECT_EQ(communiquant.indicateurs, (std::vector<int32_t>{0, 0, 0}));
  // The management proxy (mask 1) is not offered to client type 4.
  EXPECT_EQ(GuidsServeur(), ServicesEtablis({IServiceEssai::IID}));
  const std::vector<TGUID> offerts = GuidsServeur();
  // Names one service outright, since the comparison above would also hold if both sides lacked
  // it.
  EXPECT_NE(std::find(offerts.begin(), offerts.end(), IServiceFilaro::IID), offerts.end());
  // Base 0 is not local: its calls travel, with send flag 1.
  Ref<IServiceEssai> s = ServiceDeListe<IServiceEssai>(ListeProxiesDeBase(0));
  uint32_t cree = 0;
  // No result object means no failure. The 5 replaces the initial 0, which shows that the out
  // value travelled back, while libelle shows that the argument reached the server's object.
  EXPECT_FALSE(s->Creer("Semestre", 4, cree));
  EXPECT_EQ(cree, 5u);
  EXPECT_EQ(essai->libelle, "Semestre");
  EXPECT_EQ(appels.back(), (TAppel{connexion.identification, IServiceEssai::IID, 3}));
  // Looks at the lowest bit only; the other bits are left free.
  EXPECT_EQ(communiquant.indicateurs.back() & 1, 1);
}

TEST_F(ConnexionServices, AFailureLeavesTheFormerListAndAReconnectionKeepsNothingOfIt) {
  Nouveau<TServiceEssaiLocal>(connexion.liste.get());
  accueil->session->identification = connexion.identification;
  ConnecterServicesServeur(base, 4);
  const std::vector<TGUID> avant = GuidsServeur();
  const TProxyServiceInvocable* premier = base->ProxiesServeur()->ChercherProxy(IServiceEssai::IID);
  // Fails each of the three connection calls in turn. Clearing appels restarts the count at 1 for
  // every round.
  for (int32_t panne : {1, 2, 3}) {
    SCOPED_TRACE(panne);
    appels.clear();
    panneAuAppel = panne;
    EXPECT_THROW(ConnecterServicesServeur(base, 4), Exception);
    EXPECT_EQ(GuidsServeur(), avant);
    // Compares addresses: the former proxy object itself must still be in the list, not an equal
    // one built again.
    EXPECT_EQ(base->ProxiesServeur()->ChercherProxy(IServiceEssai::IID), premier);
  }
  // Another identification: only its table.
  panneAuAppel = 0;
  // Has neither a session nor the test service, so IServiceEssai must be gone after reconnecting.
  TListeServeur autre{false};
  accueil->session->identification = autre.identification;
  ConnecterServicesServeur(base, 4);
  EXPECT_EQ(GuidsServeur(), ServicesEtablis());
}

TEST_F(ConnexionServices, AServerWithoutSessionIsRefused) {
  // The hook picks up this list at the next request. It has a table to give but no session service
  // to ask for an identification.
  accueil = std::make_unique<TListeServeur>(false);
  try {
    ConnecterServicesServeur(base, 4);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Service non recensé " + kGuidServiceSession.VersChaine());
  }
  // Nothing of the entry list's table may stay in the base when the connection stops halfway.
  EXPECT_EQ(base->ProxiesServeur()->Nombre(), 0);
}

TEST_F(ConnexionServices, ASessionWhoseOutValuesAreNotTwoOfEightBytesIsRefusedBeforeTheCall) {
  // A description whose method 3 gives a Cardinal.
  Possede<TProxyAutoServiceInvocable> session(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  session->DeclarerInterface(InfoInterface<IServiceEssai>());
  // The name is the session's but the methods are those of IServiceEssai, so only the check of the
  // out values can refuse it.
  session->SetNomService("IServiceSession");
  EXPECT_THROW(DemanderIdentification(session.get()), Exception);
  EXPECT_TRUE(appels.empty());
}

TEST_F(ConnexionServices, WithoutConnectionEveryLookupOnBaseZeroFails) {
  // SetUp installs the connection, but ConnecterServicesServeur is not called here, so the server
  // list is still empty.
  EXPECT_EQ(base->ProxiesServeur()->Nombre(), 0);
  try {
    Ref<IServiceCalendrier> s;
    GetServiceCalendrier(s);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Service non recensé " + IServiceCalendrier::IID.VersChaine());
  }
  EXPECT_THROW(ServiceDeListe<IServiceFilaro>(ListeProxiesDeBase(0)), Exception);
  // The local list has the services; the server list is the base's own.
  EXPECT_TRUE(ServiceDeListe<IServiceFilaro>(base->ProxiesLocaux()));
  EXPECT_TRUE(ServiceDeListe<IServiceFilaro>(ListeProxiesDeBase(1)));
  EXPECT_EQ(ListeProxiesDeBase(0, true), base->ProxiesServeur());
  // The letter templates may be asked of the server's list itself.
  for (bool listeServeur : {false, true}) {
    try {
      Ref<IServiceLettreType> s;
      GetServiceLettreTypeDeBase(0, listeServeur, s);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Service non recensé " + IServiceLettreType::IID.VersChaine());
    }
  }
}

// Answers the proxy-management service with the table it is given; runs
// every other call on a server list.
class TInvocateurTableEssai : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
  TInvocateurTableEssai(std::string table, TListeProxiesServicesInvocables* serveur)
      : TObjetInterfacable(nullptr, true), table_(std::move(table)), boucle_(Nouveau<TInvocateurBoucle>(serveur)) {}
  void Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) override {
    // Every method of the management service gets the table, and these calls are not recorded:
    // appels lists only what reached the server list.
    if (!(guid == IServiceGestionProxies::IID)) {
      appels.push_back(guid);
      boucle_->Invoquer(guid, methode, options, parametres);
      return;
    }
    // The one stream carries the parameters in and the answer out. It is emptied first so that no
    // request bytes remain, and rewound because the caller reads from the current position.
    parametres.SetSize(0);
    parametres.Write(table_.data(), static_cast<int32_t>(table_.size()));
    parametres.SetPosition(0);
  }
  uint32_t GetTypeDeClient() override { return 4; }
  uint32_t GetIndicateursEnvoi() override { return 0; }
  void SetIndicateursEnvoi(uint32_t) override {}
  std::vector<TGUID> appels;

 private:
  std::string table_;
  Ref<IInvocateurService> boucle_;
};

TEST(TableProxiesServeur, APythonTableIsReadAsTheServersWithItsRenamedMethodRefused) {
  // The session, the entry service, and the course groupings with Creer
  // renamed and the number Supprimer takes sent as an IDENT.
  const std::string octets = HexaEnChaine(LignesPython("invocation.py", "--table-proxies", "", "services/tests/tools")[0]);
  TListeServeur serveur;
  // The two halves of this GUID differ in memory, so an identification returned with its halves
  // swapped would not pass.
  serveur.session->identification = TGUID::Lire("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  auto* invocateur = Nouveau<TInvocateurTableEssai>(octets, serveur.liste.get());
  // Keeps the invoker alive through a reference; the plain pointer serves only to read appels.
  Ref<IInvocateurService> garde(invocateur);
  TypeTableauProxies table = LireTableauProxiesServeur(garde);
  ASSERT_EQ(table.size(), 3u);
  // Writes the count and then each proxy again. Equal bytes show that reading lost nothing, even
  // for the method that will be refused.
  Banc ecrit;
  ecrit.f->EcrireCardinal(static_cast<uint32_t>(table.size()));
  for (TProxyServiceInvocable* p : table) ecrit.f->EcrireObjet(static_cast<IObjetSerialisable*>(p), TFSElements::Format());
  EXPECT_EQ(Hex(ecrit.Octets()), Hex(octets));
  Possede<TListeProxiesServicesInvocables> client(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  for (TProxyServiceInvocable* p : table) ASSERT_TRUE(client->AjouterProxy(p));

  int64_t a = 0, b = 0;
  EXPECT_FALSE(ServiceDeListe<IServiceSession>(client.get())->Identifier(a, b));
  TGUID lue{};
  // Identifier gives the sixteen bytes as two integers: a holds the first eight in memory order, b
  // the last eight.
  std::memcpy(reinterpret_cast<uint8_t*>(&lue), &a, 8);
  std::memcpy(reinterpret_cast<uint8_t*>(&lue) + 8, &b, 8);
  EXPECT_EQ(lue, serveur.session->identification);
  TDictionnaireFlux d(false, nullptr, false);
  EXPECT_FALSE(ServiceDeListe<IServiceFilaro>(client.get())->TraiterSaisiesNet(u"<saisies/>", &d));
  EXPECT_EQ(invocateur->appels, (std::vector<TGUID>{IServiceSession::IID, IServiceFilaro::IID}));

  auto* regroupement = dynamic_cast<TProxyAutoServiceInvocable*>(client->ChercherProxy(IServiceRegroupementCours::IID));
  ASSERT_NE(regroupement, nullptr);
  // RefusMethode gives the reason a method can't be called, or an empty text when it can. The
  // refusal is per method: 3 is refused while 4 of the same service stays usable.
  EXPECT_NE(regroupement->RefusMethode(3).find("Creer"), std::string::npos) << regroupement->RefusMethode(3);
  EXPECT_EQ(regroupement->RefusMethode(4), "");
  EXPECT_NE(dynamic_cast<TSerialisateurNumeroArticle*>(regroupement->GetMethode(4)->GetParametre(1)->Serialisateur()),
            nullptr);
  uint32_t cree = 0;
  EXPECT_THROW(ServiceDeListe<IServiceRegroupementCours>(client.get())->Creer("Groupe", cree), Exception);
  // Still the two earlier calls: the refused method threw before reaching the invoker.
  EXPECT_EQ(invocateur->appels.size(), 2u);
}

}  // namespace
}  // namespace tq
