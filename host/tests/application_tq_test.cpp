// The web-service application object started in-process: its start-up and
// shut-down sequences, the publication once base 0, the login value and the
// right are there, the service's names and its registration with a unit
// folder of the test's and a scripted systemctl.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "base/text/conversion.h"
#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"
#include "host/application/application_service_web.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/fiche_net_client.h"
#include "host/client/parametres_connexion.h"
#include "host/http/evenements_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/serveur_vrex_http.h"
#include "host/tests/serveur_hote_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/dossiers/programme.h"
#include "platform/service/service_control_manager.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/tests/entites_essai.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string LireFichierApplication(const std::string& f) {
  std::ostringstream o;
  o << std::ifstream(f).rdbuf();
  return o.str();
}

// The sequence of the end as the server's journal sees it: its stop, and
// whether the base still existed then.
class TJournalSequence : public TObjetInterfacable, public virtual IJournalHttp {
 public:
  TQ_CLASSE(TJournalSequence, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IJournalHttp)
  bool GetActif() override { return true; }
  // Ignored on purpose of the interface: GetActif answers true whatever is set, so the journal
  // cannot be switched off during the end.
  void SetActif(bool) override {}
  bool Accepte(const TEvenementHttp&) override { return true; }
  void Ecrire(const TEvenementHttp& e) override {
    // The existence of base 0 is asked at the moment of the stop, which is how the entry proves
    // the order. Without a sequence nothing is recorded.
    if (e.Type() == kDesactivationHttp && sequence)
      sequence->push_back(GetApplicationNetlib()->ExisteNetBase(0) ? "arret, base 0 la" : "arret, sans base");
  }
  // Borrowed from the application; the test sets it back to null before the application is
  // destroyed.
  std::vector<std::string>* sequence = nullptr;
};

// The program's class with a fixture's base 0, which records its end.
class TBaseSequence : public essai::TBaseEssai {
 public:
  using essai::TBaseEssai::TBaseEssai;
  ~TBaseSequence() override {
    if (sequence) sequence->push_back("base liberee");
  }
  // Points into the derived application class, whose members go before the base class's destructor
  // runs. The bases must therefore be freed earlier, in the application's end.
  std::vector<std::string>* sequence = nullptr;
};

class TApplicationServiceWebEssai : public TApplicationServiceWeb {
 public:
  TQ_CLASSE_APPLICATION(TApplicationServiceWebEssai, TApplicationServiceWeb)
  std::vector<std::string> sequence;

 protected:
  // The base is handed over to the caller as a raw pointer; its destructor adds "base liberee" to
  // the sequence when the application frees it.
  TNetBase* CreerNetBase(int32_t index) override {
    auto* b = new TBaseSequence(index);
    b->sequence = &sequence;
    return b;
  }
};

// The language module loaded, the registry, the data folder and the
// service manager's folders the test's, its messages recorded.
struct ApplicationTQ : ::testing::Test {
  void SetUp() override {
    // Loaded before the application exists, because titles and messages are compared with
    // translated texts.
    ASSERT_TRUE(TChangementDeLangue::ChargerModule(std::string(CheminEssai("langues")) + "/Francais.langue", nullptr));
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({d + "/machine.xml", "", d + "/utilisateur.xml"});
    for (const auto& [nom, valeur] : std::vector<std::pair<std::string, std::string>>{
             {"XDG_DATA_HOME", d + "/donnees"},
             {"TQ_DOSSIER_UNITES", d + "/unites"},
             {"TQ_DOSSIER_IDENTIFIANTS", d + "/identifiants"},
             {"TQ_SYSTEMCTL", d + "/systemctl"},
             {"TQ_PROGRAMME_SERVICE", "/opt/tq/tq_service_web"},
             {"TQ_COMPTE_SERVICE", "tavernoquilix"}}) {
      const char* v = std::getenv(nom.c_str());
      // The old value is copied before setenv, which may invalidate the pointer from getenv. An
      // unset variable is kept as nullopt, so that TearDown can tell it from an empty one.
      environnement.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
      ::setenv(nom.c_str(), valeur.c_str(), 1);
    }
    fs::create_directories(d + "/unites");
    // The script appends its arguments to "appels" and reports an inactive unit when the second
    // one is "show". The final exit 0 is needed: for any other command the failed test on the line
    // before would leave status 1.
    std::ofstream(d + "/systemctl") << "#!/bin/sh\necho \"$@\" >> '" << d << "/appels'\n"
                                       "[ \"$2\" = show ] && echo ActiveState=inactive\nexit 0\n";
    // A file made by ofstream is not executable. The temporary stream was closed at the end of its
    // statement, so the script is complete and no longer open for writing.
    fs::permissions(d + "/systemctl", fs::perms::owner_all);
    // Written before the application is created, so the values are there whenever it reads them.
    // Port 0 lets the system choose, and "IpAutorisee" differs from the loopback address the
    // requests come from.
    TRegistre r;
    r.SetRacine(TFicheVrexPrincipal::kRacine);
    r.EcrireEntier("PortIp", 0);
    r.EcrireChaine("AdresseIp", "127.0.0.1");
    r.EcrireChaine("IpAutorisee", "10.1.2.3");
    // Each message is kept as "title|text" and answered with OK at once, so no dialog waits for a
    // user.
    InstallerPresentationMessage([this](bool, std::string_view texte, std::string_view titre, TGenreMessage,
                                        TBoutonsMessage, IControle*, int, int, int, bool) {
      messages.push_back(std::string(titre) + "|" + std::string(texte));
      return kResultatOk;
    });
    ASSERT_TRUE(DefinirClasseApplication(TApplicationServiceWebEssai::ClasseStatique()));
    app = dynamic_cast<TApplicationServiceWebEssai*>(GetApplicationQuorv());
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    // The application ends while the recorder, the registry and the environment are still the
    // test's. The recorder, which captures this fixture, must then be removed before the fixture
    // is destroyed.
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
    InstallerPresentationMessage(nullptr);
    DefinirEmplacementsRegistre(ancien);
    // A variable that was unset before the test is removed again, not left empty.
    for (const auto& [nom, valeur] : environnement)
      valeur ? ::setenv(nom.c_str(), valeur->c_str(), 1) : ::unsetenv(nom.c_str());
  }
  // Connected to server 12 with a login and the right, as the client state
  // machine leaves it.
  void Connecter() {
    // Call it after Initialiser: the last step goes through the front, which must exist by then.
    app->InstallerLogin({"essai", "m0t"});
    app->SetServeurDonnees(12, "-P \"Le planning\"");
    app->FicheVrexPrincipal()->SetVerificationDroit([] { return true; });
  }
  // Each entry holds title and text, so a fragment of either one matches.
  bool Contient(const std::string& morceau) const {
    for (const std::string& m : messages)
      if (m.find(morceau) != std::string::npos) return true;
    return false;
  }

  TDossierTemporaire temporaire{"appli_tq"};
  // Initialised from temporaire, so it must stay declared after it.
  const std::string d = temporaire.Chemin();
  TEmplacementsRegistre ancien;
  std::vector<std::pair<std::string, std::optional<std::string>>> environnement;
  std::vector<std::string> messages;
  TApplicationServiceWebEssai* app = nullptr;
};

TEST_F(ApplicationTQ, TitlesCodesAndTheAccessors) {
  app->Initialiser();
  EXPECT_EQ(app->Titre(), "TAVERNOQUILIX 2009");
  EXPECT_EQ(app->TitreApplication().rfind(TraduireDefaut("SupVersionServiceWeb") + " TAVERNOQUILIX", 0), 0u)
      << app->TitreApplication();
  EXPECT_EQ(app->GetCodeApplication(), "tqw");
  EXPECT_EQ(app->GetTitreApplication(), "Service Web TAVERNOQUILIX");
  EXPECT_EQ(app->GetCodeLangue(), "it");
  EXPECT_EQ(GetApplicationTQ(), app);
  EXPECT_EQ(TApplicationTQBase::GetInstance(), app);
  EXPECT_EQ(GetApplicationServiceWeb(), app);
  // The version is forced to 3.2 so that the title does not depend on the program's own. Finding "
  // 3.2." at index 13, the length of "TAVERNOQUILIX", shows that the number follows the name
  // directly.
  TypeVersion v = app->GetVersion();
  v.Majeur = 3;
  v.Mineur = 2;
  EXPECT_EQ(app->GetTitreVersion(v, 0, {}).find(" 3.2."), std::string("TAVERNOQUILIX").size()) << app->GetTitreVersion(v, 0, {});
  app->Finaliser();
}

// The same idle step runs three times: with nothing ready it starts the pages alone, with the
// right and the login it still does not publish, and with base 0 in the loaded state it does.
TEST_F(ApplicationTQ, PagesAtOnceAndTheServiceOnceBaseLoginAndRightAreThere) {
  app->Initialiser();
  TFicheVrexPrincipal* f = app->FicheVrexPrincipal();
  ASSERT_NE(f, nullptr);
  bool fait = true;
  app->TraiterEtatClient(app, fait);
  TWzServeurHttp& s = app->ServeurHttp();
  ASSERT_TRUE(s.Actif());
  EXPECT_FALSE(f->ServeurActif());
  EXPECT_EQ(s.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  const std::string r = EchangerHote(s.Port(), "GET /manuel HTTP/1.1\r\nHost: h\r\n\r\n");
  // A request for the manual needs no credentials, so the pages must answer before any login is
  // known.
  EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r.substr(0, 200);
  // The viewers admit only "IpAutorisee", here another address than ours.
  EXPECT_EQ(EchangerHote(s.Port(), "GET /log.html HTTP/1.1\r\nHost: h\r\n\r\n").rfind("HTTP/1.1 403 ", 0), 0u);
  // The right and the login before the base is loaded: still the pages only.
  f->SetVerificationDroit([] { return true; });
  app->SetAutorisationSoap("Basic ZXNzYWk6bTB0");
  app->TraiterEtatClient(app, fait);
  EXPECT_FALSE(f->ServeurActif());
  // The state machine publishes in state 29.
  ASSERT_NE(app->GetNetBase(0), nullptr);
  // The state is set by hand, which replaces the whole connection to a data server; the idle step
  // then publishes and moves on to EnEdition.
  app->EcranClient()->SetEtatClient(TypeEtatClient::BaseChargee);
  app->TraiterEtatClient(app, fait);
  ASSERT_TRUE(f->ServeurActif());
  EXPECT_EQ(app->EcranClient()->GetEtatClient(), TypeEtatClient::EnEdition);
  EXPECT_NE(s.Aiguilleur().GetTraitementParDefaut(TAiguilleurHttp::kMethodePost), nullptr);
  // The address comes from the registry value written in SetUp, which shows that the front's
  // settings reached the server.
  EXPECT_EQ(s.Parametres().Adresse, "127.0.0.1");
  app->Finaliser();
}

// "TestNewHttp" 0: the publication goes through the front's older server on
// the same port, the pages' server stopped.
TEST_F(ApplicationTQ, WithTestNewHttpOffThePublicationUsesTheOlderServer) {
  // The front's settings are changed before Initialiser, so it finds them whenever it reads them.
  TRegistre r;
  r.SetRacine(TFicheVrexPrincipal::kRacine);
  r.EcrireEntier("TestNewHttp", 0);
  r.EcrireEntier("DiffererTraitementSoap", 0);
  app->Initialiser();
  TFicheVrexPrincipal* f = app->FicheVrexPrincipal();
  f->SetVerificationDroit([] { return true; });
  // The same value is sent as Authorization in the call below; the two must be equal byte for byte
  // for the call to pass.
  app->SetAutorisationSoap(kIdentificationHote);
  ASSERT_NE(app->GetNetBase(0), nullptr);
  bool fait = true;
  app->EcranClient()->SetEtatClient(TypeEtatClient::BaseChargee);
  app->TraiterEtatClient(app, fait);
  ASSERT_TRUE(f->ServeurActif());
  EXPECT_FALSE(app->ServeurHttp().Actif());
  ASSERT_TRUE(f->ServeurVrex().Actif());
  // The configured port is 0, so the real one has to be asked of the running server.
  const uint16_t port = f->ServeurVrex().Port();
  EXPECT_EQ(EchangerHote(port, "GET /manuel HTTP/1.1\r\nHost: h\r\n\r\n")
                .rfind("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=iso-8859-1\r\n", 0),
            0u);
  const std::string appel = "POST /soap HTTP/1.1\r\nHost: h\r\n" + kActionVersionHote + "Authorization: " +
                            kIdentificationHote + "\r\nContent-Length: " + std::to_string(kCorpsVersionHote.size()) +
                            "\r\n\r\n" + kCorpsVersionHote;
  // A failed call is answered with a fault document, so the body is searched for the response's
  // name; receiving an answer alone would prove little.
  EXPECT_NE(EchangerHote(port, appel).find("VersionResponse"), std::string::npos);
  app->Finaliser();
}

TEST_F(ApplicationTQ, TheCommandLineGivesTheRoadAndNamesThePlanningToTheFront) {
  // The command line is global to the process; it is kept here and put back once the application
  // has ended.
  const std::vector<std::string> ancienne = LigneDeCommande();
  // "-P" must come out as the planning's name in the front and "-ST" as the TCP port of the data
  // client. Together they select the command line's own parameter set and a direct connection.
  DefinirLigneDeCommande(std::vector<std::string>{"tq_service_web", "-P", "Le planning", "-ST", "50003"});
  app->Initialiser();
  TFicheNetClient* module = app->FicheNetClient();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->ParametresReseau().GetNomCourant(), TFicheNetClient::kLigneDeCommande);
  EXPECT_TRUE(module->ParametresCourants()->GetConnexionDirecte());
  EXPECT_EQ(module->ClientDonnees().PortTcpServeur(), "50003");
  EXPECT_EQ(app->FicheVrexPrincipal()->NomPlanningTexte(), "Le planning");
  app->Finaliser();
  EXPECT_EQ(app->FicheNetClient(), nullptr);
  DefinirLigneDeCommande(ancienne);
  // The registry's set was written at the end, never the command line's road.
  TRegistre r;
  r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + "\\Connexion");
  std::string date, port;
  r.LireChaineUtilisateur("Derniere Sauvegarde", "", date);
  r.LireChaineUtilisateur("Port TCP du Serveur", "", port);
  EXPECT_GT(LireDateSauvegarde(date), 0);
  // Not 50003: the port given on the command line must stay out of the saved set.
  EXPECT_EQ(port, "49300");
  // The default of -1 tells a mode saved as 0 from a value that was not written.
  EXPECT_EQ(r.LireEntierUtilisateur("Mode Connexion Serveur", -1), 0);
}

TEST_F(ApplicationTQ, SigtermFreesTheFrontBeforeTheBases) {
  auto journal = Nouveau<TJournalSequence>();
  journal->sequence = &app->sequence;
  app->ServeurHttp().Journaux().Ajouter(Ref<IJournalHttp>(journal));
  // Posted before Executer, so the whole sequence runs inside the main loop, where the signal has
  // to be handled.
  TBoucle::Principale().Poster([this] {
    // Base 0 has to exist for the publication and for the last two expected entries.
    app->GetNetBase(0);
    app->SetAutorisationSoap("Basic ZXNzYWk6bTB0");
    app->FicheVrexPrincipal()->SetVerificationDroit([] { return true; });
    app->EcranClient()->SetEtatClient(TypeEtatClient::BaseChargee);
    bool fait = true;
    app->TraiterEtatClient(app, fait);  // the idle step, at once
    // Recorded and not asserted, so that a failed publication appears in the same comparison as
    // the order of the end.
    app->sequence.push_back(app->FicheVrexPrincipal()->ServeurActif() ? "publie" : "non publie");
    // By default SIGTERM would kill the test process. Reaching the checks after Executer shows
    // that the application took the signal and left its loop.
    std::raise(SIGTERM);
  });
  app->Executer();
  journal->sequence = nullptr;  // the destructor stops the server again
  EXPECT_EQ(app->ErreurDemarrage(), "");
  EXPECT_EQ(app->FicheVrexPrincipal(), nullptr);
  // The order is the point: the server stops while base 0 still exists, and the base is freed
  // afterwards, so no request can meet a freed base.
  const std::vector<std::string> attendu = {"publie", "arret, base 0 la", "base liberee"};
  // Guards the range below, which would run past the end of a shorter sequence. Further entries
  // are allowed.
  ASSERT_GE(app->sequence.size(), attendu.size());
  EXPECT_EQ(std::vector<std::string>(app->sequence.begin(), app->sequence.begin() + 3), attendu);
}

TEST_F(ApplicationTQ, TheLoginCheckComparesTheConnectedUserWithTheTable) {
  app->Initialiser();
  TFicheVrexPrincipal& f = *app->FicheVrexPrincipal();
  TEcranClientNouveau& e = *app->EcranClient();
  TypeUtilisateur u{};
  u.Numero = 77;
  u.Nom = ChaineVersChaineCourte32("ADMIN");
  u.Identifiant = CrypterIdentifiant("ADMIN");
  // Only u enters the table. autre keeps number 77 with another identifier and absent keeps the
  // identifier with number 78, so each refusal has a single cause.
  ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(u));
  TypeUtilisateur autre = u;
  autre.Identifiant = CrypterIdentifiant("AUTRE");
  TypeUtilisateur absent = u;
  absent.Numero = 78;
  struct Cas {
    const char* nom;
    const TypeUtilisateur* connecte;
    bool demande, accepte, message;
  };
  // With no check asked, even nobody is accepted. With one asked, a user who does not match is
  // refused with a message, while nobody connected is refused without one.
  const Cas cas[] = {
      {"no check asked", nullptr, false, true, false},
      {"the same user", &u, true, true, false},
      {"another identifier", &autre, true, false, true},
      {"a user no longer in the table", &absent, true, false, true},
      {"nobody and no dialog", nullptr, true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Emptied for each row, so that a message from the row before cannot satisfy this one.
    messages.clear();
    e.SetUtilisateurConnecte(c.connecte);
    // This flag is what asks for the check. VerifierLogin must clear it whether it accepts or
    // refuses, so it is set again in each row.
    f.SetTraitementEnCours(c.demande);
    EXPECT_EQ(f.VerifierLogin(true), c.accepte);
    EXPECT_FALSE(f.GetTraitementEnCours());
    EXPECT_EQ(Contient(TraduireDefaut("EslPrincipalVosDroitsInsuff")), c.message);
  }
  // The search makes user 77 the current one, which is the one the removal takes. The table is
  // reached through a global function, so the user must not stay for other tests.
  ASSERT_TRUE(BaseUtilisateurs().ChercherUtilisateur(77));
  BaseUtilisateurs().SupprimerUtilisateurCourant();
  app->Finaliser();
}

TEST_F(ApplicationTQ, ServiceNamesUnconnectedAndOnServerTwelve) {
  app->Initialiser();
  const TServiceControlManager scm;
  EXPECT_EQ(app->ServiceNT().NomService, "VREXEBTQ70Service");
  EXPECT_EQ(app->ServiceNT().NomAffichage, "Service Web TQ70");
  EXPECT_EQ(app->ServiceNT().Parametres, "");
  // The translation is in Windows-1252 and the description in UTF-8, so a direct comparison would
  // fail on accented letters.
  EXPECT_EQ(app->ServiceNT().Description, Cp1252VersUtf8(TraduireDefaut("ApplicationServiceWebServiceDescription")));
  Connecter();
  EXPECT_TRUE(app->EstConnecteAuServeurDonnees());
  // The number of the data server ends the name, so registrations for two servers get two
  // different units.
  EXPECT_EQ(app->ServiceNT().NomService, "VREXEBTQ70Service12");
  EXPECT_EQ(app->ServiceNT().NomAffichage.rfind("Service Web TQ70 ", 0), 0u);
  EXPECT_EQ(app->ServiceNT().Parametres, " -P \"Le planning\"");
  // The login goes to the credential, never into the parameters.
  EXPECT_EQ(app->ServiceNT().Identification, "ESSAI:M0T\n");
  // Only the text of the unit is composed here; nothing is registered.
  const std::string unite = scm.TexteUnite(app->ServiceNT());
  EXPECT_NE(unite.find("Description=Quorv - Service Web TQ70"), std::string::npos) << unite;
  // The first and the last occurrence coincide, so the prefix stands once even if both the name
  // and the unit's writer could add it. The line above has already shown that it is present.
  EXPECT_EQ(unite.find("Quorv - "), unite.rfind("Quorv - ")) << unite;
  EXPECT_EQ(unite.find("ESSAI"), std::string::npos) << unite;
  // The parameters are split into separately quoted arguments, with "Le planning" kept as one, and
  // "-svc" is added at the end.
  EXPECT_NE(unite.find("ExecStart=\"/opt/tq/tq_service_web\" \"-P\" \"Le planning\" \"-svc\""), std::string::npos) << unite;
  app->Finaliser();
}

TEST_F(ApplicationTQ, RegistrationRefusedUnconnectedTwiceAndInServiceMode) {
  app->Initialiser();
  const std::string fichierUnite = d + "/unites/VREXEBTQ70Service12.service";
  // Not connected yet: the command must answer with a message and leave the folder of units empty.
  app->CmdEnregistrerServiceNTClick();
  EXPECT_TRUE(Contient(TraduireDefaut("EcrVrexPrincipalServiceInstallationImpossible")));
  EXPECT_TRUE(fs::is_empty(d + "/unites"));
  Connecter();
  messages.clear();
  app->CmdEnregistrerServiceNTClick();
  EXPECT_TRUE(app->ServiceCree());
  EXPECT_TRUE(Contient("sera exécuté comme un service Windows")) << ::testing::PrintToString(messages);
  ASSERT_TRUE(fs::exists(fichierUnite));
  const std::string credit = d + "/identifiants/VREXEBTQ70Service12.service.identification";
  struct stat st {};
  ASSERT_EQ(::stat(credit.c_str(), &st), 0);
  // The mask drops the file type bits. 0600 lets the owner alone read the file, which holds the
  // login in clear.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LireFichierApplication(credit), "ESSAI:M0T\n");
  messages.clear();
  // The unit from the first registration is still there, so the second click must report a
  // duplicate.
  app->CmdEnregistrerServiceNTClick();
  EXPECT_TRUE(Contient(TraduireDefaut("EcrVrexPrincipalServiceInstallationEnDoubleImpossible")));
  // As a service: neither removal command acts, and creation fails.
  app->ServiceNT().ModeService = true;
  messages.clear();
  // Both removal commands are tried before the check, so the surviving unit file answers for the
  // two of them.
  app->CmdDesenregistrerServiceNTClick();
  app->CmdDesenregistrerServicesNTTQClick();
  EXPECT_TRUE(fs::exists(fichierUnite));
  EXPECT_TRUE(Contient("ne soit pas démarré en tant que service Windows")) << ::testing::PrintToString(messages);
  // The unit is deleted by hand, so that the next creation fails because of the service mode and
  // not as a duplicate.
  fs::remove(fichierUnite);
  messages.clear();
  app->CmdEnregistrerServiceNTClick();
  EXPECT_FALSE(app->ServiceCree());
  EXPECT_TRUE(Contient("Veuillez renouveler l'opération plus tard.")) << ::testing::PrintToString(messages);
  app->ServiceNT().ModeService = false;
  app->Finaliser();
}

TEST_F(ApplicationTQ, BulkRemovalTakesOnlyOurUnits) {
  app->Initialiser();
  Connecter();
  app->CmdEnregistrerServiceNTClick();
  ASSERT_TRUE(app->ServiceCree());
  // A unit of another maker whose description holds "TQ", and one of ours
  // from another product.
  std::ofstream(d + "/unites/autre.service") << "[Unit]\nDescription=Outil TQ\n[Service]\nExecStart=/bin/true\n";
  // This unit carries the maker's prefix but another product, while the one above holds "TQ"
  // without the prefix. Neither mark alone may be enough to remove a unit.
  std::ofstream(d + "/unites/notre.service")
      << "[Unit]\nDescription=Quorv - Autre produit\n[Service]\nExecStart=\"/opt/autre\"\n";
  messages.clear();
  app->CmdDesenregistrerServicesNTTQClick();
  EXPECT_TRUE(app->ServicesProduitSupprimes());
  EXPECT_FALSE(fs::exists(d + "/unites/VREXEBTQ70Service12.service"));
  // The credential must go with its unit, or the login would stay on the disk without a service.
  EXPECT_FALSE(fs::exists(d + "/identifiants/VREXEBTQ70Service12.service.identification"));
  EXPECT_TRUE(fs::exists(d + "/unites/autre.service"));
  EXPECT_TRUE(fs::exists(d + "/unites/notre.service"));
  // One message names what was removed; the other two units bring none of their own.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Quorv - Service Web TQ70"), std::string::npos) << messages[0];
  // Nothing left: no message.
  messages.clear();
  app->CmdDesenregistrerServicesNTTQClick();
  // The flag describes the last run: it was true after the first removal and must fall back to
  // false when nothing is found.
  EXPECT_FALSE(app->ServicesProduitSupprimes());
  EXPECT_TRUE(messages.empty());
  app->Finaliser();
}

}  // namespace
}  // namespace tq
