// The client-connection state machine: the network module, the main window's
// core and the SOAP front wired as the program wires them, driven by the main
// loop's idle step against the stand-in timetable server run as a program
// (both roads), and its handlers driven directly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "base/temps/date_heure.h"
#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"
#include "host/client/ecran_client_nouveau.h"
#include "host/client/fiche_globales.h"
#include "host/client/fiche_net_client.h"
#include "host/client/parametres_connexion.h"
#include "host/client/sup_net_base_service_web.h"
#include "host/http/outils_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"
#include "base/flux/flux.h"
#include "model/base/gestionnaire_fichier.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/tests/modele_essai.h"
#include "model/walks/totaux_occupation.h"
#include "model/walks/autorisation_edition.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/commun/octets.h"
#include "net/tests/processus_essai.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/dossiers/programme.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/serveur_http_essai.h"
#include "replica/base/application_netlib.h"
#include "replica/base/commandes_modification.h"

namespace tq {
namespace {

// The configuration holds the encrypted password as hexadecimal text, since its raw bytes could
// not stand in an XML attribute.
std::string MotDePasseEtat(const std::string& mdp) {
  const TypeMotDePasseCrypte m = CrypterMotDePasse(mdp);
  return BinaireVersHexa(m.data(), m.size());
}

// One planning, published and loaded, an administrator and a reader.
std::string ConfigurationEtat(const std::string& version, const std::string& scenario) {
  // version and scenario are inserted as raw XML: an empty version leaves the element out, while
  // scenario is always wrapped in its own element. The single affectation joins server profile 1,
  // user profile 1 and user 1, which is what lets ADM open Planning A.
  return "<serveur-substitut><nom>Serveur</nom>" + version +
         "<dossier-donnees>donnees</dossier-donnees><profils-serveur>"
         "<profil numero=\"1\" nom=\"Planning A\" port-tcp=\"1\" chemin-base=\"a.base\" charge=\"1\" publie=\"1\"/>"
         "</profils-serveur><utilisateurs>"
         "<utilisateur numero=\"1\" nom=\"Administrateur\" identifiant=\"ADM\" mot-de-passe=\"" +
         MotDePasseEtat("PAS") +
         "\" administrateur=\"1\"/></utilisateurs><profils-utilisateurs>"
         "<profil numero=\"1\" nom=\"Modification\" genre=\"1\"/></profils-utilisateurs><affectations>"
         "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
         "</affectations><scenario>" +
         scenario + "</scenario></serveur-substitut>";
}

struct TSubstitutEtat {
  TDossierTemporaire Dossier{"etat_client"};
  TProcessusEssai Processus;
  uint16_t Donnees = 0, Controleur = 0, Udp = 0;

  // A port of 0 lets the system choose a free one, so the real numbers are known only from the
  // line the child prints. Reading that line also makes the caller wait until the server is
  // listening.
  bool Demarrer(const std::string& version = "", const std::string& scenario = "", uint16_t donnees = 0) {
    const std::string d = Dossier.Chemin();
    RemplirFichier(d + "/config.xml", ConfigurationEtat(version, scenario));
    ::chmod((d + "/config.xml").c_str(), 0600);
    ::mkdir((d + "/donnees").c_str(), 0700);
    // Placeholder content is enough here, because the tests using this server go no further than
    // the start of the base's loading.
    RemplirFichier(d + "/donnees/a.base", "base");
    if (!Processus.Lancer({CheminEssai("programme_substitut"), "--config", d + "/config.xml", "--port-donnees",
                           std::to_string(donnees), "--port-controleur", "0", "--port-udp", "0"}))
      return false;
    std::string ligne;
    Processus.LireLigne(ligne);
    // sscanf returns the number of fields it converted; fewer than three means the server did not
    // start as expected.
    return std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu",
                       &Donnees, &Controleur, &Udp) == 3;
  }
};

struct MachineEtatClient : ::testing::Test {
  // The tests look for translated texts, one of them written out in French, so the language module
  // is loaded before any of them.
  static void SetUpTestSuite() {
    ASSERT_TRUE(TChangementDeLangue::ChargerModule(std::string(CheminEssai("langues")) + "/Francais.langue", nullptr));
  }
  void SetUp() override {
    ancien = EmplacementsRegistre();
    ancienneLigne = LigneDeCommande();
    DefinirEmplacementsRegistre({temporaire.Chemin() + "/machine.xml", "", temporaire.Chemin() + "/utilisateur.xml"});
    // No dialog may wait for a user: each text is recorded and the answer is always No.
    InstallerPresentationMessage([this](bool, std::string_view texte, std::string_view, TGenreMessage,
                                        TBoutonsMessage, IControle*, int, int, int, bool) {
      messages.emplace_back(texte);
      return kResultatNon;
    });
    InstallerPresentationMessageAvecDelai(
        [this](std::string_view texte, std::string_view, int, TGenreMessage, TBoutonsMessage, int, bool) {
          messages.emplace_back(texte);
        });
    TBaseUtilisateurs& b = BaseUtilisateurs();
    // The user base, the current server number and BaseChargee are global to the process, so what
    // an earlier test left in them is cleared here.
    b.ViderProfilsServeurs();
    SetNumeroServeurCourant(0);
    BaseChargee = false;
    serveur.SetClasseConnexion<TConnexionServiceWeb>();
    auto w = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
    // The router takes ownership of the handler below; this plain pointer stays for the front,
    // which needs the same object.
    wsdl = w.get();
    serveur.Aiguilleur().AjouterLienUrl(TAiguilleurHttp::kMethodeGet, "wsdl", std::move(w));
  }
  // The modules refer to each other by plain pointer, so they are destroyed in a fixed order: net,
  // then the screen, then the front that net was built on. The message handlers capture this and
  // must be removed before the fixture goes away.
  void TearDown() override {
    net.reset();
    ecran.reset();
    front.reset();
    EnregistrerClientsReseau(nullptr, nullptr);
    SetNumeroServeurCourant(0);
    BaseChargee = false;
    InstallerPresentationMessage(nullptr);
    InstallerPresentationMessageAvecDelai(nullptr);
    DefinirLigneDeCommande(ancienneLigne);
    DefinirEmplacementsRegistre(ancien);
  }

  // The modules as the program makes them, from this command line; the
  // login record holds the credentials.
  void Creer(std::vector<std::string> ligne, const std::string& code = "ADM", const std::string& mdp = "PAS") {
    // The command line starts with the program's name, as argv does, and the options follow it.
    ligne.insert(ligne.begin(), "tq_service_web");
    DefinirLigneDeCommande(ligne);
    // The lambda reads net when it is called, not now: net is created on the next line because it
    // needs the front first. The front must therefore not ask for the authorization before then.
    front = std::make_unique<TFicheVrexPrincipal>(serveur, *wsdl, [this] { return net->AutorisationAttendue; });
    net = std::make_unique<TFicheNetClient>(front.get());
    ecran = std::make_unique<TEcranClientNouveau>();
    net->SetEcran(ecran.get());
    ecran->SetModules(net.get(), front.get());
    ecran->Login().Identifiant = CrypterIdentifiant(code);
    ecran->Login().MotDePasse = CrypterMotDePasse(mdp);
    // Takes the place of the program's exit: the code is kept and the loop ended, so Executer
    // returns to the test.
    net->SurFin = [this](int code, const std::string&) {
      fin = code;
      TBoucle::Principale().Terminer();
    };
    // Records the version asked for and returns false, so no update takes place and the connection
    // can go on.
    net->MiseAJourAutomatique = [this](const TypeVersion& v) {
      misesAJour.push_back(Formater("%d.%d.%d.%d", {v.Majeur, v.Mineur, v.Release, v.Build}));
      return false;
    };
    // The starting state is set last, once the modules know each other.
    ecran->SetEtatClient(TypeEtatClient::DeconnecteDuControleur);
  }

  // The main loop with the state machine as its idle step, until the state
  // is reached (or the program would end, or 20 s pass); the states each
  // idle pass saw.
  bool Executer(TypeEtatClient cible) {
    // A local timer that ends the loop after 20 s, so a machine that gets stuck fails the test
    // instead of hanging it.
    TKrwTimer garde;
    garde.SetInterval(20000);
    garde.SetOnTimer([](TObject*) { TBoucle::Principale().Terminer(); });
    TBoucle::TEtapes e;
    e.Idle = [&](bool& fait) {
      const int etat = static_cast<int>(ecran->GetEtatClient());
      // Only changes are kept: a state seen on several passes in a row gives one entry.
      if (vus.empty() || vus.back() != etat) vus.push_back(etat);
      // Network events may have reached the target between two passes. It is tested before the
      // step, which would otherwise move on from it.
      if (ecran->GetEtatClient() == cible) return TBoucle::Principale().Terminer();
      net->TraiterEtatClient(fait);
      // A state the step itself entered is seen before any event moves on.
      if (ecran->GetEtatClient() == cible) {
        vus.push_back(static_cast<int>(cible));
        TBoucle::Principale().Terminer();
      }
    };
    TBoucle::Principale().Executer(e);
    // False when the timer or SurFin ended the loop first. In the second case fin holds the exit
    // code; after a timeout it is still unchanged.
    return ecran->GetEtatClient() == cible;
  }
  // Looks for the states in this order, with others allowed between them. For vus 2, 20, 23, 25
  // the sequence 2, 23 is found and 23, 2 is not, because the search never goes back.
  bool Vu(std::initializer_list<int> suite) const {
    auto it = vus.begin();
    for (int x : suite) {
      it = std::find(it, vus.end(), x);
      if (it == vus.end()) return false;
    }
    return true;
  }
  // The recorded text only has to contain the translation of the key, so a message may add details
  // around it.
  bool Message(const std::string& cle) const {
    const std::string t = TraduireDefaut(cle);
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.find(t) != m.npos; });
  }

  TDossierTemporaire temporaire{"etat_client_registre"};
  TEmplacementsRegistre ancien;
  std::vector<std::string> ancienneLigne;
  // Declared before the front, which is built on it, so it is destroyed after it.
  TWzServeurHttp serveur{TParametresServeurHttp{}};
  TTraitementRequeteWsdlServiceWeb* wsdl = nullptr;
  std::unique_ptr<TFicheVrexPrincipal> front;
  std::unique_ptr<TFicheNetClient> net;
  std::unique_ptr<TEcranClientNouveau> ecran;
  std::vector<std::string> messages, misesAJour;
  std::vector<int> vus;
  int fin = 0;
};

// -SA and -ST give the data server's address and port, so the controller is not needed. The
// expected authorization is the HTTP Basic value of the login, which the front later compares
// requests with.
TEST_F(MachineEtatClient, TheDirectRoadReachesTheBaseRequestWithTheExpectedAuthorization) {
  TSubstitutEtat s;
  ASSERT_TRUE(s.Demarrer());
  Creer({"-P", "Planning A", "-ST", std::to_string(s.Donnees), "-SA", "127.0.0.1"});
  ASSERT_TRUE(Executer(TypeEtatClient::EnCoursDeChargementBase)) << static_cast<int>(ecran->GetEtatClient());
  EXPECT_TRUE(Vu({2, 20, 23, 25, 27, 28})) << ::testing::PrintToString(vus);
  EXPECT_EQ(net->AutorisationAttendue, "Basic " + EncoderBase64("ADM:PAS"));
  // The number the configuration gives to Planning A, the only profile the server publishes.
  EXPECT_EQ(NumeroServeurCourant(), 1u);
  EXPECT_TRUE(front->ConnecteServeurDonnees());
  ASSERT_NE(ecran->GetUtilisateurConnecte(), nullptr);
  EXPECT_TRUE(misesAJour.empty());
  EXPECT_EQ(fin, 0);
}

TEST_F(MachineEtatClient, TheControllerRoadFindsItByUdpAndOpensThePlanningByName) {
  TSubstitutEtat s;
  ASSERT_TRUE(s.Demarrer());
  {
    TRegistre r;
    r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + TParametresReseauClientTqRegistre::kCle);
    r.EcrireChaine("Destination Recherche UDP", "127.0.0.1");
  }
  Creer({"-P", "Planning A", "-CU", std::to_string(s.Udp)});
  ASSERT_TRUE(Executer(TypeEtatClient::EnCoursDeChargementBase)) << static_cast<int>(ecran->GetEtatClient());
  EXPECT_TRUE(Vu({2, 7, 8, 20, 23, 25, 27, 28})) << ::testing::PrintToString(vus);
  // The controller's connection is closed once the planning's server is known. The data port
  // checked next was never on the command line, so it can only have come from the controller.
  EXPECT_FALSE(net->ClientLicences().EstTcpActif());
  EXPECT_EQ(net->ClientDonnees().PortTcpServeur(), std::to_string(s.Donnees));
  EXPECT_EQ(fin, 0);
}

// The server knows only ADM with PAS; the lower-case login is accepted because it is put in upper
// case first, and the login record keeps that form.
TEST_F(MachineEtatClient, WithoutAPlanningTheCredentialsStandForTheDialogInUpperCase) {
  TSubstitutEtat s;
  ASSERT_TRUE(s.Demarrer());
  Creer({"-ST", std::to_string(s.Donnees), "-SA", "127.0.0.1"}, "adm", "pas");
  ASSERT_TRUE(Executer(TypeEtatClient::EnCoursDeChargementBase)) << static_cast<int>(ecran->GetEtatClient());
  EXPECT_EQ(DecrypterIdentifiant(ecran->Login().Identifiant), "ADM");
}

TEST_F(MachineEtatClient, AWrongPasswordEndsWith77) {
  TSubstitutEtat s;
  ASSERT_TRUE(s.Demarrer());
  Creer({"-P", "Planning A", "-ST", std::to_string(s.Donnees), "-SA", "127.0.0.1"}, "ADM", "FAUX");
  // The loop ends through SurFin, not the timer: the check on fin tells the two apart.
  EXPECT_FALSE(Executer(TypeEtatClient::EnCoursDeChargementBase));
  EXPECT_EQ(fin, kFinLoginRefuse);
  EXPECT_EQ(ecran->GetEtatClient(), TypeEtatClient::EnCoursDeSaisieDuLogin);
  EXPECT_EQ(NumeroServeurCourant(), 0u);
  EXPECT_TRUE(Message("TqServeurPrincipalNouveauLoginIncorrect")) << ::testing::PrintToString(messages);
}

TEST_F(MachineEtatClient, InvalidParametersEndWith64) {
  {
    TRegistre r;
    r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + TParametresReseauClientTqRegistre::kCle);
    // 99999 is above 65535, the highest UDP port, so the parameters are invalid and the machine
    // ends without starting a search.
    r.EcrireChaine("Port UDP du Controleur", "99999");
  }
  Creer({"-P"});
  EXPECT_FALSE(Executer(TypeEtatClient::EnCoursDeChargementBase));
  EXPECT_EQ(fin, kFinSansPlanning);
  EXPECT_EQ(ecran->GetEtatClient(), TypeEtatClient::SuspendreRechercheControleur);
}

// The server differs by its build alone, 9, which asks for an update but still lets the client in.
// The recording callback refuses the update, and the connection must reach the base all the same.
TEST_F(MachineEtatClient, ANewerServerAsksForItsVersionAndTheRoadGoesOn) {
  TSubstitutEtat s;
  ASSERT_TRUE(s.Demarrer("<version majeur=\"7\" mineur=\"0\" release=\"7\" build=\"9\"/>"));
  Creer({"-P", "Planning A", "-ST", std::to_string(s.Donnees), "-SA", "127.0.0.1"});
  ASSERT_TRUE(Executer(TypeEtatClient::EnCoursDeChargementBase));
  EXPECT_EQ(misesAJour, std::vector<std::string>{"7.0.7.9"});
}

TEST_F(MachineEtatClient, TheVersionMatrix) {
  Creer({});
  struct Cas {
    uint32_t v[4];
    bool reseau, accepte, miseAJour, message, bloque;
  };
  const Cas cas[] = {
      {{7, 0, 7, 3}, false, true, false, false, false},  {{7, 0, 7, 9}, false, true, true, false, false},
      {{7, 0, 8, 0}, false, false, true, false, true},   {{6, 0, 0, 0}, false, false, false, true, true},
      {{7, 1, 0, 0}, false, false, false, false, true},  {{6, 0, 0, 0}, true, false, false, false, false},
      {{7, 0, 7, 9}, true, false, false, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(Formater("%d.%d.%d.%d reseau %d", {c.v[0], c.v[1], c.v[2], c.v[3], c.reseau ? 1 : 0}));
    // The blocked mark and the two lists outlast a call, so they are cleared or a row would see
    // the previous row's result.
    net->ServeurBloque = false;
    messages.clear();
    misesAJour.clear();
    net->SurLecteurReseau = [&] { return c.reseau; };
    TypeVersion v;
    v.Majeur = c.v[0];
    v.Mineur = c.v[1];
    v.Release = c.v[2];
    v.Build = c.v[3];
    EXPECT_EQ(net->VerifierVersionServeur(v, false), c.accepte);
    EXPECT_EQ(misesAJour.size(), c.miseAJour ? 1u : 0u);
    EXPECT_EQ(!messages.empty(), c.message);
    EXPECT_EQ(net->ServeurBloque, c.bloque);
    // The check must be over when the call returns, even after a refusal.
    EXPECT_FALSE(net->VerificationVersionEnCours());
  }
}

TEST_F(MachineEtatClient, BlacklistingAddressRefusalsAndTheServersMessages) {
  Creer({});
  TFicheNetClient& n = *net;
  // The first argument is false for the data server and true for the controller, as further down.
  n.SurDeconnexionApplicatif(false, MDA_AdresseIpBlacklistee, 2);
  EXPECT_TRUE(n.ServeurBloque);
  // Dates count in days, so the 2 passed above means two days. The tolerance of 1e-3 is about 86
  // seconds, enough for the time between the two readings of the clock.
  EXPECT_NEAR(n.FinListeNoireServeur, Maintenant() + 2, 1e-3);
  EXPECT_EQ(n.MessageDeconnexion(), TraduireDefaut("EcrNetClientBlacklistageSurServeur"));
  // Refused again before the date: the blacklisting; after it: the address.
  n.SurDeconnexionApplicatif(false, MDA_AdresseIpInterdite, 0);
  EXPECT_EQ(n.MessageDeconnexion(), TraduireDefaut("EcrNetClientBlacklistageSurServeur"));
  // Moves the end of the blacklisting into the past instead of waiting for it.
  n.FinListeNoireServeur = Maintenant() - 1;
  n.SurDeconnexionApplicatif(false, MDA_AdresseIpInterdite, 0);
  EXPECT_EQ(n.MessageDeconnexion(), TraduireDefaut("EcrNetClientAdresseIpNonAutoriseeSurServeur"));
  // Showing the message also empties it, so it appears once.
  n.AfficherMessageDeconnexion();
  EXPECT_TRUE(n.MessageDeconnexion().empty());
  // A user without a profile on the planning is named in the refusal.
  messages.clear();
  // This version does not end the main loop: the loop is not running here, and the request would
  // stay pending for the next run.
  n.SurFin = [this](int code, const std::string&) { fin = code; };
  n.SurReponseLoginDonnees(NonAutorise, GroupeInconnu);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("L'utilisateur ADM n'a aucun profil", 0), 0u) << messages[0];
  EXPECT_EQ(fin, kFinLoginRefuse);
  // The controller's: shown at once, state 0 for an administrator's disconnection.
  ecran->SetEtatClient(TypeEtatClient::PretAChargerPlanning);
  n.SurDeconnexionApplicatif(true, MDA_DeconnexionParAdministrateur, 0);
  EXPECT_EQ(ecran->GetEtatClient(), TypeEtatClient::SuspendreRechercheControleur);
  EXPECT_TRUE(Message("EcrNetClientConnexionInterrompue")) << ::testing::PrintToString(messages);

  // The three kinds of message from the data server.
  TypeMessageStr m{};
  // Byte 0 is the kind of message. For kind 0 the text is at byte 96, its length first, here 5,
  // then the characters from byte 97.
  m[0] = 0;
  m[96] = 5;
  std::memcpy(m.data() + 97, "Salut", 5);
  messages.clear();
  EXPECT_TRUE(n.SurReceptionMessage(m));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Salut");
  m[0] = 1;
  // For kind 1 a number of minutes is at byte 8 and a date at byte 88. From 10:00, 90 minutes give
  // the 11:30 expected in the text. The date fills bytes 88 to 95 and so leaves the length at 96
  // alone.
  EcrireCardinalLE(m.data() + 8, 90);
  const TDateTime date = EncoderDate(2026, 1, 5) + 10.0 / 24;
  std::memcpy(m.data() + 88, &date, sizeof date);
  // Cleared first, so that kind 1 is seen to set it; kind 2 then clears it again.
  n.ControleurBloque = false;
  EXPECT_TRUE(n.SurReceptionMessage(m));
  EXPECT_TRUE(n.ControleurBloque);
  EXPECT_NE(messages.back().find("11:30"), std::string::npos) << messages.back();
  m[0] = 2;
  EXPECT_TRUE(n.SurReceptionMessage(m));
  EXPECT_FALSE(n.ControleurBloque);
  EXPECT_EQ(messages.back(), TraduireDefaut("TQServeurPrincipalNouveauConnexionContoleurRetablie"));
}

TEST_F(MachineEtatClient, AWaitingStateAsksForNoFurtherPassAndExclusiveModeMayBeDeferred) {
  Creer({});
  ecran->SetEtatClient(TypeEtatClient::EnCoursDeLogin);
  // Starts at true and must stay true: a state that waits for the server leaves it alone, so the
  // idle step does not keep the loop spinning.
  bool fait = true;
  net->TraiterEtatClient(fait);
  net->TraiterEtatClient(fait);
  EXPECT_TRUE(fait);
  EXPECT_EQ(ecran->GetEtatClient(), TypeEtatClient::EnCoursDeLogin);

  RecalculerModeEdition(true);
  bool occupe = true;
  // occupe is captured by reference, so the same callback first reports an entry in progress and
  // later reports none.
  net->SaisieOuFenetresEnCours = [&] { return occupe; };
  ASSERT_EQ(ModeEdition(), kModeModification);
  net->SurChangementModeExclusif(true, false, AE_ChangementManuelMode, false);
  EXPECT_TRUE(net->ChangementExclusifDiffere());
  // Still busy: trying again must neither apply the change nor lose it.
  net->ChangementExclusifEnAttente();
  EXPECT_EQ(ModeEdition(), kModeModification);
  occupe = false;
  // Now free: the deferred change is applied, and the mode goes from modification to consultation.
  net->ChangementExclusifEnAttente();
  EXPECT_FALSE(net->ChangementExclusifDiffere());
  EXPECT_EQ(ModeEdition(), kModeConsultation);
  // Its own change is ignored; the end of another's restores the mode and
  // asks for the base again.
  int redemandes = 0;
  net->RedemanderBase = [&] { ++redemandes; };
  // The last argument marks the change as the client's own, so the mode stays in consultation and
  // the base is not asked for again.
  net->SurChangementModeExclusif(false, true, AE_ChangementManuelMode, true);
  EXPECT_EQ(ModeEdition(), kModeConsultation);
  net->SurChangementModeExclusif(false, true, AE_ChangementManuelMode, false);
  EXPECT_EQ(ModeEdition(), kModeModification);
  EXPECT_EQ(redemandes, 1);
}

TEST_F(MachineEtatClient, TheControllersLoginStatesAndAPlanningMadeActiveTriedAgain) {
  Creer({"-P", "Planning A"});
  // Accepted: state 16; refused: state 11 with the reason, then the end
  // (nobody to type another login).
  struct Cas {
    TypeResultatReponseLogin resultat;
    int etat;
    const char* cle;
  };
  const Cas cas[] = {
      {LoginOk, 16, ""},
      {MotDePasseIncorrect, 11, "EcrNetClientIdentifiantOuMotDePasseIncorrect"},
      {LoginInconnu, 11, "EcrNetClientVeuillezRecommencer"},
      {UtilisateurDejaLogue, 11, "EcrNetClientLoginDejaLogue"},
      {ConnexionRefusee, 11, "EcrLicencesConnexionRefusee"},
  };
  for (const Cas& c : cas) {
    // An empty key marks the accepted login, for which no message is looked for.
    SCOPED_TRACE(c.cle);
    messages.clear();
    net->SurReponseLoginControleur(AutoriseModif, c.resultat);
    EXPECT_EQ(static_cast<int>(ecran->GetEtatClient()), c.etat);
    if (*c.cle) {
      EXPECT_TRUE(Message(c.cle));
    }
  }
  // 13 sends the login (14); 15 goes on to 16; 11 ends with 77 in 12.
  const std::pair<TypeEtatClient, int> pas[] = {{static_cast<TypeEtatClient>(13), 14},
                                                {static_cast<TypeEtatClient>(15), 16},
                                                {static_cast<TypeEtatClient>(11), 12}};
  // Each state is entered directly and given a single step. Unlike a waiting state, it sets fait
  // to false, which asks for another pass at once.
  for (const auto& [depart, arrivee] : pas) {
    ecran->SetEtatClient(depart);
    bool fait = true;
    net->TraiterEtatClient(fait);
    EXPECT_EQ(static_cast<int>(ecran->GetEtatClient()), arrivee);
    EXPECT_FALSE(fait);
  }
  EXPECT_EQ(fin, kFinLoginRefuse);
  // The end it asked of the main loop, which does not run here, is taken.
  TBoucle::Principale().Executer({});

  // The planning named, made active and published on the controller: the
  // state machine runs its step again; another profile, or one unpublished,
  // changes nothing.
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // The profile is reused for both additions, so Planning B, number 8, is published like Planning
  // A, number 7, and differs from it only by number and name.
  TypeProfilServeur p{};
  p.Numero = 7;
  p.Nom = decltype(p.Nom)::DepuisTexte("Planning A");
  p.Publie = true;
  ASSERT_TRUE(b.AjouterProfilServeur(p));
  p.Numero = 8;
  p.Nom = decltype(p.Nom)::DepuisTexte("Planning B");
  ASSERT_TRUE(b.AjouterProfilServeur(p));
  front->SetNomPlanning("Planning A");
  ecran->SetEtatClient(static_cast<TypeEtatClient>(8));
  // Read only to clear the flag raised by the line above; otherwise the first profile would seem
  // to start the step again.
  ecran->GetEtatClientChange();
  struct Profil {
    TypeGenreModif genre;
    uint32_t numero;
    bool relance;
  };
  // Number 8 is another planning and the creation of 7 is not a modification, so neither raises
  // the flag. Only the modification of 7 does.
  for (const Profil& c : {Profil{GM_Modification, 8, false}, Profil{GM_Creation, 7, false},
                          Profil{GM_Modification, 7, true}}) {
    SCOPED_TRACE(c.numero);
    net->ClientLicences().SurChangementProfilsServeurs(c.genre, c.numero);
    // The read clears the flag too, so each profile starts from a lowered one.
    EXPECT_EQ(ecran->GetEtatClientChange(), c.relance);
  }
  b.ViderProfilsServeurs();
}

// The program's bases: base 0 is the web-service base.
class TApplicationEtatClientEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationEtatClientEssai, TApplicationNetlib)

 protected:
  // The base is created here whatever the index, so base 0 gets the web-service class when the
  // application asks for it.
  TNetBase* CreerNetBase(int32_t index) override { return new TSupNetBaseServiceWeb(index); }
};

const std::string kVersionEtat =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";

// Against a hosted planning: the road goes on to state 30, the SOAP
// service published on a port of its own.
struct EtatClientHeberge : MachineEtatClient {
  // The application class is chosen before the application is first obtained, since the instance
  // is made from the class set at that time. PortIp 0 lets the system pick a free port, which
  // Version reads back from the server.
  void SetUp() override {
    MachineEtatClient::SetUp();
    ASSERT_TRUE(DefinirClasseApplication(TApplicationEtatClientEssai::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    InstallerMarquageBaseModifiee(true);
    essai::AjouterSuperviseurGenerateur();
    TRegistre r;
    r.SetRacine(TFicheVrexPrincipal::kRacine);
    r.EcrireEntier("PortIp", 0);
    r.EcrireChaine("AdresseIp", "127.0.0.1");
  }
  // globales follows the loaded base, so it goes first. The application is finished before the
  // default class is put back, so the next test starts with a new instance of that class.
  void TearDown() override {
    globales.reset();
    MachineEtatClient::TearDown();
    InstallerMarquageBaseModifiee(false);
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  void CreerHeberge(std::vector<std::string> ligne) {
    Creer(std::move(ligne), "ADMIN", "admin");
    globales = std::make_unique<TFicheGlobales>();
    // Stands for the main window: when a base is loaded its name and loaded mark are recorded, and
    // globales starts to follow it for later modifications.
    net->SurBaseChargee = [this](const std::string& nom) {
      globales->Fichier().NomFichier = nom;
      globales->Fichier().Charge = true;
      globales->SuivreBase();
    };
    front->SetVerificationDroit([] { return true; });
  }
  // One POST of Admin.Version while the main loop runs the state machine.
  std::string Version(const std::string& autorisation) {
    // The request is written by hand so that the authorization header can be left out when the
    // argument is empty. Content-Length is taken from the envelope itself and stays right if the
    // envelope changes.
    const std::string requete = "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
                                "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n" +
                                (autorisation.empty() ? "" : "Authorization: " + autorisation + "\r\n") +
                                "Content-Length: " + std::to_string(kVersionEtat.size()) + "\r\n\r\n" + kVersionEtat;
    std::string r;
    // The client needs a thread of its own, because the main thread has to run the loop that
    // serves the request. When the answer is in, the client ends the loop; join then makes r
    // readable here.
    std::thread client([&] {
      TClientEssai c(serveur.Port());
      c.Envoyer(requete);
      r = c.LireReponse();
      TBoucle::Principale().Terminer();
    });
    TBoucle::TEtapes e;
    e.Idle = [this](bool& fait) { net->TraiterEtatClient(fait); };
    TBoucle::Principale().Executer(e);
    client.join();
    return r;
  }

  std::unique_ptr<TFicheGlobales> globales;
};

TEST_F(EtatClientHeberge, BothRoadsReachState30AndTheServiceAnswersTheLoginsBasicValue) {
  // One server serves both roads in turn, so the clean-up at the end of each pass must leave
  // nothing open.
  essai::TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  {
    TRegistre r;
    r.SetRacine(std::string(TFicheVrexPrincipal::kRacine) + TParametresReseauClientTqRegistre::kCle);
    r.EcrireChaine("Destination Recherche UDP", "127.0.0.1");
  }
  const std::vector<std::string> routes[] = {
      {"-P", "Planning", "-ST", std::to_string(daemon.Donnees), "-SA", "127.0.0.1"},
      {"-P", "Planning", "-CU", std::to_string(daemon.Udp)},
  };
  for (const auto& route : routes) {
    // The third argument is -ST or -CU, enough to tell the road in a failure.
    SCOPED_TRACE(route[2]);
    // Without this the states of the first road could satisfy the check on the second.
    vus.clear();
    CreerHeberge(route);
    ASSERT_TRUE(Executer(TypeEtatClient::EnEdition)) << ::testing::PrintToString(vus);
    // Only the states common to both roads; the controller's are left out.
    EXPECT_TRUE(Vu({2, 20, 23, 25, 27, 30}));
    EXPECT_TRUE(BaseChargee);
    EXPECT_TRUE(front->ServeurActif());
    EXPECT_EQ(globales->Fichier().NomFichier, "planning.tvq");
    EXPECT_TRUE(globales->Fichier().Charge);
    EXPECT_FALSE(globales->Fichier().Modifie);
    // The scrambled password keeps capitals only.
    const std::string ok = Version("Basic " + EncoderBase64("ADMIN:ADMIN"));
    EXPECT_EQ(ok.rfind("HTTP/1.1 200 ", 0), 0u) << ok.substr(0, 300);
    EXPECT_NE(ok.find("VersionResponse"), std::string::npos) << ok.substr(0, 600);
    // A wrong password gets 403 from the same service that has just answered 200, so the
    // difference lies in the authorization alone.
    EXPECT_EQ(Version("Basic " + EncoderBase64("ADMIN:AUTRE")).rfind("HTTP/1.1 403 ", 0), 0u);
    // The publication stops before the modules go, in the same order as in TearDown. Then the base
    // is closed and the globals are cleared, so the second road starts from nothing.
    front->ArreterServeurHttp();
    net.reset();
    ecran.reset();
    front.reset();
    TGestionnaireFichier::FermerBaseCourante();
    BaseChargee = false;
    SetNumeroServeurCourant(0);
  }
}

TEST_F(EtatClientHeberge, AStoppedServerIsFoundAgainAndAnOrderHeldDuringTheLoadMarksTheBase) {
  essai::TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  // Kept for the restarts: the client's command line names this port, so the server must come back
  // on the same one.
  const uint16_t port = daemon.Donnees;
  ASSERT_EQ(WEXITSTATUS(daemon.Arreter()), 0);
  // A raw order pushed between the blocks of the base, which the base
  // checks and ignores: held, then applied once the base is loaded.
  RemplirFichier(daemon.Dossier.Chemin() + "/config.xml",
                 essai::ConfigurationSubstitutHeberge("<scenario><envoi moment=\"bloc\" bloc=\"1\" "
                                                      "message=\"ordre-modif\" donnees=\"" +
                                                      std::string(40, '0') + "\"/></scenario>"));
  ::chmod((daemon.Dossier.Chemin() + "/config.xml").c_str(), 0600);
  ASSERT_TRUE(daemon.Demarrer(200, {"--port-donnees", std::to_string(port)}));
  ASSERT_EQ(daemon.Donnees, port);
  CreerHeberge({"-P", "Planning", "-ST", std::to_string(port), "-SA", "127.0.0.1"});
  ASSERT_TRUE(Executer(TypeEtatClient::EnEdition)) << ::testing::PrintToString(vus) << ::testing::PrintToString(messages);
  // The held order leaves its mark only if it was applied after the load, and the empty queue
  // checked next shows that none is still waiting.
  EXPECT_TRUE(globales->Fichier().Modifie);
  EXPECT_EQ(net->ClientDonnees().NombreOrdresRetenus(), 0);

  // Stopped: the base closed, the publication stopped, a new attempt armed.
  ASSERT_EQ(WEXITSTATUS(daemon.Arreter()), 0);
  // The same modules go on running: the loss of the server must lead them here without any call
  // from the test.
  ASSERT_TRUE(Executer(TypeEtatClient::RechercheControleurSuspendue)) << ::testing::PrintToString(vus);
  EXPECT_FALSE(front->ServeurActif());
  EXPECT_FALSE(BaseChargee);
  EXPECT_EQ(net->DelaiReprise(), TFicheNetClient::kRepriseInitialeMs);
  ASSERT_TRUE(daemon.Demarrer(200, {"--port-donnees", std::to_string(port)}));
  vus.clear();
  // Nothing is created again. The armed attempt has to find the restarted server and go through
  // the whole connection once more, down to publication.
  ASSERT_TRUE(Executer(TypeEtatClient::EnEdition)) << ::testing::PrintToString(vus);
  EXPECT_TRUE(Vu({1, 2, 20, 27, 30}));
  EXPECT_TRUE(front->ServeurActif());
  front->ArreterServeurHttp();
}

TEST_F(EtatClientHeberge, OnceLoadedBaseZeroHoldsOrdersWhileBusyAndFollowsTheServersUserGroups) {
  essai::TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  CreerHeberge({"-P", "Planning", "-ST", std::to_string(daemon.Donnees), "-SA", "127.0.0.1"});
  ASSERT_TRUE(Executer(TypeEtatClient::EnEdition)) << ::testing::PrintToString(vus);
  auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  ASSERT_NE(base, nullptr);

  // The totals the load left are those of a fresh recount.
  const std::string apres = essai::EcrireBaseModele(*base);
  RecompterToutesRessources();
  EXPECT_EQ(essai::EcrireBaseModele(*base), apres);

  // A busy base holds the server's orders until it is free again (the
  // program's start installs the signal).
  InstallerSignalClientDonnees(true);
  EXPECT_FALSE(net->ClientDonnees().EstRetenueEnCours());
  // The server's orders are held exactly while the base is unavailable; this works only while the
  // signal installed above is in place.
  base->SetDisponible(false);
  EXPECT_TRUE(net->ClientDonnees().EstRetenueEnCours());
  base->SetDisponible(true);
  EXPECT_FALSE(net->ClientDonnees().EstRetenueEnCours());
  InstallerSignalClientDonnees(false);

  // The application's bracket of a data-server request.
  int debuts = 0, fins = 0;
  net->DebutRequete = [&] { ++debuts; };
  net->FinRequete = [&] { ++fins; };
  // The two handlers are called directly, without a real request, to show that each one reaches
  // its callback once.
  net->ClientDonnees().TraiterDebutRequete(net->ClientDonnees());
  net->ClientDonnees().TraiterFinRequete(net->ClientDonnees());
  EXPECT_EQ(debuts, 1);
  EXPECT_EQ(fins, 1);

  // A group the server creates gains its preference; deleted, it loses it.
  const auto preferences = [&] {
    // Writes the preferences out as text, so that the state before the group can be compared with
    // the state after its deletion.
    TStringStream f("");
    EcrirePreferencesVisibilite(base, f);
    return f.DataString();
  };
  const std::string avant = preferences();
  TBaseUtilisateurs& u = BaseUtilisateurs();
  TypeGroupeUtilisateurs g{};
  g.Numero = 9001;
  g.Nom = decltype(g.Nom)::DepuisTexte("Groupe nouveau");
  ASSERT_TRUE(u.AjouterGroupe(g));
  // Called after the group has been added, because the preference is made from the group found in
  // the user base.
  ApresOrdreModifUtilisateur(TU_GroupesUtilisateurs, GM_Creation);
  ASSERT_TRUE(u.ChercherGroupe(9001));
  ASSERT_TRUE(ChercherPreferenceVisibilite(base, kPreferenceGroupe));
  EXPECT_EQ(PreferencesVisibilite(base)->Numero, 9001u);
  EXPECT_NE(preferences(), avant);
  // The deletion below acts on the current group, so group 9001 is made current again first.
  ASSERT_TRUE(u.ChercherGroupe(9001));
  // Called while the group still exists, and its counterpart once it is gone: the two calls frame
  // the deletion.
  AvantOrdreModifUtilisateur(TU_GroupesUtilisateurs, GM_Suppression);
  ASSERT_TRUE(u.SupprimerGroupeCourant());
  ApresOrdreModifUtilisateur(TU_GroupesUtilisateurs, GM_Suppression);
  EXPECT_EQ(preferences(), avant);

  // The base stream asked again resets the user's settings at once; an
  // empty user-information stream leaves them at their defaults, and the
  // base goes on to its publication.
  constexpr TColor kReglee = 0x123456;
  TColor apresBase = kReglee;
  TWzClientDonnees& d = net->ClientDonnees();
  // Stands in front of the normal handler and passes each stream on to it. The colour is read as
  // soon as the base stream has been handled, before the user's own settings can arrive and hide
  // the reset.
  d.SurLireStream = [&](TWzClientServeur&, TStream* f, uint8_t genre, const TypeIdentifiantCrypte&) {
    const bool lu = net->SurLireStream(f, genre);
    if (genre == StreamBase) apresBase = GetParametresUtilisateur().GetCouleurFond();
    return lu;
  };
  // A colour unlike the default, so that the reset can be seen.
  GetParametresUtilisateur().SetCouleurFond(kReglee);
  // Puts the machine back to the point where it waits for the base, so that the stream asked for
  // next is taken as a normal load.
  ecran->SetEtatClient(TypeEtatClient::EnCoursDeChargementBase);
  d.DemanderFlux(StreamBase);
  ASSERT_TRUE(Executer(TypeEtatClient::EnEdition)) << ::testing::PrintToString(vus);
  EXPECT_NE(apresBase, kReglee);
  // Set again, so that the return to the default is now the work of the empty stream alone.
  GetParametresUtilisateur().SetCouleurFond(kReglee);
  TMemoryStream vide;
  EXPECT_TRUE(net->SurLireStream(&vide, StreamInfosUtilisateur));
  EXPECT_EQ(GetParametresUtilisateur().GetCouleurFond(), apresBase);
  // State 29, BaseChargee, is entered by the handler itself, as no idle step has run since the
  // call.
  EXPECT_EQ(static_cast<int>(ecran->GetEtatClient()), 29);
  EXPECT_TRUE(BaseChargee);
  front->ArreterServeurHttp();
}

}  // namespace
}  // namespace tq
