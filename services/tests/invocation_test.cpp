// Calls of a server's service through the invocation request: the request
// and its answer through bytes, the send flags, the failures carried back,
// and what the executing side refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "net/ordres/interlocuteurs.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/ordres/ordre_reseau.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/tests/communiquant_boucle_essai.h"
#include "services/tests/service_local_essai.h"
#include "services/tests/types_essai.h"

namespace tq {
namespace {

using namespace essai;

// A server's exported list with the service; a client proxy of it whose
// invoker sends requests through the loopback.
struct TInvocationEssai {
  // Declared first because serveur keeps to its address: members are built in this order and
  // destroyed in reverse, so the loopback outlasts whatever sends through it.
  TCommuniquantBoucle communiquant;
  std::unique_ptr<TInterlocuteurServeur> serveur{Nouveau<TInterlocuteurServeur>(&communiquant, 0)};
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  // A plain pointer, never deleted here, through which the tests set the failure switches and look
  // at what really reached the server's side.
  TServiceEssaiLocal* service = Nouveau<TServiceEssaiLocal>(liste.get());
  // Only an exported list can be found by a request. The identification obtained here is what each
  // request names, and the destructor has to withdraw the list again.
  TGUID identification = ExporterListeProxies(liste.get());
  Possede<TProxyAutoServiceInvocable> client;
  Ref<IInvocateurService> invocateur = CreerInvocateurService(serveur.get(), identification, 4);

  // The client proxy is not built by hand: the server's proxy is written to bytes and read back,
  // as a caller would receive it. It can make calls through the request only once the invoker is
  // set on the last line.
  TInvocationEssai() {
    Banc b;
    b.f->EcrireObjet(static_cast<IObjetSerialisable*>(liste->ChercherProxy(IServiceEssai::IID)), TFSComplet::Format());
    b.Rembobiner();
    b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
    Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
    client.reset(dynamic_cast<TProxyAutoServiceInvocable*>(
        static_cast<IObjetSerialisable*>(Interroger<IObjetSerialisable>(lu).get())));
    // Dropped only after client has taken hold of the proxy that was read.
    lu = nullptr;
    client->SetInvocateur(invocateur);
  }
  // The body runs before the members are destroyed, so the list is withdrawn while it still
  // exists.
  ~TInvocationEssai() { RetirerListeProxies(liste.get()); }
  Ref<IServiceEssai> Service() { return Interroger<IServiceEssai>(static_cast<IObjetSerialisable*>(client.get())); }
};

TEST(InvocationService, CallsTravelAsRequestsWithTheirSendFlags) {
  TInvocationEssai e;
  Ref<IServiceEssai> s = e.Service();
  // Starts at 0 so that the 10 checked below, the 9 sent plus one, can only come from the answer.
  uint32_t cree = 0;
  EXPECT_FALSE(s->Creer("Semestre", 9, cree));
  EXPECT_EQ(cree, 10u);
  EXPECT_EQ(e.service->libelle, "Semestre");
  TMemoryStream flux;
  flux.Write("xy", 2);
  // The same stream goes out with the request and comes back changed: "xy" returns as "xy+".
  s->Transmettre(&flux, nullptr);
  EXPECT_EQ(flux.Contenu(), "xy+");
  // The caller owns the stream the service returns, hence the unique_ptr. Its position is part of
  // the answer and is not reset to 0.
  std::unique_ptr<TStream> contenu(s->Contenu(1));
  EXPECT_EQ(contenu->Position(), 1);
  // The invoker's send flags join the method's call flags from then on.
  e.invocateur->SetIndicateursEnvoi(8);
  // The temporary frees the returned stream at once; only the flags of this call matter.
  std::unique_ptr<TStream>(s->Contenu(0));
  s->Basculer(true);
  // One entry per call, in order: Creer 0, Transmettre 0, Contenu 6, then with the invoker's 8
  // added, Contenu 6 | 8 = 14 and Basculer 0 | 8 = 8.
  EXPECT_EQ(e.communiquant.indicateurs, (std::vector<int32_t>{0, 0, 6, 14, 8}));
  // The request: its flag, the identification, the GUID, the index, the call.
  const std::string& r = e.communiquant.octetsRequete;
  // Integers are little-endian: method index 4 is Basculer, then the call's size, 5, and its five
  // bytes. The explicit lengths are needed because the literals contain zero bytes.
  std::string attendu = Chaine("TORDREINVOCATIONSERVICE") + '\x01' +
                        std::string(reinterpret_cast<const char*>(&e.identification), 16) +
                        std::string(reinterpret_cast<const char*>(&IServiceEssai::IID), 16) +
                        std::string("\x04\0\0\0", 4) + std::string("\x05\0\0\0\x01\0\0\0\x01", 9);
  // Both sides are cut to their last 45 bytes (16 + 16 + 4 + 9), so the comparison begins at the
  // identification.
  EXPECT_EQ(Hex(r.substr(r.size() - attendu.size() + Chaine("TORDREINVOCATIONSERVICE").size() + 1)),
            Hex(attendu.substr(Chaine("TORDREINVOCATIONSERVICE").size() + 1)));
}

TEST(InvocationService, AnEmptyCallStillCarriesItsSize) {
  TInvocationEssai e;
  TMemoryStream vide;
  // Method 3 of a list that lacks the GUID: refused, but the request went.
  EXPECT_THROW(e.invocateur->Invoquer(TGUID::Lire("{00000000-0000-0000-0000-0000000000AA}"), 3, 0, vide), EResultat);
  // The last eight bytes are the method index 3 and a size of 0.
  EXPECT_EQ(Hex(e.communiquant.octetsRequete.substr(e.communiquant.octetsRequete.size() - 8)),
            "03 00 00 00 00 00 00 00");
}

TEST(InvocationService, FailuresComeBackAndLeaveTheCallerAlone) {
  TInvocationEssai e;
  Ref<IServiceEssai> s = e.Service();
  e.service->echouer = true;
  // A value the service did not produce, to show that a failed call leaves the output parameter
  // untouched.
  uint32_t cree = 5;
  try {
    s->Creer("x", 1, cree);
    ADD_FAILURE();
  } catch (EResultat& x) {
    EXPECT_EQ(std::string(x.what()), "Article Inexistant");
  }
  EXPECT_EQ(cree, 5u);
  // The caller's stream keeps the request after a failure.
  TMemoryStream appel;
  // Creer("x", 1) marshalled by hand: length 1, the letter, then the number 1, nine bytes in all.
  appel.Write("\x01\0\0\0x\x01\0\0\0", 9);
  appel.SetPosition(0);
  EXPECT_THROW(e.invocateur->Invoquer(IServiceEssai::IID, 3, 0, appel), EResultat);
  EXPECT_EQ(Hex(std::string(appel.Contenu())), Hex(std::string("\x01\0\0\0x\x01\0\0\0", 9)));
  // An exception that is not one of ours is an internal error.
  e.service->etrangere = true;
  try {
    s->Basculer(true);
    ADD_FAILURE();
  } catch (EResultat& x) {
    EXPECT_NE(std::string(x.what()).find("Erreur interne du service"), std::string::npos) << x.what();
    EXPECT_EQ(std::string(x.what()).find("panne"), std::string::npos) << x.what();
  }
}

TEST(InvocationService, TheExecutingSideRefuses) {
  TInvocationEssai e;
  // This list exists but is never exported, so its identification must be refused just like an
  // unknown one.
  Possede<TListeProxiesServicesInvocables> cachee(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  struct Cas {
    TGUID identification;
    TGUID guid;
    int32_t methode;
    std::string appel;
    const char* message;
  } cas[] = {
      {TGUID::Lire("{00000000-0000-0000-0000-0000000000BB}"), IServiceEssai::IID, 4, "", "Aucune liste de services"},
      {cachee->GetIdentifiant(), IServiceEssai::IID, 4, "", "Aucune liste de services"},
      {e.identification, TGUID::Lire("{00000000-0000-0000-0000-0000000000AA}"), 4, "", "Service non recensé"},
      {e.identification, IServiceEssai::IID, 0, "", "L'indice de méthode 0 est invalide"},
      {e.identification, IServiceEssai::IID, 2, "", "L'indice de méthode 2 est invalide"},
      {e.identification, IServiceEssai::IID, 999, "", "L'indice de méthode 999 est invalide"},
      {e.identification, IServiceEssai::IID, 3, std::string("\x09\0\0\0ab", 6), "Erreur de lecture du flux"},
  };
  // The cases go from the outside in: the list, the service, the method index, then the
  // parameters. The last one announces a string of 9 bytes but supplies only 2.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    // An invoker is bound to one identification when created, so each case needs its own.
    Ref<IInvocateurService> i = CreerInvocateurService(e.serveur.get(), c.identification, 4);
    TMemoryStream appel;
    appel.Write(c.appel.data(), static_cast<int32_t>(c.appel.size()));
    appel.SetPosition(0);
    try {
      i->Invoquer(c.guid, c.methode, 0, appel);
      ADD_FAILURE();
    } catch (EResultat& x) {
      EXPECT_NE(std::string(x.what()).find(c.message), std::string::npos) << x.what();
    }
  }
  EXPECT_FALSE(e.service->actif);
  // The default identification names no list here.
  Ref<IInvocateurService> parDefaut = CreerInvocateurServiceParDefaut(e.serveur.get(), 4);
  EXPECT_EQ(dynamic_cast<TNetInvocateurService*>(parDefaut.get())->Identification(), kIdentificationServicesParDefaut);
  EXPECT_EQ(parDefaut->GetTypeDeClient(), 4u);
}

// Puts bytes in the form the Python script exchanges, without spaces and in lower case: "2A 00"
// becomes "2a00". The cast to unsigned char keeps tolower defined for any character.
std::string HexMinuscules(const std::string& octets) {
  std::string h = Hex(octets);
  std::string r;
  for (char c : h)
    if (c != ' ') r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

TEST(InvocationService, RequestsAndAnswersAgainstTheReference) {
  TInvocationEssai e;
  const std::string ident = e.identification.VersChaine();
  const std::string guid = IServiceEssai::IID.VersChaine();
  // Python's request for Creer("ab", 41) runs here; its answer decodes there.
  const std::string appel = Chaine("ab") + std::string("\x29\0\0\0", 4);
  std::vector<std::string> requete = LignesPython("invocation.py", "--requete " + ident + " " + guid + " 3 " +
                                                  HexMinuscules(appel), "", "services/tests/tools");
  ASSERT_EQ(requete.size(), 1u);
  Banc b;
  b.Remplacer(OctetsDeHex(requete[0]));
  b.f->SetClassesPermises({TObject::ClasseStatique()});
  std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(b.f, TFSModeRequete::Format()));
  EXPECT_FALSE(ordre->ExecuterLocalement());
  EXPECT_EQ(e.service->libelle, "ab");
  Banc reponse;
  // The order that was read and executed is itself written back, this time in the answer format,
  // so it carries both the call and its outcome.
  reponse.f->EcrireObjet(ObjetOrdre(ordre.get()), TFSModeReponse::Format());
  std::vector<std::string> lue = LignesPython("invocation.py", "--lire-reponse", reponse.Octets(), "services/tests/tools");
  ASSERT_EQ(lue.size(), 1u);
  EXPECT_NE(lue[0].find("valeur=NIL"), std::string::npos) << lue[0];
  // Creer returned no result object, hence NIL, followed by the output parameter: 41 + 1 = 42, or
  // 2a in hexadecimal.
  EXPECT_NE(lue[0].find("reponse=" + HexMinuscules(Chaine("NIL") + std::string("\x2a\0\0\0", 4))), std::string::npos)
      << lue[0];
  // What this side sends decodes there: a procedure's call and its flag.
  e.Service()->Basculer(true);
  std::vector<std::string> envoyee =
      LignesPython("invocation.py", "--lire-requete", e.communiquant.octetsRequete, "services/tests/tools");
  ASSERT_EQ(envoyee.size(), 1u);
  // The five bytes of appel are the same call to Basculer(true) that the first test spells out by
  // hand.
  EXPECT_EQ(envoyee[0], "synchrone=1 identification=" + ident + " service=" + guid + " methode=4 appel=0100000001");
}

}  // namespace
}  // namespace tq
