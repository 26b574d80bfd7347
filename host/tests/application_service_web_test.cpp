/*
 * Checks the web service's application object as a whole: its HTTP routes, the life of its front,
 * what a read of base 0 rebuilds, the session subscriptions of the global module and the exit code
 * for a port already taken. A fixture creates the application for each test with its registry in a
 * temporary folder. The tests then call the object directly and reach its server through real
 * sockets on the loopback address.
 */
#include "host/application/application_service_web.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/resultats/affichage_resultat.h"
#include "base/systeme/registre.h"
#include "base/evenements/objet_event.h"
#include "host/client/fiche_globales.h"
#include "host/client/fiche_net_client.h"
#include "host/client/sup_net_base_service_web.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/tests/serveur_hote_essai.h"
#include "model/settings/catalogue_colonnes.h"
#include "model/tests/modele_essai.h"
#include "model/walks/totaux_occupation.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

struct ApplicationServiceWeb : ::testing::Test {
  void SetUp() override {
    // The registry locations are global to the process, so the previous ones are kept for
    // TearDown.
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({temporaire.Chemin() + "/machine.xml", "", temporaire.Chemin() + "/utilisateur.xml"});
    // The class is chosen before the application is asked for. An instance of another class would
    // make the cast below null and stop the test before its body.
    ASSERT_TRUE(DefinirClasseApplication(TApplicationServiceWeb::ClasseStatique()));
    app = dynamic_cast<TApplicationServiceWeb*>(GetApplicationQuorv());
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    // The application ends first, while its class and the temporary registry are still in place,
    // so that what it writes at its end does not reach the previous locations.
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
    DefinirEmplacementsRegistre(ancien);
  }
  TDossierTemporaire temporaire{"appli"};
  TEmplacementsRegistre ancien;
  TApplicationServiceWeb* app = nullptr;
};

TEST_F(ApplicationServiceWeb, TheRoutesAndTheHomePageForAnyOtherPath) {
  TWzServeurHttp& s = app->ServeurHttp();
  // The default address and port are checked before the test replaces them with the loopback
  // address and port 0, for which the system picks a free port; s.Port() then gives the real one.
  EXPECT_EQ(s.Parametres().Adresse, "0.0.0.0");
  EXPECT_EQ(s.Parametres().Port, 8080);
  TAiguilleurHttp& a = s.Aiguilleur();
  const uint8_t get = TAiguilleurHttp::kMethodeGet;
  // The addresses are compared: a route must lead to the application's own handler, not to another
  // of the same class. "/LOG.html" also shows that case does not matter.
  EXPECT_EQ(a.ChercherTraitement(get, "/wsdl"), &app->Wsdl());
  EXPECT_EQ(a.ChercherTraitement(get, "/LOG.html"), &app->ConsultationLog());
  EXPECT_EQ(a.ChercherTraitement(get, "/trace.html"), &app->ConsultationTrace());
  EXPECT_EQ(a.GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  s.Parametres().Adresse = "127.0.0.1";
  s.Parametres().Port = 0;
  s.Activer();
  struct Cas {
    const char* chemin;
    std::string corps;
  };
  // The expected bodies come from separate handler instances that load the same resources, so the
  // test holds no copy of the pages.
  const std::string accueil = TTraitementRequeteAccueilServiceWeb().Texte();
  const Cas cas[] = {
      {"/", accueil},
      {"/autre/chemin", accueil},
      {"/index.html", accueil},
      {"/manuel", TTraitementRequeteAideServiceWeb().Texte()},
      {"/appels", TTraitementRequetePrimitiveServiceWeb().Texte()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin);
    const std::string r = EchangerHote(s.Port(), std::string("GET ") + c.chemin + " HTTP/1.1\r\nHost: h\r\n\r\n");
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r;
    EXPECT_EQ(CorpsReponseHote(r), c.corps);
  }
  // "hote:81" has the form host[:port], so it is taken as it stands into the addresses of the
  // description, in place of the connection's local address.
  const std::string r = EchangerHote(s.Port(), "GET /wsdl HTTP/1.1\r\nHost: hote:81\r\n\r\n");
  EXPECT_NE(CorpsReponseHote(r).find("http://hote:81/"), std::string::npos) << r.substr(0, 400);
  // The schema the description imports, beside it.
  const std::string x = EchangerHote(s.Port(), "GET /soapenc.xsd HTTP/1.1\r\nHost: h\r\n\r\n");
  EXPECT_EQ(x.rfind("HTTP/1.1 200 ", 0), 0u) << x;
  EXPECT_NE(x.find("Content-Type: text/xml; charset=iso-8859-1\r\n"), std::string::npos) << x.substr(0, 400);
  EXPECT_EQ(CorpsReponseHote(x), TTraitementRequeteSchemaServiceWeb().Texte());
  EXPECT_NE(CorpsReponseHote(x).find("targetNamespace=\"http://schemas.xmlsoap.org/soap/encoding/\""),
            std::string::npos);
  s.Desactiver();
}

TEST_F(ApplicationServiceWeb, TheFrontLivesBetweenCreerFichesAndTheEnd) {
  EXPECT_EQ(app->FicheVrexPrincipal(), nullptr);
  app->CreerFiches();
  TFicheVrexPrincipal* f = app->FicheVrexPrincipal();
  ASSERT_NE(f, nullptr);
  app->ServeurHttp().Parametres().Adresse = "127.0.0.1";
  // Port 0 avoids a clash with a server already running on the machine.
  f->Parametres().PortIp = 0;
  // Stands in for the real check of the right, which the start of the publication depends on.
  f->SetVerificationDroit([] { return true; });
  f->DemarrerServeurHttp();
  ASSERT_TRUE(f->ServeurActif());
  EXPECT_NE(app->ServeurHttp().Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  // The end frees the front before the bases: the server stops, the handler goes.
  app->Finaliser();
  // The application object itself is still alive after Finaliser, so its front and its POST
  // default can be questioned here.
  EXPECT_EQ(app->FicheVrexPrincipal(), nullptr);
  EXPECT_EQ(app->ServeurHttp().Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
}

TEST_F(ApplicationServiceWeb, AReadOfBaseZeroBuildsItsListColumnsAndOccupationCacheAgain) {
  auto* base = dynamic_cast<TSupNetBaseServiceWeb*>(GetNetBaseApplication(0));
  ASSERT_NE(base, nullptr);
  base->CreerParametresBase();
  // The base is written to bytes first, so that the read below has a valid content of the same
  // base to load.
  const std::string octets = essai::EcrireBaseModele(*base);
  // The two caches are put in a state that a rebuild must change: the columns are emptied and
  // place 5 is excluded. After the read, columns must exist again and place 5 must no longer be
  // excluded.
  CatalogueColonnes().Liberer();
  InitialiserPlacesExclues();
  ExclurePlace(5, true);
  ASSERT_TRUE(EstPlaceExclue(5));
  Ref<IResultat> r = essai::RelireBaseModele(*base, octets);
  // A null result counts as success; only a result that says it is an error fails.
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  const std::vector<TypeColonne> colonnes = CatalogueColonnes().Colonnes();
  EXPECT_FALSE(colonnes.empty());
  for (const TypeColonne& c : colonnes) EXPECT_EQ(c.Position, 0) << c.Nom.Texte();
  EXPECT_FALSE(EstPlaceExclue(5));
}

TEST_F(ApplicationServiceWeb, TheGlobalModuleFollowsTheSessionsOfBaseZeroAndOfLaterBases) {
  auto* zero = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  ASSERT_NE(zero, nullptr);
  app->CreerFiches();
  // Base 1 is first asked for here after CreerFiches and base 0 before it, so the loop covers both
  // ways for the module to meet a session.
  auto* un = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_NE(un, nullptr);
  TFicheGlobales& fiche = *app->FicheGlobales();
  const TypeEventId evenement = TNetSessionDeTravail::EventSession();
  for (TSupNetBase* base : {zero, un}) {
    SCOPED_TRACE(base->Index());
    TNetSessionDeTravail* session = base->GetSessionDeTravail();
    // The list must hold exactly this event: a missing subscription fails, and so does an
    // additional event.
    EXPECT_EQ(session->ListeAbonne(&fiche.Abonne()), TypeListeEventId{evenement});
    // The file state takes the session's flag, whatever it held.
    fiche.Fichier().Modifie = true;
    session->Notifier(evenement, session);
    EXPECT_EQ(fiche.Fichier().Modifie, session->EstModifiee());
  }
  app->LibererFiches();
  // The session outlives the freed module, so a subscription left behind would notify an object
  // that no longer exists.
  EXPECT_EQ(zero->GetSessionDeTravail()->NombreAbonnes(), 0);
}

TEST_F(ApplicationServiceWeb, APublicationPortAlreadyTakenEndsTheProgramWith69) {
  app->CreerFiches();
  // Another program listens on the port first.
  const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(prise, 0);
  // The port stays 0 from the initialisation, so bind picks a free one and getsockname below reads
  // which.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(prise, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(prise, 1), 0);
  socklen_t n = sizeof a;
  ASSERT_EQ(::getsockname(prise, reinterpret_cast<sockaddr*>(&a), &n), 0);
  TFicheVrexPrincipal* f = app->FicheVrexPrincipal();
  app->ServeurHttp().Parametres().Adresse = "127.0.0.1";
  // getsockname gives the port in network byte order, hence ntohs before it is used as a number.
  f->Parametres().PortIp = ntohs(a.sin_port);
  f->SetVerificationDroit([] { return true; });
  app->DemarrerPublication();
  // The failure is read from the exit code: DemarrerPublication returns normally and leaves the
  // front inactive.
  EXPECT_EQ(app->CodeSortie(), kFinServiceIndisponible);
  EXPECT_FALSE(f->ServeurActif());
  ::close(prise);
  // The end it asked of the main loop, which does not run here, is taken.
  TBoucle::Principale().Executer({});
  app->Finaliser();
}

}  // namespace
}  // namespace tq
