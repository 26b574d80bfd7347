/*
 * Checks the object that holds the client's connection state: its change flag, its trace file, its
 * status text and its connected user. A state change goes from SetEtatClient to the trace, then as
 * a status text to an observer, to the journal and to the systemd notification socket. The fixture
 * redirects the data folder and the registry before the application object is obtained, because
 * both are process-wide, and puts them back afterwards. Reading the change flag also clears it, so
 * the order of the reads matters in these tests.
 */
#include "host/client/ecran_client_nouveau.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/journal/journal_evenements.h"
#include "base/systeme/registre.h"
#include "base/text/conversion.h"
#include "base/traduction/dictionnaire.h"
#include "net/protocole/trace_simple.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// Values 0 to 30 have names. 31, the first beyond them, and 255 must both give the question-mark
// text instead of reading past the names.
TEST(EtatClient, NamesOfTheThirtyOneStates) {
  struct Cas {
    int valeur;
    const char* nom;
  };
  for (const Cas& c : {Cas{0, "SuspendreRechercheControleur"}, Cas{8, "PretAChargerPlanning"},
                       Cas{16, "LogueAuControleur"}, Cas{25, "LoginSaisi"}, Cas{29, "BaseChargee"},
                       Cas{30, "EnEdition"}, Cas{31, "? ? ? ? ? ? ?"}, Cas{255, "? ? ? ? ? ? ?"}})
    EXPECT_EQ(GetNomEtatClient(static_cast<TypeEtatClient>(c.valeur)), c.nom) << c.valeur;
}

// The application's data folder and the machine hive the test's, the trace on.
struct EcranClient : ::testing::Test {
  // The environment and the registry locations change first, so the EtatsClient value is written
  // to the test's machine.xml and the application, obtained last, finds the test's folder.
  void SetUp() override {
    const char* x = std::getenv("XDG_DATA_HOME");
    ancienXdg = x ? x : "";
    ::setenv("XDG_DATA_HOME", (d + "/donnees").c_str(), 1);
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({d + "/machine.xml", "", d + "/utilisateur.xml"});
    TRegistre r;
    r.SetRacine("Software\\Quorv Mentorade\\Traces");
    r.EcrireEntierMachine("EtatsClient", 1);
    GetApplicationQuorv();
  }
  // An empty ancienXdg stands for a variable that was not set, which is why it is removed and not
  // restored as an empty string.
  void TearDown() override {
    TInstanceApplicationQuorv::Finaliser();
    DefinirEmplacementsRegistre(ancien);
    ancienXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", ancienXdg.c_str(), 1);
    TraceEtatsClient().Desactiver();
  }
  // Opens the file again at each call, so it sees what has been written up to then. A file that
  // cannot be opened gives no lines.
  std::vector<std::string> LignesTrace() {
    std::ifstream f(TraceEtatsClient().Fichier());
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }

  // Must stay declared before d, which is initialised from its path.
  TDossierTemporaire temporaire{"ecran"};
  const std::string d = temporaire.Chemin();
  std::string ancienXdg;
  TEmplacementsRegistre ancien;
};

TEST_F(EcranClient, OneTraceLinePerChangeAndTheFlagClearedOnRead) {
  TEcranClientNouveau e;
  EXPECT_NE(TraceEtatsClient().Fichier().find(".Etats.traces"), std::string::npos);
  // rfind with position 0 finds the folder only at the very start, so this is a prefix test.
  EXPECT_EQ(TraceEtatsClient().Fichier().rfind(GetApplicationQuorv()->GetRepertoireDonnees(), 0), 0u);
  EXPECT_FALSE(e.GetEtatClientChange());
  e.SetEtatClient(TypeEtatClient::EnRechercheDuControleur);
  // The same state again writes no trace line: the count of three below is the heading, the first
  // change and the forced one.
  e.SetEtatClient(TypeEtatClient::EnRechercheDuControleur);
  EXPECT_TRUE(e.GetEtatClientChange());
  EXPECT_FALSE(e.GetEtatClientChange());
  // Raises the flag and writes a line while the state stays as it was.
  e.ForcerChangementEtatClient();
  EXPECT_EQ(e.GetEtatClient(), TypeEtatClient::EnRechercheDuControleur);
  EXPECT_TRUE(e.GetEtatClientChange());
  const std::vector<std::string> l = LignesTrace();
  ASSERT_EQ(l.size(), 3u) << ::testing::PrintToString(l);  // the heading, then one line per call that counts
  EXPECT_NE(l[0].find("Traces des changements d"), std::string::npos);
  // The trace is in Windows-1252, where \xe0 is an a with a grave accent; the space after it ends
  // the hexadecimal escape.
  EXPECT_NE(l[1].find("de SuspendreRechercheControleur \xe0 EnRechercheDuControleur"), std::string::npos) << l[1];
  EXPECT_NE(l[2].find("ForcerChangementEtatClient ()"), std::string::npos);
}

TEST_F(EcranClient, StatusTextByStateToTheObserverAndToSystemd) {
  // A datagram socket bound in the test folder plays systemd's side. It must be bound before the
  // first state change, or the messages would have nowhere to go.
  int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string nom = d + "/notify";
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", nom.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::setenv("NOTIFY_SOCKET", nom.c_str(), 1);
  // A journal of this test's folder, whatever an earlier test left.
  TSingletonJournalEvenements::Finaliser();
  TJournalEvenements* journal = TSingletonJournalEvenements::Instance();
  TEcranClientNouveau e;
  // Captured by reference, so each case can switch the answer the screen gets.
  bool actif = false;
  std::vector<std::string> vus;
  e.SetServeurActif([&] { return actif; });
  e.SetNomUtilisateur([] { return std::string("ADMIN"); });
  e.SetObservateurStatut([&](const std::string& t) { vus.push_back(t); });
  e.SetModeService(true);
  struct Cas {
    TypeEtatClient etat;
    bool actif;
    std::string statut;
  };
  const Cas cas[] = {
      {TypeEtatClient::DeconnecteDuControleur, false, TraduireDefaut("TqServeurPrincipalNouveauRechercherSuspendue")},
      {TypeEtatClient::ConnecteAuControleur, false, TraduireDefaut("TqServeurPrincipalNouveaurecherche")},
      {TypeEtatClient::PretAChargerPlanning, false, TraduireDefaut("EcrParametresServeurConnecteControleur")},
      {TypeEtatClient::LogueAuControleur, false, TraduireDefaut("EcrParametresServeurConnecteControleur")},
      {TypeEtatClient::ServeurSelectionne, false, TraduireDefaut("EcrClientNouveauRechercheServeur")},
      {TypeEtatClient::Logue, false, TraduireDefaut("EcrHttpPrincipalServiceArrete")},
      {TypeEtatClient::BaseChargee, true, TraduireDefaut("EcrVrexPrincipalBasePubliee") + " ADMIN"},
  };
  for (const Cas& c : cas) {
    // Set before the state, because the status text made during the change depends on it.
    actif = c.actif;
    e.SetEtatClient(c.etat);
    EXPECT_EQ(e.Statut(), c.statut) << GetNomEtatClient(c.etat);
  }
  // PretAChargerPlanning and LogueAuControleur share one text, so seven cases make six calls to
  // the observer.
  ASSERT_EQ(vus.size(), std::size(cas) - 1);  // the same text once
  EXPECT_EQ(vus.back(), cas[std::size(cas) - 1].statut);
  std::vector<std::string> notifies;
  // A zero timeout drains what is already queued and stops at the first empty poll. Each recv
  // returns one whole datagram, so messages never run together.
  for (pollfd p{s, POLLIN, 0}; ::poll(&p, 1, 0) == 1;) {
    char t[256];
    const ssize_t n = ::recv(s, t, sizeof t, 0);
    if (n <= 0) break;
    notifies.emplace_back(t, static_cast<size_t>(n));
  }
  // Each state, even one whose status text is the previous one's.
  ASSERT_EQ(notifies.size(), std::size(cas));
  // The status text is held in Windows-1252 and converted to UTF-8 for systemd, with the state's
  // name added in parentheses.
  for (size_t i = 0; i < notifies.size(); ++i)
    EXPECT_EQ(notifies[i], "STATUS=" + Cp1252VersUtf8(cas[i].statut) + " (" + GetNomEtatClient(cas[i].etat) + ")");
  ::unsetenv("NOTIFY_SOCKET");
  ::close(s);
  // Finding the user name here shows that the status text reached the journal as well.
  std::ostringstream texte;
  texte << std::ifstream(journal->NomFichier()).rdbuf();
  EXPECT_NE(texte.str().find(" ADMIN"), std::string::npos) << journal->NomFichier();
}

// Without a user the screen is locked and its identifier is the zero-initialised value. Setting a
// user unlocks it, and setting null locks it again.
TEST_F(EcranClient, TheConnectedUserUnlocksAndGivesItsIdentifier) {
  TEcranClientNouveau e;
  EXPECT_TRUE(e.Verrouille());
  EXPECT_EQ(e.GetIdentiteUtilisateurConnecte(), TypeIdentifiantCrypte{});
  EXPECT_EQ(DecrypterIdentifiant(e.Login().Identifiant), "");
  TypeUtilisateur u{};
  u.Numero = 4;
  u.Identifiant = CrypterIdentifiant("ADMIN");
  e.SetUtilisateurConnecte(&u);
  EXPECT_FALSE(e.Verrouille());
  EXPECT_EQ(e.GetIdentiteUtilisateurConnecte(), u.Identifiant);
  EXPECT_EQ(e.GetUtilisateurConnecte()->Numero, 4u);
  e.SetUtilisateurConnecte(nullptr);
  EXPECT_TRUE(e.Verrouille());
  EXPECT_EQ(e.GetUtilisateurConnecte(), nullptr);
}

}  // namespace
}  // namespace tq
