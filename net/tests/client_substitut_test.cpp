// The client component against the stand-in timetable server, run as a
// separate process on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "net/client/client.h"
#include "net/client/client_base_utilisateur.h"
#include "net/client/etat_connexion.h"
#include "net/ordres/ordre_reseau.h"
#include "net/tests/pair_scripte.h"
#include "net/tests/processus_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// The data server's client, with the executions of the server's orders logged.
class TClientJournal : public TWzClientDonnees {
 public:
  std::vector<std::string> Journal;

 protected:
  // Logs the class name before the order runs. The last test reads this journal to see whether a
  // notification order ran earlier than the raw orders that were held back.
  void AvantExecutionOrdre(TOrdreReseau* o) override { Journal.push_back(o->ClassName()); }
};

std::string HexaSubstitut(const void* d, size_t n) { return ChaineEnHexa(std::string_view(static_cast<const char*>(d), n)); }

// Builds the server's XML: two profiles, of which only number 1 is loaded and published, and two
// users, of which only DUPONT carries a password. That password goes through CrypterMotDePasse
// just as Loguer does with its own, so "secret" matches. The scenario is inserted as it stands and
// has to be well-formed XML.
std::string Configuration(const std::string& scenario) {
  const TypeMotDePasseCrypte m = CrypterMotDePasse("secret");
  return "<serveur-substitut><nom>Serveur</nom><dossier-donnees>donnees</dossier-donnees><profils-serveur>"
         "<profil numero=\"1\" nom=\"Planning A\" port-tcp=\"49300\" chemin-base=\"a.base\" charge=\"1\" "
         "publie=\"1\"/><profil numero=\"2\" nom=\"Planning B\" port-tcp=\"49301\" chemin-base=\"b.base\" "
         "charge=\"0\" publie=\"0\"/></profils-serveur><utilisateurs>"
         "<utilisateur numero=\"1\" nom=\"Dupont\" identifiant=\"DUPONT\" mot-de-passe=\"" +
         HexaSubstitut(m.data(), m.size()) +
         "\" administrateur=\"1\"/><utilisateur numero=\"2\" nom=\"Martin\" identifiant=\"MARTIN\"/>"
         "</utilisateurs><profils-utilisateurs><profil numero=\"1\" nom=\"Modification\" genre=\"1\"/>"
         "</profils-utilisateurs><affectations>"
         "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
         "</affectations><scenario>" +
         scenario + "</scenario></serveur-substitut>";
}

// The fixed seed gives the same bytes on each run; only the low byte of each generated number is
// kept.
std::string PseudoSubstitut(size_t n) {
  std::mt19937 g(11);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

class ClientSubstitut : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user base is reached through a free function and does not belong to the fixture, so it
    // is emptied before each test. Marking has to come before the deletion, which goes by the
    // marks.
    TBaseUtilisateurs& b = BaseUtilisateurs();
    b.ViderProfilsServeurs();
    b.MarquerUtilisateursNonRecus();
    b.SupprimerUtilisateursNonRecus();
    client_ = std::make_unique<TClientJournal>();
    // Accepts exactly version 7.0.7.
    client_->OnVerifierVersionServeur = [](const TypeVersion& v) {
      return v.Majeur == 7 && v.Mineur == 0 && v.Release == 7;
    };
    client_->SurReponseLogin = [this](int32_t, uint32_t, TypeStatutConnection s, TypeResultatReponseLogin r) {
      statut_ = s;
      resultat_ = r;
      // Counted last, so that a wait on logins_ finds statut_ and resultat_ already set.
      ++logins_;
    };
    client_->DeconnexionApplicatif = [this](TWzClientServeur&, int32_t, TypeModeDeconnexionApplicatif c,
                                            TDateTime d) {
      cause_ = c;
      jours_ = d;
    };
    EnregistrerClientsReseau(nullptr, client_.get());
  }
  void TearDown() override {
    // The registration holds a bare pointer to the client, so it is withdrawn while the client
    // still exists. The server process is stopped last.
    EnregistrerClientsReseau(nullptr, nullptr);
    client_.reset();
    processus_.Arreter();
  }

  std::string Chemin(const std::string& nom) const { return dossier_.Chemin() + "/" + nom; }

  void Demarrer(const std::string& scenario = {}, const std::string& base = "contenu") {
    RemplirFichier(Chemin("config.xml"), Configuration(scenario));
    ::chmod(Chemin("config.xml").c_str(), 0600);
    ::mkdir(Chemin("donnees").c_str(), 0700);
    RemplirFichier(Chemin("donnees/a.base"), base);
    // Port 0 lets the system choose free ports; the data port actually obtained is read back from
    // the line the server prints.
    ASSERT_TRUE(processus_.Lancer({CheminEssai("programme_substitut"), "--config", Chemin("config.xml"), "--port-donnees", "0",
                                   "--port-controleur", "0", "--port-udp", "0"}));
    std::string ligne;
    processus_.LireLigne(ligne);
    std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu", &port_);
    // Still zero if the line did not have the expected form; the line itself is then shown in the
    // failure.
    ASSERT_NE(port_, 0) << ligne;
  }

  // In direct mode: the address and port given, no search.
  void Connecter() {
    client_->SetAdresseIpServeur("127.0.0.1");
    client_->SetPortTcpServeur(std::to_string(port_));
    client_->Activer({TModeCommunication::Tcp});
    // The wait also ends when the connection drops, so a refusal shows up at once instead of using
    // up the whole delay. The next assertion tells the two outcomes apart.
    ASSERT_TRUE(AttendreQue([&] { return client_->NumeroProfilServeur() != 0 || !client_->EstTcpActif(); }));
    ASSERT_TRUE(client_->EstTcpActif());
  }
  TypeResultatReponseLogin Loguer(const std::string& login, const std::string& mdp) {
    // Taken before sending, so a reply that arrives during Identifier still counts. In
    // RefusedLogins it is 0, 1, then 2, and each wait ends on the following reply.
    const int avant = logins_;
    client_->Identifier(client_->GetIdentConnexion(), CrypterIdentifiant(login), CrypterMotDePasse(mdp),
                        CrypterIdentifiant(""), CrypterMotDePasse(""));
    EXPECT_TRUE(AttendreQue([&] { return logins_ > avant; }));
    return resultat_;
  }

  TDossierTemporaire dossier_{"client_substitut"};
  TProcessusEssai processus_;
  uint16_t port_ = 0;
  std::unique_ptr<TClientJournal> client_;
  // Counts login replies, refusals included; Loguer relies on this to return after a refused
  // login.
  int logins_ = 0;
  TypeStatutConnection statut_ = NonAutorise;
  TypeResultatReponseLogin resultat_ = ConnexionRefusee;
  TypeModeDeconnexionApplicatif cause_ = MDA_Aucun;
  double jours_ = 0;
};

TEST_F(ClientSubstitut, DirectRoadToTheEndOfTheUserLists) {
  Demarrer();
  Connecter();
  TBaseUtilisateurs& b = BaseUtilisateurs();
  EXPECT_EQ(client_->NumeroProfilServeur(), 1u);
  ASSERT_TRUE(client_->DemanderProfilsServeurs());
  ASSERT_TRUE(b.ChercherProfilServeur(1));
  EXPECT_EQ(b.ProfilServeur()->Nom.Texte(), "Planning A");
  // The unpublished profile is listed too.
  EXPECT_TRUE(b.ChercherProfilServeur(2));
  SetNumeroServeurCourant(client_->NumeroProfilServeur());
  // Before login the stream is only compressed; encryption is expected from the login on, with the
  // same 60-character key in both directions, and compression alone again after Deconnecter.
  EXPECT_EQ(client_->GetTcp()->LireParametresCryptage().first.Mode, MC_Compresse);

  // Lower case on purpose: the server's configuration has DUPONT, and the login must still
  // succeed.
  b.DefinirUtilisateurCourant(CrypterIdentifiant("dupont"));
  ASSERT_EQ(Loguer("dupont", "secret"), LoginOk);
  EXPECT_EQ(statut_, AutoriseModif);
  EXPECT_TRUE(b.ChercherUtilisateur(1));
  EXPECT_TRUE(b.ChercherUtilisateur(2));
  EXPECT_TRUE(b.ChercherGroupe(1));
  EXPECT_TRUE(b.ChercherAffectation(1));
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 1u);
  EXPECT_EQ(NumeroServeurCourant(), 1u);
  EXPECT_TRUE(b.EstUtilisateurCourantAutoriseSurServeur());
  const auto [envoi, reception] = client_->GetTcp()->LireParametresCryptage();
  EXPECT_EQ(envoi.Mode, MC_Crypte);
  EXPECT_EQ(reception.Mode, MC_Crypte);
  EXPECT_EQ(envoi.TexteCle.Texte(), reception.TexteCle.Texte());
  EXPECT_EQ(envoi.TexteCle.Longueur(), 60);
  // Enciphered both ways: a request still gets its answer.
  EXPECT_TRUE(client_->DemanderInfosUtilisateurs());
  client_->Deconnecter();
  EXPECT_EQ(client_->GetTcp()->LireParametresCryptage().first.Mode, MC_Compresse);
}

TEST_F(ClientSubstitut, RefusedLogins) {
  Demarrer();
  Connecter();
  EXPECT_EQ(Loguer("DUPONT", "faux"), MotDePasseIncorrect);
  EXPECT_EQ(statut_, NonAutorise);
  EXPECT_EQ(Loguer("INCONNU", "secret"), LoginInconnu);
  EXPECT_EQ(statut_, NonAutorise);
  EXPECT_FALSE(client_->EstLogue());
  // Same connection as the two refusals: a failed login must not close it.
  EXPECT_EQ(Loguer("DUPONT", "secret"), LoginOk);
}

TEST_F(ClientSubstitut, DisconnectionsPushedByTheServer) {
  for (int cause : {2, 4, 6, 7, 8}) {
    SCOPED_TRACE(cause);
    // The scenario is read from the configuration given at launch, so each cause needs a new
    // server and client. gtest has already called SetUp and will call TearDown at the end, hence
    // this order: five causes make six balanced pairs.
    TearDown();
    SetUp();
    Demarrer("<envoi moment=\"login\" message=\"deconnexion\" cause=\"" + std::to_string(cause) + "\" jours=\"2\"/>");
    Connecter();
    ASSERT_EQ(Loguer("DUPONT", "secret"), LoginOk);
    ASSERT_TRUE(AttendreQue([&] { return cause_ != MDA_Aucun; }));
    EXPECT_EQ(cause_, cause);
    // The scenario sends jours="2" with each cause, but the duration is checked for this one only.
    if (cause == MDA_AdresseIpBlacklistee) {
      EXPECT_EQ(jours_, 2.0);
    }
    ASSERT_TRUE(AttendreQue([&] { return !client_->EstTcpActif(); }));
    EXPECT_FALSE(client_->EstLogue());
  }
}

TEST_F(ClientSubstitut, ReconnectionDemandedByTheServer) {
  Demarrer("<envoi moment=\"login\" message=\"reconnexion\"/>");
  Connecter();
  ASSERT_EQ(Loguer("DUPONT", "secret"), LoginOk);
  // The scenario asks again at each login: the second one is enough.
  ASSERT_TRUE(AttendreQue([&] { return logins_ >= 2; }));
  EXPECT_EQ(resultat_, LoginOk);
}

TEST_F(ClientSubstitut, ACreationIsBroadcastThenAnswered) {
  Demarrer();
  Connecter();
  ASSERT_EQ(Loguer("DUPONT", "secret"), LoginOk);
  int diffusions = 0;
  client_->TraiterOrdreModifUtilisateur = [&](TWzClient&, const uint8_t*, uint32_t) { ++diffusions; };
  ASSERT_TRUE(ClientBaseUtilisateur::CreerUtilisateurSurServeur(CrypterIdentifiant("NOUVEAU")));
  // No wait here: the broadcast must have been handled by the time the creation call returns.
  EXPECT_EQ(diffusions, 1);
  TBaseUtilisateurs& b = BaseUtilisateurs();
  EXPECT_EQ(DecrypterIdentifiant(b.Utilisateur()->Identifiant), "NOUVEAU");
  // The configuration already uses numbers 1 and 2.
  EXPECT_GT(b.Utilisateur()->Numero, 2u);
}

// The hexadecimal data are ASCII: 4131 is "A1". In the list each order follows its length on four
// bytes, low byte first: 02000000 then 4132 gives "A2". The 10000-byte base is there to span
// several blocks, so that blocks 1 and 2 both occur.
TEST_F(ClientSubstitut, OrdersPushedDuringTheBaseAreHeldUntilTheUserInformation) {
  // Two raw orders and a list between the blocks of the base, a batch of
  // notifications among them.
  Demarrer("<envoi moment=\"bloc\" bloc=\"1\" message=\"ordre-modif\" donnees=\"4131\"/>"
           "<envoi moment=\"bloc\" bloc=\"1\" message=\"notifications\"/>"
           "<envoi moment=\"bloc\" bloc=\"2\" message=\"ordres-modifs\" donnees=\"020000004132020000004133\"/>"
           "<envoi moment=\"bloc\" bloc=\"2\" message=\"ordre-modif\" donnees=\"4134\"/>",
           PseudoSubstitut(10000));
  Connecter();
  ASSERT_EQ(Loguer("DUPONT", "secret"), LoginOk);
  std::vector<std::string> ordres;
  bool infos = false;
  client_->TraiterOrdreModif = [&](TWzClient&, const uint8_t* d, uint32_t n) {
    ordres.emplace_back(reinterpret_cast<const char*>(d), n);
    EXPECT_TRUE(infos) << "raised before the end of the user information";
    EXPECT_TRUE(client_->Journal.empty()) << "notifications ran before the orders";
  };
  client_->SurLireStream = [&](TWzClientServeur&, TStream*, uint8_t genre, const TypeIdentifiantCrypte&) {
    // The end of the base triggers the request for the user information, so the hold has to last
    // across both streams.
    if (genre == StreamBase) client_->DemanderFlux(StreamInfosUtilisateur);
    else infos = true;
    return true;
  };
  client_->DemanderFlux(StreamBase);
  EXPECT_TRUE(client_->EstRetenueEnCours());
  // Waiting for the four orders alone could stop before the notifications, which run after them,
  // reach the journal.
  ASSERT_TRUE(AttendreQue([&] { return ordres.size() == 4 && !client_->EstRetenueEnCours(); }));
  EXPECT_EQ(ordres, (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
  EXPECT_EQ(client_->Journal, (std::vector<std::string>{"TNotificationsReseau"}));
}

}  // namespace
}  // namespace tq
