// Automatic proxies through bytes: a service of every kind of parameter runs
// behind a proxy read from its own proxy's description, through a loopback
// invoker; references on the generated interface are the proxy's; a method
// whose received description differs from the declaration is refused alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/concentrateur.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_base.h"
#include "services/tests/descriptions_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/service_local_essai.h"
#include "services/tests/service_essai.h"

namespace tq {
namespace {

using namespace essai;

// A server's list with the service, and a client proxy read from the bytes
// of the server's proxy.
struct TBoucleEssai {
  // Members are initialised in this order and destroyed in reverse: the list must exist before the
  // service and the invoker that receive its pointer, and it goes last.
  Possede<TListeProxiesServicesInvocables> serveur{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  TServiceEssaiLocal* service = Nouveau<TServiceEssaiLocal>(serveur.get());
  Possede<TProxyAutoServiceInvocable> client;
  Ref<IInvocateurService> invocateur{Nouveau<TInvocateurBoucle>(serveur.get())};

  // Sends the server's proxy through bytes to make the client. alterer runs before the writing, so
  // the client reads the altered description while the declaration compiled into the program stays
  // the same.
  explicit TBoucleEssai(void (*alterer)(TProxyAutoServiceInvocable&) = nullptr) {
    auto* proxy = static_cast<TProxyAutoServiceInvocable*>(serveur->ChercherProxy(IServiceEssai::IID));
    if (alterer) alterer(*proxy);
    Banc b;
    b.f->EcrireObjet(static_cast<IObjetSerialisable*>(proxy), TFSComplet::Format());
    b.Rembobiner();
    // The permitted classes have to be set before LireObjet, which is what creates the object.
    b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
    Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
    // client takes over the concrete proxy as its owner before lu gives up its reference.
    client.reset(dynamic_cast<TProxyAutoServiceInvocable*>(static_cast<IObjetSerialisable*>(Interroger<IObjetSerialisable>(lu).get())));
    lu = nullptr;
    client->SetInvocateur(invocateur);
  }
  // Gives access to what the loopback records of a call, such as the request bytes and the flags.
  TInvocateurBoucle& Boucle() { return *dynamic_cast<TInvocateurBoucle*>(invocateur.get()); }
};

TEST(Proxies, EveryKindOfValueTravelsBothWays) {
  TBoucleEssai e;
  Ref<IServiceEssai> s = Interroger<IServiceEssai>(static_cast<IObjetSerialisable*>(e.client.get()));
  ASSERT_TRUE(s);
  uint32_t cree = 0;
  // A null result means success. The number created is the model number plus one: 41 gives 42.
  EXPECT_FALSE(s->Creer("déjà", 41, cree));
  EXPECT_EQ(cree, 42u);
  EXPECT_EQ(e.service->libelle, "déjà");
  s->Basculer(true);
  EXPECT_TRUE(e.service->actif);
  TypeDomaineHebdomadaire semaines{};
  semaines.Octets[6] = 0x10;
  EXPECT_EQ(s->Semaines(semaines, OOT_ContinuerSiErreurRetourSucces), 16002u);
  // Both variables are the caller's own and must be overwritten by the reply: total goes from 5 to
  // 15 and texte becomes "ok".
  int64_t total = 5;
  std::u16string texte = u"avant";
  EXPECT_EQ(s->Mesurer(1.25, total, texte), 2.5);
  EXPECT_EQ(total, 15);
  EXPECT_EQ(texte, u"ok");
  // One element goes in and three come back, so the reply must resize the caller's array as well
  // as fill it.
  std::vector<uint8_t> marques{0};
  semaines.Octets[0] = 3;
  EXPECT_EQ(s->Lister({"a", "b"}, marques, semaines), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(marques, (std::vector<uint8_t>{1, 1, 1}));
  // The sum 1 + 2 + 3 - 10 is negative, which checks that the sign survives the trip.
  EXPECT_EQ(s->Compter(1, 2, 3, -10), -4);
  // A class instance by value comes back into the caller's own object.
  Possede<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
  // The service adds 7 after the 3 placed here, so the caller's array must end with two elements.
  tableau->Ajouter(3);
  EXPECT_TRUE(s->Remplir(tableau.get()));
  ASSERT_EQ(tableau->GetNombreElements(), 2);
  EXPECT_EQ(tableau->GetElements(1), 7u);
  // Streams, the caller's refilled in place, and one handed back.
  TMemoryStream flux;
  flux.Write("abc", 3);
  // The position is left at 1 on purpose: the service must still receive the whole "abc". The null
  // second stream must travel too.
  flux.SetPosition(1);
  s->Transmettre(&flux, nullptr);
  EXPECT_EQ(e.service->recu, "abc");
  EXPECT_EQ(flux.Contenu(), "a+c");
  // The stream handed back is the caller's to free, and it arrives at the position it was given,
  // not rewound.
  std::unique_ptr<TStream> contenu(s->Contenu(2));
  ASSERT_NE(contenu, nullptr);
  EXPECT_EQ(contenu->Position(), 2);
  EXPECT_EQ(e.Boucle().indicateurs, 6u);
}

TEST(Proxies, AFailureLeavesTheOutValuesAndTheRequestAsTheyWere) {
  TBoucleEssai e;
  Ref<IServiceEssai> s = Interroger<IServiceEssai>(static_cast<IObjetSerialisable*>(e.client.get()));
  e.service->echouer = true;
  // A value the call could not produce: success would have given 1 + 1 = 2, so 99 shows that
  // nothing was copied back.
  uint32_t cree = 99;
  EXPECT_THROW(s->Creer("x", 1, cree), EResultat);
  EXPECT_EQ(cree, 99u);
  // The request: the in values only (ALibelle, ANumeroModele).
  EXPECT_EQ(Hex(e.Boucle().octetsRequete), Hex(Chaine("x") + std::string("\x01\0\0\0", 4)));
}

// GCC 12 reads the atomic count through a pointer it cannot prove non-null
// as a write into nothing (-Wstringop-overflow); the proxy is there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
TEST(Proxies, TheGeneratedInterfaceCountsOnTheProxy) {
  TBoucleEssai e;
  IObjetSerialisable* proxy = e.client.get();
  // The count is taken as a baseline, since only the differences from it matter below.
  const int32_t avant = e.client->CompteurReferences();
  Ref<IServiceEssai> s = Interroger<IServiceEssai>(proxy);
  EXPECT_EQ(e.client->CompteurReferences(), avant + 1);
  s->_AddRef();
  EXPECT_EQ(e.client->CompteurReferences(), avant + 2);
  // Balances the explicit _AddRef above; without it the last comparison would be one too high.
  s->_Release();
  // Its IInterface is the proxy's; asked for its GUID it is itself.
  Ref<IInterface> base = Interroger<IInterface>(static_cast<IInterface*>(s.get()));
  EXPECT_EQ(base.get(), static_cast<IInterface*>(proxy));
  EXPECT_EQ(Interroger<IServiceEssai>(static_cast<IInterface*>(s.get())).get(), s.get());
  // Both references are dropped by hand, as they would otherwise live past the final comparison
  // with the baseline.
  base = nullptr;
  s = nullptr;
  EXPECT_EQ(e.client->CompteurReferences(), avant);
}
#pragma GCC diagnostic pop

TEST(Proxies, IndexesTheProxyDoesNotServeAreRefused) {
  TBoucleEssai e;
  // The service's nine methods run from 3, Creer, to 11, Contenu, so 2 and 12 fall just outside on
  // either side.
  for (int32_t index : {0, 2, 12, 999, -1}) {
    TTrameAppel t;
    try {
      e.client->Invoquer(index, t);
      ADD_FAILURE() << index;
    } catch (const Exception& x) {
      EXPECT_EQ(std::string(x.what()), "L'indice de méthode " + std::to_string(index) + " est invalide");
    }
  }
  TMemoryStream vide;
  // The server's side checks the index for itself: here the call does not pass through the client
  // proxy's own test.
  EXPECT_THROW(e.serveur->ChercherProxy(IServiceEssai::IID)->ExecuterInvocation(1, vide), Exception);
  // A request cut short.
  TMemoryStream court;
  // Creer first reads its label: the length announces 5 characters and only 2 follow, so the read
  // runs out of bytes.
  court.Write("\x05\0\0\0ab", 6);
  // Without the rewind the read would start at the end and fail for lack of any byte, not for a
  // string cut short.
  court.SetPosition(0);
  EXPECT_THROW(e.serveur->ChercherProxy(IServiceEssai::IID)->ExecuterInvocation(3, court), EReadError);
}

TEST(Proxies, AReceivedMethodThatDiffersFromTheDeclarationIsRefusedAlone) {
  // Method 5 is Semaines. Its parameter 0 is the returned value, so ADomaine is number 1 and the
  // declaration counts 3; adding AEnPlus makes the 4 of the last reason.
  struct Cas {
    void (*alterer)(TProxyAutoServiceInvocable&);
    const char* raison;
  } cas[] = {
      {[](TProxyAutoServiceInvocable& p) { p.GetMethode(5)->SetNom("Autre"); }, "elle s'appelle Semaines ici"},
      {[](TProxyAutoServiceInvocable& p) { p.GetMethode(5)->GetParametre(1)->SetDirection(7); }, "le paramètre ADomaine diffère"},
      {[](TProxyAutoServiceInvocable& p) {
         p.GetMethode(5)->GetParametre(1)->SetSerialisateur(TSerialisateurParametreRaw::Creer(8));
       },
       "le paramètre ADomaine diffère"},
      {[](TProxyAutoServiceInvocable& p) { p.GetMethode(5)->CreerParametre("AEnPlus"); }, "4 paramètres pour 3"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.raison);
    // A fresh loop for each case, because the alteration stays on the proxy it was applied to.
    TBoucleEssai e(c.alterer);
    // The reason is known from the description alone, before any call is tried.
    EXPECT_EQ(e.client->RefusMethode(5), c.raison);
    Ref<IServiceEssai> s = Interroger<IServiceEssai>(static_cast<IObjetSerialisable*>(e.client.get()));
    try {
      // The typed interface still exists, but this method must raise an error that names both the
      // method and the reason.
      s->Semaines(TypeDomaineHebdomadaire{}, OOT_AnnulerSiErreur);
      ADD_FAILURE();
    } catch (const Exception& x) {
      EXPECT_NE(std::string(x.what()).find("Semaines"), std::string::npos) << x.what();
      EXPECT_NE(std::string(x.what()).find(c.raison), std::string::npos) << x.what();
    }
    // Another method of the same proxy still reaches the service: the refusal covers method 5
    // alone.
    s->Basculer(true);
    EXPECT_TRUE(e.service->actif);
  }
  // An article-number serialiser in place of a plain one is of its kind.
  TBoucleEssai articles([](TProxyAutoServiceInvocable& p) {
    p.ChercherMethode("Contenu")->AffecterSerialisateur("ANumero", TSerialisateurNumeroArticle::Creer("CALENDRIER", kAccepterNul));
  });
  // An empty reason means the method is accepted.
  EXPECT_EQ(articles.client->RefusMethode(11), "");
}

TEST(Proxies, TheProxysStateAndDescription) {
  TBoucleEssai e;
  auto* serveur = static_cast<TProxyAutoServiceInvocable*>(e.serveur->ChercherProxy(IServiceEssai::IID));
  Banc a, b;
  serveur->Serialiser(a.f, TFSComplet::Format());
  e.client->Serialiser(b.f, TFSComplet::Format());
  // The client, itself built from bytes, must write the same bytes again: nothing of the
  // description is lost in reading.
  EXPECT_EQ(Hex(b.Octets()), Hex(a.Octets()));
  // Temporaire, the GUID, the name, then the methods.
  EXPECT_EQ(Hex(a.Octets().substr(0, 1 + 16 + 4 + 13)),
            Hex(std::string(1, '\0') + std::string(reinterpret_cast<const char*>(&IServiceEssai::IID), 16) +
                Chaine("IServiceEssai")));
  TFormatterDescription f(nullptr);
  e.client->Decrire(&f, TFSComplet::Format());
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix
  // and leaves the rest of the text free.
  EXPECT_EQ(f.texte.rfind("Classe{TProxyAutoServiceInvocable}Service{" + IServiceEssai::IID.VersChaine() +
                              "}NomService{IServiceEssai}Methodes{Methode{Classe{TInfoMethode}Nom{Creer}",
                          0),
            0u)
      << f.texte;
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST(Proxies, AServiceWithoutDeclarationIsCalledThroughItsReceivedSerialisers) {
  // The service's proxy read under a GUID this program does not declare.
  TBoucleEssai e([](TProxyAutoServiceInvocable& p) {});
  auto* serveur = static_cast<TProxyAutoServiceInvocable*>(e.serveur->ChercherProxy(IServiceEssai::IID));
  Banc b;
  serveur->Serialiser(b.f, TFSComplet::Format());
  std::string octets = b.Octets();
  const TGUID inconnu = TGUID::Lire("{00000000-0000-0000-0000-0000000000CC}");
  // The GUID follows the one-byte flag. Replacing 16 bytes by 16 leaves the name and the methods
  // where they were.
  octets.replace(1, 16, reinterpret_cast<const char*>(&inconnu), 16);
  Possede<TProxyAutoServiceInvocable> dynamique(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  Banc l;
  l.Remplacer(octets);
  l.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  dynamique->Deserialiser(l.f, TFSComplet::Format());
  // With no declaration under this GUID there is no typed interface to hand out, so the calls
  // below go by index and parameter holders.
  EXPECT_FALSE(Interroger<IServiceEssai>(static_cast<IObjetSerialisable*>(dynamique.get())));
  // Its calls reach the service's proxy under its own GUID.
  struct TInvocateurRenomme : TObjetInterfacable, IInvocateurService {
    TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
    explicit TInvocateurRenomme(IInvocateurService* i) : TObjetInterfacable(nullptr, true), vers(i) {}
    // Drops the GUID it is called with and passes on the service's real one, since the list knows
    // the service only under that; method, flags and stream go through unchanged.
    void Invoquer(const TGUID&, int32_t m, uint32_t o, TStream& p) override { vers->Invoquer(IServiceEssai::IID, m, o, p); }
    uint32_t GetTypeDeClient() override { return 4; }
    uint32_t GetIndicateursEnvoi() override { return 0; }
    void SetIndicateursEnvoi(uint32_t) override {}
    Ref<IInvocateurService> vers;
  };
  dynamique->SetInvocateur(Ref<IInvocateurService>(Nouveau<TInvocateurRenomme>(e.invocateur.get())));
  TInfoMethode* creer = dynamique->ChercherMethode("Creer");
  // possedes owns the holders and detenteurs only lists their pointers in call order, so the first
  // must outlive the second.
  std::vector<TParametrePossede> possedes;
  std::vector<TCustomParametre*> detenteurs;
  // One holder per parameter, each made by the serialiser that came with the description, the
  // returned value included.
  for (int32_t i = 0; i < creer->NombreParametres(); ++i) {
    possedes.emplace_back(creer->GetParametre(i)->Serialisateur()->CreerParametre());
    detenteurs.push_back(possedes.back().get());
  }
  // The casts rely on the order of Creer: 0 is the returned result, 1 the label, 2 the model
  // number, 3 the number created.
  static_cast<TParametreString*>(detenteurs[1])->SetValeur("dynamique");
  static_cast<TParametreCardinal*>(detenteurs[2])->SetValeur(6);
  dynamique->InvoquerDynamique(3, detenteurs);
  EXPECT_EQ(e.service->libelle, "dynamique");
  // The out value is written into the holder passed in: 6 + 1 = 7.
  EXPECT_EQ(static_cast<TParametreCardinal*>(detenteurs[3])->GetValeur(), 7u);
  EXPECT_FALSE(static_cast<TParametreInterface*>(detenteurs[0])->GetValeur());
  // An empty list does not match the method's parameters and is refused.
  EXPECT_THROW(dynamique->InvoquerDynamique(3, {}), Exception);
}

}  // namespace
}  // namespace tq
