/*
 * Drives the front and its older HTTP server over loopback sockets and compares the raw answers,
 * headers included. The fixture writes settings to a private registry, starts the server on a free
 * port, and lets tests alter parameters and expected credentials between requests. A test sends
 * bytes, serves the loop until a connection reaches a given SOAP state, then reads the answer.
 * Deferred calls stay unanswered until the idle step runs, so tests call that step themselves or
 * run the main loop with it. A single busy flag, shared by the connections, lets one SOAP call be
 * processed at a time.
 */
#include "host/publication/serveur_vrex_http.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "base/tests/environnement_enfant.h"
#include "base/traduction/changement_langue.h"
#include "host/http/outils_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/tests/serveur_hote_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/soap/remotable_exception.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "soap/compatibilite/compatibilite_vrex.h"

namespace tq {
namespace {

const std::string& kCorpsVersionAncien = kCorpsVersionHote;
const std::string& kActionAncien = kActionVersionHote;
// Built during static initialization from an inline string of the included header, which is
// defined earlier and therefore ready.
const std::string kAuthAncien = "Authorization: " + kIdentificationHote + "\r\n";

// The header of a POST of `longueur` bytes; the body is sent apart.
std::string EntetePost(const std::string& entetes, size_t longueur) {
  // The length is a parameter and not measured, so a test can announce a body that it never sends.
  // Each line in `entetes` must bring its own CRLF, because the next header follows directly.
  return "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + entetes +
         "Content-Length: " + std::to_string(longueur) + "\r\n\r\n";
}
std::string PostAncien(const std::string& entetes, const std::string& corps = kCorpsVersionAncien) {
  return EntetePost(entetes, corps.size()) + corps;
}

// The texts of the five keys come from the French module, loaded here.
std::string Texte(const char* cle) { return TraduireDefaut(cle) + "\r\n"; }

// A fixed answer as the older server writes it.
std::string Attendue(const std::string& statut, const std::string& type, const std::string& suite,
                     const std::string& corps, const std::string& version = "HTTP/1.1") {
  // `suite` holds whole header lines with their CRLF; the CRLF after it is the blank line that
  // ends the header. The length is counted in bytes from the body given.
  return version + " " + statut + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(corps.size()) +
         "\r\n" + suite + "\r\n" + corps;
}
const std::string kFerme = "Connection: Close\r\nProxy-Connection: Close\r\n";
const std::string kPlat = "text/plain; charset=iso-8859-1";

// The front started on its older server ("TestNewHttp" 0) on loopback, the
// French module loaded, its settings in a registry of its own.
struct ServeurVrex : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(TChangementDeLangue::ChargerModule(std::string(CheminEssai("langues")) + "/Francais.langue", nullptr));
    // Saved before the locations are replaced, so that TearDown can put them back. The replacement
    // must come before the first write, or the settings would land in the registry in use until
    // then.
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({temporaire.Chemin() + "/machine.xml", "", temporaire.Chemin() + "/utilisateur.xml"});
    TRegistre registre;
    registre.SetRacine(TFicheVrexPrincipal::kRacine);
    // Port 0 lets the system choose a free port; Demarrer reads back the one obtained.
    registre.EcrireEntierMachine("PortIp", 0);
    registre.EcrireEntierMachine("TestNewHttp", 0);
    registre.EcrireChaineMachine("AdresseIp", "127.0.0.1");
    // Messages are answered with OK at once, so none can hold up a test by waiting for a user.
    InstallerPresentationMessage([](bool, std::string_view, std::string_view, TGenreMessage, TBoutonsMessage,
                                    IControle*, int, int, int, bool) { return kResultatOk; });
    auto w = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
    // The pointer is taken before the move, because the router then owns the handler while the
    // front still needs a reference to it.
    wsdl = w.get();
    serveur.Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(w));
    // The function reads `attendue` when called, so a test can change the expected credentials, or
    // empty them to stand for the time before the login, without a restart.
    fiche = std::make_unique<TFicheVrexPrincipal>(serveur, *wsdl, [this] { return attendue; });
    fiche->SetVerificationDroit([] { return true; });
    Demarrer(false);
  }
  void TearDown() override {
    // The front goes first, while the silent message handler and the test's registry are still in
    // place.
    fiche.reset();
    InstallerPresentationMessage(nullptr);
    DefinirEmplacementsRegistre(ancien);
  }
  // The server is stopped before the encoding changes and started again with it. The assertions
  // make sure that the older server took the port and the newer one stayed off. The port is read
  // again, since a restart may obtain another one.
  void Demarrer(bool litteral) {
    fiche->ArreterServeurHttp();
    fiche->Parametres().RpcLiteral = litteral;
    fiche->DemarrerServeurHttp();
    ASSERT_TRUE(fiche->ServeurActif());
    ASSERT_FALSE(serveur.Actif());
    port = fiche->ServeurVrex().Port();
  }
  // The connections of the older server, oldest first.
  std::vector<TVrexConnexion*> Connexions() {
    // The pointers are borrowed from the server's list and become invalid once a connection is
    // removed, so callers take a new list when connections may have changed.
    std::vector<TVrexConnexion*> v;
    for (const auto& c : fiche->ServeurVrex().Connexions()) v.push_back(dynamic_cast<TVrexConnexion*>(c.get()));
    return v;
  }
  // Served until the connection i (the last one: -1) has reached SOAP
  // state `etat`.
  void AttendreEtat(int i, uint8_t etat) {
    ServirJusqua([&] {
      // The list is read again at each round because the connection may not have been accepted
      // yet. With i = -1 and three connections, n is 2; on an empty list the subtraction wraps,
      // but the empty test comes first and n is never used as an index.
      std::vector<TVrexConnexion*> v = Connexions();
      const size_t n = i < 0 ? v.size() - 1 : static_cast<size_t>(i);
      return !v.empty() && v.size() > n && v[n]->EtatSoap == etat;
    });
  }
  // The main loop as the program's, its idle step the front's, while the
  // client runs on a thread.
  void AvecBoucle(const std::function<void()>& client) {
    // The client blocks on its sockets or child processes, so it needs a thread of its own while
    // the loop serves here. Ending the loop is its last act; the join then makes its results
    // readable without a race.
    std::thread t([&] {
      client();
      TBoucle::Principale().Terminer();
    });
    TBoucle::TEtapes etapes;
    etapes.Idle = [this](bool& fait) { fiche->TraiterRequetesDifferees(fait); };
    TBoucle::Principale().Executer(etapes);
    t.join();
  }
  // One answer read, and whether the server closed after it.
  std::string Lire(TClientEssai& c, bool* ferme = nullptr) {
    std::string r;
    AvecClient([&] {
      r = c.LireReponse();
      // The end of the stream is looked at only when a pointer is given; the 401 that keeps its
      // connection open is read without one.
      if (ferme) *ferme = c.FinDeFlux();
    });
    return r;
  }

  TDossierTemporaire temporaire{"serveur_vrex"};
  TEmplacementsRegistre ancien;
  std::string attendue = kIdentificationHote;
  // Declared before the front, which holds a reference to it, so it is destroyed after it.
  TWzServeurHttp serveur{TServeurHoteEssai::Parametres()};
  TTraitementRequeteWsdlServiceWeb* wsdl = nullptr;
  std::unique_ptr<TFicheVrexPrincipal> fiche;
  uint16_t port = 0;
};

// Every answer given at header time comes without the body being sent, and
// closes the connection.
TEST_F(ServeurVrex, AnswersAtHeaderTimeByteForByte) {
  TFicheVrexPrincipal::TParametres& p = fiche->Parametres();
  p.AppliquerTailleLimite = true;
  struct Cas {
    const char* nom;
    std::string entetes;
    size_t longueur;
    bool differer401, connecte;
    std::string reponse;
  };
  // The closing form of the 401: the challenge comes after the two Close headers.
  const std::string non401 = Attendue(
      "401 Unauthorized", kPlat, kFerme + "WWW-Authenticate: Basic Realm=TqVrex\r\n", Texte("EcrVrexPrincipalErreur401"));
  const std::string trop = Attendue("413 Request Entity Too Large", kPlat, kFerme,
                                    Formater(TraduireDefaut("EcrVrexPrincipalErreur413_D"), {100}) + "\r\n");
  // The rows fix the order of the checks. Too large a length wins over missing credentials. An
  // Authorization header with no value counts as credentials and gets 403, not 401. The comparison
  // respects case, so "basic" fails where "Basic" passes. Before the login, a request with
  // credentials gets 500. The limit is 100 x 1024 = 102400 bytes, hence 102401.
  const Cas cas[] = {
      {"no credentials, 401 not deferred", kActionAncien, 10, false, true, non401},
      {"no credentials before the login", kActionAncien, 10, false, false, non401},
      {"empty credentials", kActionAncien + "Authorization:  \r\n", 10, true, true,
       Attendue("403 Forbidden", kPlat, kFerme, Texte("EcrVrexPrincipalErreur403"))},
      {"other credentials", kActionAncien + "Authorization: basic ZXNzYWk6bTB0\r\n", 10, true, true,
       Attendue("403 Forbidden", kPlat, kFerme, Texte("EcrVrexPrincipalErreur403"))},
      {"credentials before the login", kActionAncien + kAuthAncien, 10, true, false,
       Attendue("500 Internal Server Error", kPlat, kFerme, Texte("EcrVrexPrincipalErreur500"))},
      {"empty credentials before the login", kActionAncien + "Authorization:\r\n", 10, true, false,
       Attendue("500 Internal Server Error", kPlat, kFerme, Texte("EcrVrexPrincipalErreur500"))},
      {"over the limit", kActionAncien + kAuthAncien, 102401, true, true, trop},
      {"over the limit without credentials", kActionAncien, 102401, true, true, trop},
      {"no SOAPAction", kAuthAncien, 10, true, true,
       Attendue("501 Not Implemented", kPlat, kFerme, Texte("EcrVrexPrincipalErreur501"))},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    p.DiffererErreur401 = c.differer401;
    attendue = c.connecte ? kIdentificationHote : "";
    TClientEssai client(port);
    // The announced body is never sent: an answer can arrive only if the server decided on the
    // header alone.
    client.Envoyer(EntetePost(c.entetes, c.longueur));
    bool ferme = false;
    EXPECT_EQ(Lire(client, &ferme), c.reponse);
    EXPECT_TRUE(ferme);
  }
  // The French texts, the limit in kilobytes.
  EXPECT_NE(trop.find("100 Ko"), std::string::npos);
  // The expected answers are built from these same translations, so an empty text would match
  // itself; the length check rules that out.
  for (const char* cle : {"EcrVrexPrincipalErreur401", "EcrVrexPrincipalErreur403", "EcrVrexPrincipalErreur500",
                          "EcrVrexPrincipalErreur501"})
    EXPECT_GT(TraduireDefaut(cle).size(), 20u) << cle;
}

// Without credentials, under "DiffererErreur401": the body is read, then the
// 401 keeps the connection open, which then carries the call with them.
TEST_F(ServeurVrex, DeferredUnauthorizedAnswerThenTheSameConnectionCallsAgain) {
  const std::string kepalive = Attendue(
      "401 Unauthorized", kPlat,
      "Connection: keep-alive\r\nProxy-Connection: keep-alive\r\nKeep-Alive: 10\r\nWWW-Authenticate: Basic Realm=TqVrex\r\n",
      Texte("EcrVrexPrincipalErreur401"));
  for (bool differer : {true, false}) {
    SCOPED_TRACE(differer);
    fiche->Parametres().DiffererTraitementSoap = differer;
    TClientEssai client(port);
    client.Envoyer(EntetePost(kActionAncien, kCorpsVersionAncien.size()));
    // The body is held back until the header has been read, which makes the state between the two
    // visible.
    ServirJusqua([&] { return !Connexions().empty() && Connexions().back()->LenTotalHeaderRecept() > 0; });
    TVrexConnexion* c = Connexions().back();
    // The count covers the whole header, up to and including its blank line.
    EXPECT_EQ(c->LenTotalHeaderRecept(), EntetePost(kActionAncien, kCorpsVersionAncien.size()).size());
    EXPECT_TRUE(c->Attente401);
    EXPECT_EQ(c->Statut(), 0);  // nothing answered before the body
    client.Envoyer(kCorpsVersionAncien);
    if (differer) {
      AttendreEtat(-1, TVrexConnexion::CorpsComplet);
      EXPECT_EQ(c->Statut(), 0);  // the idle step answers
      // Set to true beforehand; the idle step turns it to false when it has processed a call,
      // which tells the loop that more work may follow.
      bool fait = true;
      fiche->TraiterRequetesDifferees(fait);
      EXPECT_FALSE(fait);
    }
    bool ferme = true;
    EXPECT_EQ(Lire(client), kepalive);
    // Back to the idle state, without which the same connection could not carry the next call.
    EXPECT_EQ(c->EtatSoap, TVrexConnexion::Inactif);
    client.Envoyer(PostAncien(kActionAncien + kAuthAncien));
    if (differer) {
      AttendreEtat(-1, TVrexConnexion::CorpsComplet);
      bool fait = true;
      fiche->TraiterRequetesDifferees(fait);
    }
    const std::string r = Lire(client, &ferme);
    // A search limited to position 0 is a prefix test; the length is left out because it depends
    // on the answer's body.
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=iso-8859-1\r\nContent-Length: ", 0), 0u) << r;
    EXPECT_NE(r.find("VersionResponse"), std::string::npos) << r;
    EXPECT_TRUE(ferme);
    EXPECT_FALSE(fiche->OccupeSoap());
  }
}

// Tests both sides of the limit: exactly 102400 bytes pass with it on, 102401 pass with it off,
// and a body within it but without credentials still gets the 401.
TEST_F(ServeurVrex, SizeLimitInKilobytes) {
  TFicheVrexPrincipal::TParametres& p = fiche->Parametres();
  p.AppliquerTailleLimite = true;
  p.DiffererTraitementSoap = false;
  struct Cas {
    std::string entetes;
    size_t longueur;
    bool applique;
    const char* statut;
  };
  const Cas cas[] = {
      {kActionAncien + kAuthAncien, 102400, true, "200 OK"},
      {kActionAncien + kAuthAncien, 102401, false, "200 OK"},
      {kActionAncien, 102400, true, "401 Unauthorized"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.longueur);
    p.AppliquerTailleLimite = c.applique;
    std::string r;
    AvecClient([&] {
      TClientEssai client(port);
      client.Envoyer(EntetePost(c.entetes, c.longueur) + std::string(c.longueur, ' '));
      r = client.LireReponse();  // the 401 keeps the connection open
    });
    EXPECT_EQ(r.rfind("HTTP/1.1 " + std::string(c.statut) + "\r\n", 0), 0u) << r.substr(0, 200);
  }
  // A chunked body has no length at header time: its size is checked once in.
  p.AppliquerTailleLimite = true;
  // Hexadecimal ea60 is 60000, so each chunk is under the limit of 102400 and only their sum,
  // 120000, goes over it.
  const std::string morceau(60000, ' ');
  const std::string r = EchangerHote(port, "POST /soap HTTP/1.1\r\nHost: h\r\n" + kActionAncien + kAuthAncien +
                                               "Transfer-Encoding: chunked\r\n\r\nea60\r\n" + morceau + "\r\nea60\r\n" +
                                               morceau + "\r\n0\r\n\r\n");
  EXPECT_EQ(r.rfind("HTTP/1.1 413 Request Entity Too Large\r\n", 0), 0u) << r;
}

// Two complete calls wait for the idle step, which takes the oldest
// connection first and one call a pass.
TEST_F(ServeurVrex, DeferredCallsInTheConnectionListsOrder) {
  TClientEssai premier(port);
  // Waiting for the first connection before opening the second fixes their order in the list, on
  // which the indexes below rely.
  ServirJusqua([&] { return Connexions().size() == 1; });
  TClientEssai second(port);
  ServirJusqua([&] { return Connexions().size() == 2; });
  // The younger connection's call is complete first.
  second.Envoyer(PostAncien(kActionAncien + kAuthAncien));
  AttendreEtat(1, TVrexConnexion::CorpsComplet);
  // An unknown version: the fault, and the busy flag freed.
  premier.Envoyer(PostAncien("SOAPAction: \"urn:TqVrex2008:TqVrexAdmin-PortAdmin#Version\"\r\n" + kAuthAncien));
  AttendreEtat(0, TVrexConnexion::CorpsComplet);
  std::vector<TVrexConnexion*> c = Connexions();
  bool fait = true;
  // The first pass must take connection 0 although its call was completed last: position in the
  // list decides, not arrival of the body.
  fiche->TraiterRequetesDifferees(fait);
  EXPECT_FALSE(fait);
  EXPECT_EQ(c[0]->EtatSoap, TVrexConnexion::Traite);
  EXPECT_EQ(c[1]->EtatSoap, TVrexConnexion::CorpsComplet);
  // The first call ended in a fault, yet the flag is free; otherwise the second call would never
  // be taken.
  EXPECT_FALSE(fiche->OccupeSoap());
  fait = true;
  fiche->TraiterRequetesDifferees(fait);
  EXPECT_FALSE(fait);
  EXPECT_EQ(c[1]->EtatSoap, TVrexConnexion::Traite);
  EXPECT_EQ(CorpsReponseHote(Lire(premier)), DocumentFauteSoap(ChargerRessource(SupVrexCompat_RS_VersionInconnue)));
  EXPECT_NE(Lire(second).find("VersionResponse"), std::string::npos);
  // With no call left, the step leaves the value true, so the loop may rest.
  fait = true;
  fiche->TraiterRequetesDifferees(fait);
  EXPECT_TRUE(fait);
}

// Processed at once unless another call holds the busy flag (its operation
// waiting in a nested loop): then it waits for the idle step after that one.
TEST_F(ServeurVrex, ACallArrivingWhileAnotherIsProcessedWaitsForTheIdleStep) {
  fiche->Parametres().DiffererTraitementSoap = false;
  // A bare connection, not in the server's list, that plays the call in progress: it takes the
  // flag through the front's own method.
  TVrexConnexion autre;
  ASSERT_TRUE(fiche->ReserverTraitementSoap(autre, 1) && fiche->ReserverTraitementSoap(autre, 2));
  TClientEssai client(port);
  client.Envoyer(PostAncien(kActionAncien + kAuthAncien));
  AttendreEtat(-1, TVrexConnexion::CorpsComplet);
  TVrexConnexion* c = Connexions().back();
  bool fait = true;
  // While the flag is held, the idle step leaves the waiting call alone and reports nothing done.
  fiche->TraiterRequetesDifferees(fait);
  EXPECT_TRUE(fait);
  EXPECT_EQ(c->Statut(), 0);
  ASSERT_TRUE(fiche->ReserverTraitementSoap(autre, 3));
  // `fait` is still true from the pass above, so false shows that this pass did the work.
  fiche->TraiterRequetesDifferees(fait);
  EXPECT_FALSE(fait);
  EXPECT_NE(Lire(client).find("VersionResponse"), std::string::npos);
}

// The moves of a call's SOAP state and the single busy flag.
TEST_F(ServeurVrex, SoapStatesAndTheBusyFlag) {
  TVrexConnexion a, b;
  struct Pas {
    TVrexConnexion* c;
    uint8_t cible;
    bool fait, occupe;
  };
  // The rows build on one another and cannot be reordered. A new connection refuses 2 and accepts
  // 1, and repeating 1 is refused. Moving to 2 takes the flag, so b is refused while a holds it,
  // though b may still go to 1. From 2 the way back to 0 is closed: a must reach 3, which frees
  // the flag, and then 0.
  const Pas pas[] = {
      {&a, 2, false, false}, {&a, 1, true, false}, {&a, 1, false, false}, {&a, 2, true, true},
      {&b, 1, true, true},   {&b, 2, false, true}, {&a, 0, false, true},  {&a, 3, true, false},
      {&b, 2, true, true},   {&a, 0, true, true},  {&b, 3, true, false},  {&b, 0, true, false},
  };
  int n = 0;
  for (const Pas& p : pas) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(fiche->ReserverTraitementSoap(*p.c, p.cible), p.fait);
    EXPECT_EQ(fiche->OccupeSoap(), p.occupe);
  }
  // A 401 pending never takes the flag, nor frees another call's.
  ASSERT_TRUE(fiche->ReserverTraitementSoap(a, 1) && fiche->ReserverTraitementSoap(a, 2));
  b.Attente401 = true;
  // Here a holds the flag, yet b reaches 2, which the table above refused it in the same
  // situation; b's move to 3 then leaves the flag with a.
  EXPECT_TRUE(fiche->ReserverTraitementSoap(b, 1) && fiche->ReserverTraitementSoap(b, 2));
  EXPECT_TRUE(fiche->ReserverTraitementSoap(b, 3));
  EXPECT_TRUE(fiche->OccupeSoap());
}

TEST_F(ServeurVrex, DocumentsPathsAndMethods) {
  const std::string accueil = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexPageDAccueil");
  const std::string manuel = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexAideEnLigne");
  const std::string appels = TTraitementRequeteServiceWebRessource::ChargerRessource("VrexPrimitive");
  const std::string schema = TTraitementRequeteServiceWebRessource::ChargerRessource("SchemaEncodageSoap");
  const std::string html = "text/html; charset=iso-8859-1";
  // The two spaces after "URL" are intended: the page is fixed and does not repeat the requested
  // path.
  const std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
      "<title>404 Not Found</title>\r\n</head>\r\n<body>\r\n<h1>404 Not Found</h1>\r\n"
      "<p>The requested URL  was not found on this server.</p>\r\n</body>\r\n</html>\r\n";
  const std::string page404 =
      "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
      "\r\n\r\n" + page;
  EXPECT_EQ(page404, TWzHttpConnection::Reponse404());
  struct Cas {
    std::string requete, reponse;
  };
  // Document names ignore case and the query string, but a trailing slash or an encoded letter
  // (%6d for m) no longer matches and gives the home page, as other unknown paths do. The refused
  // forms get the fixed 404, in HTTP/1.0 whatever the request says. "%2e" is treated as a dot
  // there. The path is checked before the method: HEAD gets 404 on "/.profile" but 501 on "/".
  const Cas cas[] = {
      {"GET /manuel HTTP/1.1", Attendue("200 OK", html, kFerme, manuel)},
      {"GET /MANUEL?x=1 HTTP/1.0", Attendue("200 OK", html, kFerme, manuel, "HTTP/1.0")},
      {"GET /Appels HTTP/1.1", Attendue("200 OK", html, kFerme, appels)},
      {"GET /SoapEnc.xsd HTTP/1.1", Attendue("200 OK", "text/xml; charset=iso-8859-1", kFerme, schema)},
      {"GET /manuel/ HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET /%6danuel HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET / HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET /../x HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET /a/../../../x HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET /x/.y HTTP/1.1", Attendue("200 OK", html, kFerme, accueil)},
      {"GET /a..b HTTP/1.1", page404},
      {"GET /.profile HTTP/1.1", page404},
      {"GET /%2eprofile HTTP/1.1", page404},
      {"GET /x/... HTTP/1.1", page404},
      {"GET //x HTTP/1.1", page404},
      {"GET /%2F/x HTTP/1.1", page404},
      {"HEAD /.profile HTTP/1.1", page404},
      {"HEAD / HTTP/1.1", "HTTP/1.1 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n"
                          "Connection: close\r\n\r\n501 Unimplemented"},
      {"DELETE / HTTP/1.0", "HTTP/1.0 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n"
                            "Connection: close\r\n\r\n501 Unimplemented"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.requete);
    EXPECT_EQ(EchangerHote(port, c.requete + "\r\nConnection: close\r\n\r\n"), c.reponse);
  }
  // The description in any case, at the caller's host, encoded then literal.
  for (bool litteral : {false, true}) {
    SCOPED_TRACE(litteral);
    Demarrer(litteral);
    for (const char* chemin : {"/wsdl", "/WSDL", "/WsDl"}) {
      const std::string r = EchangerHote(port, std::string("GET ") + chemin + " HTTP/1.1\r\nHost: exemple.fr:81\r\n\r\n");
      const std::string corps = CorpsReponseHote(r);
      // The body is taken from the answer itself, so this checks the header and its length; the
      // lines below check the content.
      EXPECT_EQ(r, Attendue("200 OK", "text/xml; charset=iso-8859-1", kFerme, corps));
      EXPECT_NE(corps.find("location=\"http://exemple.fr:81/Matieres\""), std::string::npos);
      EXPECT_EQ(corps.find("{RequestHost}"), std::string::npos);
      EXPECT_EQ(corps.find("use=\"literal\"") != std::string::npos, litteral);
    }
    // Without a Host header, the address falls back to the loopback address and the listening
    // port.
    const std::string sansHote = CorpsReponseHote(EchangerHote(port, "GET /wsdl HTTP/1.0\r\n\r\n"));
    EXPECT_NE(sansHote.find("http://127.0.0.1:" + std::to_string(port) + "/Matieres"), std::string::npos);
  }
  EXPECT_GT(fiche->ServeurVrex().FluxEntrantTotal(), 0u);
  // Requests are a few short lines, but the answers carry whole documents, hence the much higher
  // threshold.
  EXPECT_GT(fiche->ServeurVrex().FluxSortantTotal(), 1000000u);
}

// zeep, curl and http.client call Version through this server, its SOAP
// processing deferred to the idle step as at start.
TEST_F(ServeurVrex, IndependentClientsCallVersion) {
  attendue = "Basic " + EncoderBase64("essai:m0t");
  ASSERT_TRUE(fiche->Parametres().DiffererTraitementSoap);
  const std::string script = std::string(DossierSource()) + "/host/tests/tools/client_vrex_ancien.py";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // curl reads it.
  std::ofstream(temporaire.Chemin() + "/version.xml") << kCorpsVersionAncien;
  for (bool litteral : {false, true}) {
    SCOPED_TRACE(litteral);
    Demarrer(litteral);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::string sortie;
    // Starts at a failing value, so a command that never ran cannot pass for a success. With -f,
    // curl also fails on an HTTP error status.
    int curl = -1;
    // The calls are deferred, so the clients would wait for ever without the idle step that this
    // loop runs.
    AvecBoucle([&] {
      SortieEnfant(CommandeEnfant("/usr/bin/python3 " + script + " " + base + " essai m0t"), sortie);
      curl = std::system(CommandeEnfant("curl -s -f -u essai:m0t -H 'Content-Type: text/xml' -H 'SOAPAction: "
                                        "\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"' --data-binary @" +
                                        temporaire.Chemin() + "/version.xml -o " + temporaire.Chemin() +
                                        "/reponse.xml " + base + "/soap")
                             .c_str());
    });
    EXPECT_EQ(sortie,
              "zeep\tService web TAVERNOQUILIX 2009 - 0.7.5\n401\t401\tkeep-alive\t10\tTrue\n200\t200\tTrue\tTrue\n");
    EXPECT_EQ(curl, 0);
    // The exit code tells only that the status was good; the closing tag shows that the SOAP
    // result came through.
    EXPECT_NE(ContenuFichier(temporaire.Chemin() + "/reponse.xml").find("</return>"), std::string::npos);
  }
}

}  // namespace
}  // namespace tq
