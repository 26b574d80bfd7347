/*
 * Drives the SOAP front through real HTTP exchanges on a local server, from reading its settings
 * to starting, serving and stopping. A client thread sends each request while the test thread runs
 * the main loop that answers it, and the client ends that loop once it has the reply. Registry,
 * messages and journal are redirected to the fixture, so a test sees what a start wrote, told or
 * logged. Port 0 is stored before most starts so that parallel runs do not collide. The last tests
 * cover the login check, calls held back by a reload, and the idle step.
 */
#include "host/publication/fiche_vrex_principal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "host/http/evenements_http.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/tests/serveur_hote_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

const std::string& kAutorisationFront = kIdentificationHote;

// Each header constant must end with its own CRLF, since the next header is appended straight
// after it. Content-Length is taken from the body, so the two cannot drift apart.
std::string PostVersion(bool identifie) {
  std::string entetes = kActionVersionHote;
  if (identifie) entetes += "Authorization: " + kAutorisationFront + "\r\n";
  return "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + entetes +
         "Content-Length: " + std::to_string(kCorpsVersionHote.size()) + "\r\n\r\n" + kCorpsVersionHote;
}

// The front on a server of its own, its settings in a registry of its own and
// its messages recorded.
struct FrontSoap : ::testing::Test {
  void SetUp() override {
    // Saved before the redirection, because TearDown() puts these locations back for the tests
    // that follow.
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({temporaire.Chemin() + "/machine.xml", "", temporaire.Chemin() + "/utilisateur.xml"});
    registre.SetRacine(TFicheVrexPrincipal::kRacine);
    InstallerPresentationMessage([this](bool, std::string_view texte, std::string_view, TGenreMessage,
                                        TBoutonsMessage, IControle*, int, int, int, bool) {
      messages.emplace_back(texte);
      return kResultatOk;
    });
    serveur.SetClasseConnexion<TConnexionServiceWeb>();
    auto w = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
    // The raw pointer is taken before the move: the dispatcher then owns the handler, and wsdl
    // stays usable as long as the dispatcher keeps it.
    wsdl = w.get();
    serveur.Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(w));
    journal = Nouveau<TJournalEssai>();
    serveur.Journaux().Ajouter(journal);
  }
  void TearDown() override {
    // The front goes first, while the server and WSDL handler it was given still exist. The
    // message hook captures this, so it must not outlive the fixture.
    fiche.reset();
    InstallerPresentationMessage(nullptr);
    DefinirEmplacementsRegistre(ancien);
  }
  // The front as created at start-up, after the given settings were stored.
  TFicheVrexPrincipal& Creer(bool droit = true) {
    // The new front is built before the assignment destroys an earlier one, so a test that needs
    // the old one gone first calls fiche.reset(). References returned earlier dangle after either.
    fiche = std::make_unique<TFicheVrexPrincipal>(serveur, *wsdl, [] { return kAutorisationFront; });
    fiche->SetVerificationDroit([droit] { return droit; });
    return *fiche;
  }
  // The main loop runs as the program's does: a nested wait would hold the
  // SOAP calls back.
  std::string Echanger(const std::string& requete) {
    std::string r;
    std::thread client([&] {
      TClientEssai c(serveur.Port());
      c.Envoyer(requete);
      r = c.LireReponse();
      TBoucle::Principale().Terminer();
    });
    // Returns once the client thread has called Terminer(). The join comes before r is read, and
    // keeps the captured references valid for the thread's whole life.
    TBoucle::Principale().Executer({});
    client.join();
    return r;
  }

  // Members are destroyed in reverse order, so the front goes before the server and the temporary
  // folder goes last.
  TDossierTemporaire temporaire{"front"};
  TEmplacementsRegistre ancien;
  TRegistre registre;
  std::vector<std::string> messages;
  TWzServeurHttp serveur{TServeurHoteEssai::Parametres()};
  TTraitementRequeteWsdlServiceWeb* wsdl = nullptr;
  Ref<TJournalEssai> journal;
  std::unique_ptr<TFicheVrexPrincipal> fiche;
};

TEST_F(FrontSoap, SettingsReadNormalisedAndWrittenAtEachStart) {
  // The order matters: ecrits in each case below lists its expected values in the same order.
  const char* noms[] = {"PortIp", "RPCLiteral", "TailleLimite", "AppliquerTailleLimite", "DiffererTraitementSoap",
                        "DiffererErreur401", "UniquementTypesSimples"};
  struct Cas {
    int32_t rpcLiteral;  // -1: no value stored
    bool litteral;
    std::vector<int32_t> ecrits;
  };
  // A stored 5 is read as true and written back as 1, while a missing value gives the same result
  // as a stored 0.
  const Cas cas[] = {
      {-1, false, {0, 0, 100, 0, 1, 1, 0}},
      {5, true, {0, 1, 100, 0, 1, 1, 0}},
      {0, false, {0, 0, 100, 0, 1, 1, 0}},
  };
  {
    TFicheVrexPrincipal& f = Creer();
    const TFicheVrexPrincipal::TParametres& p = f.Parametres();
    EXPECT_EQ(p.PortIp, 8080);
    EXPECT_FALSE(p.RpcLiteral);
    EXPECT_EQ(p.TailleLimite, 100);
    EXPECT_FALSE(p.AppliquerTailleLimite);
    EXPECT_TRUE(p.DiffererTraitementSoap);
    EXPECT_TRUE(p.DiffererErreur401);
    EXPECT_FALSE(p.UniquementTypesSimples);
    // Getting the default -7 back shows the value is absent: creating the front writes nothing,
    // only starting does.
    for (const char* n : noms) EXPECT_EQ(registre.LireEntier(n, -7, 0), -7) << n;
  }
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.rpcLiteral);
    // Each case gets its own pair of files, such as 1machine.xml and 1utilisateur.xml, so values
    // written by one start cannot feed the next.
    const std::string d = temporaire.Chemin() + "/" + std::to_string(++n);
    DefinirEmplacementsRegistre({d + "machine.xml", "", d + "utilisateur.xml"});
    registre.EcrireEntierMachine("PortIp", 0);  // the kernel picks a free port
    if (c.rpcLiteral >= 0) registre.EcrireEntierMachine("RPCLiteral", c.rpcLiteral);
    TFicheVrexPrincipal& f = Creer();
    f.DemarrerServeurHttp();
    ASSERT_TRUE(f.ServeurActif());
    EXPECT_EQ(wsdl->Litteral(), c.litteral);
    const std::string description = CorpsReponseHote(Echanger("GET /wsdl HTTP/1.1\r\nHost: h\r\n\r\n"));
    // The description must show exactly one of the two styles, matching the flag on the handler.
    EXPECT_EQ(description.find("use=\"literal\"") != std::string::npos, c.litteral);
    EXPECT_EQ(description.find("use=\"encoded\"") != std::string::npos, !c.litteral);
    for (size_t i = 0; i < std::size(noms); ++i) {
      int32_t v = -7;
      // Read from the user hive itself: the inputs were stored at machine level, yet the start
      // writes all seven values for the user. No expected value is -7, so the initial v cannot
      // pass for a written one.
      registre.LireEntierCle(TRucheRegistre::Utilisateur, TFicheVrexPrincipal::kRacine, v, noms[i]);
      EXPECT_EQ(v, c.ecrits[i]) << noms[i];
    }
    f.ArreterServeurHttp();
    fiche.reset();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(FrontSoap, TheSoapHandlerLivesFromStartToStop) {
  registre.EcrireEntierMachine("PortIp", 0);
  TFicheVrexPrincipal& f = Creer();
  EXPECT_EQ(serveur.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  // The second round shows that a stopped front can start again and install its handler anew.
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    f.SetConnecteServeurDonnees(true);
    f.DemarrerServeurHttp();
    ASSERT_TRUE(f.ServeurActif());
    EXPECT_NE(serveur.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
    // rfind with position 0 is a prefix test: it returns 0 only when the reply starts with this
    // text.
    EXPECT_EQ(Echanger(PostVersion(false)).rfind("HTTP/1.1 401 ", 0), 0u);
    const std::string r = Echanger(PostVersion(true));
    EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r;
    EXPECT_NE(CorpsReponseHote(r).find("VersionResponse"), std::string::npos) << r;
    f.ArreterServeurHttp();
    EXPECT_FALSE(f.ServeurActif());
    // Stopping also clears the connection flag, which is why each round sets it again.
    EXPECT_FALSE(f.ConnecteServeurDonnees());
    // Stopped: no default POST handler, which a POST would meet as 404.
    EXPECT_EQ(serveur.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  }
}

TEST_F(FrontSoap, RefusalsAndFailuresToStart) {
  registre.EcrireEntierMachine("PortIp", 0);
  {
    // Without the right, the start returns without throwing, after one message and before any
    // setting is written.
    TFicheVrexPrincipal& f = Creer(false);
    f.DemarrerServeurHttp();
    EXPECT_FALSE(f.ServeurActif());
    EXPECT_EQ(messages, std::vector<std::string>{TraduireDefaut("SupRessourceSuppressionImpossibleDroitUtilisateur")});
    EXPECT_EQ(registre.LireEntier("TailleLimite", -7, 0), -7);  // nothing written
    fiche.reset();
  }
  // The port is taken: the activation error is told, then raised to the caller.
  TWzServeurHttp occupant(TServeurHoteEssai::Parametres());
  occupant.Activer();
  // The machine value is still 0, so the clash happens only because the user value takes
  // precedence.
  registre.EcrireEntierUtilisateur("PortIp", occupant.Port());
  TFicheVrexPrincipal& f = Creer();
  // Emptied so that the journal holds only what the failed start logs.
  journal->Vider();
  EXPECT_THROW(f.DemarrerServeurHttp(), EServeurHttp);
  EXPECT_FALSE(f.ServeurActif());
  EXPECT_EQ(journal->types, std::vector<int>{kErreurActivationHttp});
  EXPECT_EQ(serveur.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  // The two values just outside the range 0 to 65535. Each must throw and leave the server
  // inactive.
  for (int32_t port : {-1, 65536}) {
    f.Parametres().PortIp = port;
    registre.EcrireEntierUtilisateur("PortIp", port);
    f.LireParametres();
    EXPECT_THROW(f.DemarrerServeurHttp(), EServeurHttp) << port;
    EXPECT_FALSE(f.ServeurActif());
  }
}

TEST_F(FrontSoap, ActivateCommandChecksTheLoginFirst) {
  registre.EcrireEntierMachine("PortIp", 0);
  TFicheVrexPrincipal& f = Creer();
  EXPECT_TRUE(f.VerifierLogin(true));  // not asked: nothing to check
  f.cmdActiverDesactiverClick();       // no dialog: refused
  EXPECT_FALSE(f.ServeurActif());
  EXPECT_FALSE(f.GetTraitementEnCours());
  // Records the argument of each dialog call. The final three entries are the refused start, the
  // accepted start and the stop, so stopping asks for the login too.
  std::vector<bool> figes;
  bool accepte = false;
  f.SetDialogueLogin([&](bool fige) {
    figes.push_back(fige);
    return accepte;
  });
  f.cmdActiverDesactiverClick();
  EXPECT_FALSE(f.ServeurActif());
  accepte = true;
  f.cmdActiverDesactiverClick();
  EXPECT_TRUE(f.ServeurActif());
  f.SetNomPlanning("Planning de l'universite 2026-2027 tres long");
  // The name is cut to its first 32 characters, which here ends in the middle of 2027. Stopping
  // empties it.
  EXPECT_EQ(f.NomPlanningTexte(), "Planning de l'universite 2026-20");
  EXPECT_EQ(f.NomPlanningTexte().size(), 32u);
  f.cmdActiverDesactiverClick();
  EXPECT_FALSE(f.ServeurActif());
  EXPECT_EQ(f.NomPlanningTexte(), "");
  EXPECT_EQ(figes, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(f.GetTraitementEnCours());
}

TEST_F(FrontSoap, CallsWaitDuringANestedWaitAndAReload) {
  registre.EcrireEntierMachine("PortIp", 0);
  TFicheVrexPrincipal& f = Creer();
  bool rechargement = true;
  f.SetRechargementEnCours([&] { return rechargement; });
  f.DemarrerServeurHttp();
  std::string r;
  // Echanger() is not used here because the test thread must first go through the nested wait, and
  // only then enter the main loop.
  std::thread client([&] {
    TClientEssai c(serveur.Port());
    c.Envoyer(PostVersion(true));
    r = c.LireReponse();
    TBoucle::Principale().Terminer();
  });
  // A nested wait of the program: the body arrives and waits.
  ServirJusqua([&] { return serveur.PostsEnAttente() == 1; });
  // Back in the main loop, the reload still holds it until it ends.
  size_t pendantRechargement = 9;
  asio::steady_timer fin(TBoucle::Principale().Contexte(), std::chrono::milliseconds(100));
  // After 100 ms in the main loop the call must still be pending, then the reload is lifted. The
  // loop ends only after the reply, which needs that change, so the timer has fired before its
  // captured locals go away.
  fin.async_wait([&](const asio::error_code&) {
    pendantRechargement = serveur.PostsEnAttente();
    rechargement = false;
  });
  TBoucle::Principale().Executer({});
  client.join();
  EXPECT_EQ(pendantRechargement, 1u);
  EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r;
  f.ArreterServeurHttp();
}

TEST_F(FrontSoap, TheIdleStepRefreshesTheServiceMenusThenThePendingExclusiveStep) {
  TFicheVrexPrincipal& f = Creer();
  std::vector<std::string> appels;
  bool fait = true;
  f.TraiterRequetesDifferees(fait);  // nothing installed: nothing happens
  f.SetActualisationMenusService([&] { appels.push_back("menus"); });
  f.SetChangementExclusifEnAttente([&] { appels.push_back("exclusif"); });
  // The order is part of the contract: menus first, then the exclusive step. Running them leaves
  // fait as it was passed in, true.
  f.TraiterRequetesDifferees(fait);
  EXPECT_EQ(appels, (std::vector<std::string>{"menus", "exclusif"}));
  EXPECT_TRUE(fait);
}

}  // namespace
}  // namespace tq
