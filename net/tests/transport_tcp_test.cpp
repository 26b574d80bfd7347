// The TCP client against the accepting side running in another process (this
// test program started again on the peer's test, which only runs when asked).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "base/application/krw_timer.h"
#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/tests/pair_scripte.h"
#include "net/tests/processus_essai.h"
#include "net/transport/communication_tcp.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"
#include "platform/sockets/sockets.h"

namespace tq {
namespace {

// Messages of the test between the peer and the client.
constexpr uint32_t CM_ESSAI_PING = 0x7FFF0002;   // peer -> client
constexpr uint32_t CM_ESSAI_PONG = 0x7FFF0003;   // client -> peer
constexpr uint32_t CM_ESSAI_HOSTS = 0x7FFF0001;  // peer -> client: host records received (4), their first byte (4)
constexpr uint32_t CM_ESSAI_VEILLE = 0x7FFF0004; // peer -> client: keep-alives of this one (4), of the others (4)

// The accepting side of the tests.
class TPairEssai : public TCommunicationTcpServeur {
 public:
  std::map<int32_t, int> hosts, veilles;
  std::map<int32_t, uint8_t> premierOctet;

  TPairEssai() {
    AdresseLocale = "127.0.0.1";
    SurReceptionHostClient = [this](TCommunicationTcpServeur&, int32_t ident, const TypeEnvoiHostClient& h) {
      premierOctet[ident] = h[0];
      if (++hosts[ident] == 1) {
        uint8_t d[8] = {};
        EcrireCardinalLE(d + 4, static_cast<uint32_t>(ident));
        EnvoyerOrdre({static_cast<uint32_t>(ident), GIE_Connexion}, CM_ENVOYER_IDENT_CONNEXION, 1, 8, d);
        EnvoyerOrdre({static_cast<uint32_t>(ident), GIE_Connexion}, CM_ESSAI_PING);
      }
    };
    EnregistrerMessage(
        CM_ESSAI_PONG, "CM_ESSAI_PONG",
        [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
          uint8_t d[8];
          EcrireCardinalLE(d, static_cast<uint32_t>(hosts[static_cast<int32_t>(a.Ident)]));
          EcrireCardinalLE(d + 4, premierOctet[static_cast<int32_t>(a.Ident)]);
          EnvoyerOrdre(a, CM_ESSAI_HOSTS, 1, 8, d);
          return true;
        },
        0, 0);
  }

  void PreTraiterOrdre(const TypeAdresseSocket&, const TypeInfosEchange& a, uint32_t code) override {
    if (code != CM_AUCUN) return;
    const int32_t ident = static_cast<int32_t>(a.Ident);
    if (++veilles[ident] != 3) return;
    int autres = 0;
    for (auto& [i, n] : veilles)
      if (i != ident) autres += n;
    uint8_t d[8];
    EcrireCardinalLE(d, 3);
    EcrireCardinalLE(d + 4, static_cast<uint32_t>(autres));
    EnvoyerOrdre(a, CM_ESSAI_VEILLE, 1, 8, d);
  }
};

// The peer's process (a child the tests start, not a test of its own): prints
// its port, serves until it is stopped.
TEST(PairTcpEssai, DISABLED_EnfantServeur) {
  if (!std::getenv("TQ_PAIR_TCP_ESSAI")) GTEST_SKIP() << "the peer of the TCP tests";
  TPairEssai pair;
  ASSERT_TRUE(pair.Activer());
  std::printf("PORT %u\n", pair.Port());
  std::fflush(stdout);
  TKrwTimer garde;  // never outlives a test that went wrong
  garde.SetInterval(60000);
  garde.SetOnTimer([](TObject*) { TBoucle::Principale().Terminer(); });
  TBoucle::Principale().Executer({});
}

// What the peer reported to a client (-1: nothing yet).
struct TRapportPair {
  int Hosts = -1, PremierOctet = -1, Veilles = -1, VeillesAutres = -1;
};

// A client wired to the peer's test messages.
void Brancher(TCommunicationTcpClient& c, TRapportPair& r) {
  c.RemplirHost = [](TCommunicationIp&, int32_t, TypeEnvoiHostClient& h) { h[0] = GP_ServiceWeb; };
  c.EnregistrerMessage(
      CM_ESSAI_PING, "CM_ESSAI_PING",
      [&c](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
        c.EnvoyerOrdre(a, CM_ESSAI_PONG);
        return true;
      },
      0, 0);
  c.EnregistrerMessage(
      CM_ESSAI_HOSTS, "CM_ESSAI_HOSTS",
      [&r](auto&, auto&, uint32_t, const uint8_t* d, uint32_t) {
        r.Hosts = static_cast<int>(LireCardinalLE(d));
        r.PremierOctet = static_cast<int>(LireCardinalLE(d + 4));
        return true;
      },
      8, 8);
  c.EnregistrerMessage(
      CM_ESSAI_VEILLE, "CM_ESSAI_VEILLE",
      [&r](auto&, auto&, uint32_t, const uint8_t* d, uint32_t) {
        r.Veilles = static_cast<int>(LireCardinalLE(d));
        r.VeillesAutres = static_cast<int>(LireCardinalLE(d + 4));
        return true;
      },
      8, 8);
}

// Starts the peer; its port.
class TransportTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair_.Lancer({"/proc/self/exe", "--gtest_filter=PairTcpEssai.DISABLED_EnfantServeur",
                              "--gtest_also_run_disabled_tests"},
                             {"TQ_PAIR_TCP_ESSAI=1"}));
    for (std::string ligne; pair_.LireLigne(ligne);)
      if (std::sscanf(ligne.c_str(), "PORT %hu", &port_) == 1) break;
    ASSERT_NE(port_, 0);
    InstallerPresentationMessageAvecDelai(
        [this](std::string_view texte, std::string_view, int, TGenreMessage, TBoutonsMessage, int, bool) {
          boites_.emplace_back(texte);
        });
  }
  void TearDown() override {
    InstallerPresentationMessageAvecDelai({});
    pair_.Arreter();
  }

  void Preparer(TCommunicationTcpClient& c, const std::string& adresse, const std::string& port) {
    c.AdresseServeur = adresse;
    c.PortServeur = port;
    Brancher(c, rapport_);
  }

  TProcessusEssai pair_;
  uint16_t port_ = 0;
  std::vector<std::string> boites_;
  TRapportPair rapport_;
  int& hosts_ = rapport_.Hosts;
  int& premierOctet_ = rapport_.PremierOctet;
  int& veilles_ = rapport_.Veilles;
  int& veillesAutres_ = rapport_.VeillesAutres;
};

TEST_F(TransportTcp, IdentPuisHostUneSeuleFois) {
  for (const std::string adresse : {" 127.0.0.1 ", "localhost"}) {
    SCOPED_TRACE(adresse);
    if (adresse == "localhost" && ResoudreHoteIPv4(adresse).empty())
      GTEST_SKIP() << "localhost does not resolve on this machine (no /etc/hosts entry)";
    hosts_ = -1;
    TCommunicationTcpClient c;
    Preparer(c, adresse, std::to_string(port_));
    std::vector<std::pair<int32_t, int32_t>> idents;
    c.SurIdentRecu = [&](int32_t a, int32_t b) { idents.emplace_back(a, b); };
    ASSERT_TRUE(c.Activer());
    // The peer sends the ident twice, then a ping answered after any second host record.
    ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return hosts_ >= 0 || !c.Actif; }));
    EXPECT_EQ(hosts_, 1);
    EXPECT_EQ(premierOctet_, GP_ServiceWeb);
    ASSERT_EQ(idents.size(), 1u);
    EXPECT_EQ(idents[0].first, 0);
    EXPECT_EQ(idents[0].second, c.IdentConnexion);
    EXPECT_NE(c.IdentConnexion, 0);
    EXPECT_EQ(c.CodeErreur(), 0);
    c.Desactiver(MDA_Aucun, true);
  }
}

TEST_F(TransportTcp, VeilleSeulementQuandDemandee) {
  TCommunicationTcpClient avec, sans;
  Preparer(avec, "127.0.0.1", std::to_string(port_));
  Preparer(sans, "127.0.0.1", std::to_string(port_));
  avec.KeepSocketTcpAlive = true;
  avec.SetIntervalleKeepAlive(30);
  sans.SetIntervalleKeepAlive(30);
  ASSERT_TRUE(sans.Activer());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return hosts_ >= 0; }));
  ASSERT_TRUE(avec.Activer());
  // The peer reports once the first sent three: the other, idle as long, sent none.
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return veilles_ >= 0 || !avec.Actif; }));
  EXPECT_EQ(veilles_, 3);
  EXPECT_EQ(veillesAutres_, 0);
  avec.Desactiver(MDA_Aucun, true);
  sans.Desactiver(MDA_Aucun, true);
}

// A raw client connected to 127.0.0.1:port; -1 when it could not.
int ConnecterBrut(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in point{};
  point.sin_family = AF_INET;
  point.sin_port = htons(port);
  point.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&point), sizeof point) == 0) return s;
  if (s >= 0) ::close(s);
  return -1;
}

// The peer closed: its bytes read, the end of the stream is there.
bool FermeParLePair(int s) {
  uint8_t o[256];
  for (;;) {
    const ssize_t n = ::recv(s, o, sizeof o, MSG_DONTWAIT);
    if (n == 0) return true;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
  }
}

// Runs the loop for ms milliseconds.
void ServirPendant(uint32_t ms) {
  bool fini = false;
  TKrwTimer minuterie;
  minuterie.SetInterval(ms);
  minuterie.SetOnTimer([&](TObject*) { fini = true; });
  TBoucle::Principale().Attendre([&] { return fini; });
}

TEST(EcouteurTcp, SansDescripteurLAcceptationAttendAuLieuDeTourner) {
  TEcouteurTcp e;
  e.PauseAcceptation = std::chrono::milliseconds(50);
  std::vector<std::unique_ptr<TSocketTcp>> acceptees;
  ASSERT_TRUE(e.Ecouter(0x0100007F, 0, [&](std::unique_ptr<TSocketTcp> s) { acceptees.push_back(std::move(s)); }));
  // The loop's timers made before the table is full: they need a descriptor
  // the first time.
  ServirPendant(1);
  // A client waiting in the backlog, then a descriptor table filled to its
  // limit (ulimit -n lowered to what is open and a few more).
  const int client = ConnecterBrut(e.Port());
  ASSERT_GE(client, 0);
  rlimit avant{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
  rlimit bas = avant;
  bas.rlim_cur = static_cast<rlim_t>(::dup(client)) + 8;
  ::close(static_cast<int>(bas.rlim_cur - 8));
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &bas), 0);
  std::vector<int> pris;
  for (int d; (d = ::dup(client)) >= 0;) pris.push_back(d);
  ASSERT_EQ(errno, EMFILE);
  ASSERT_TRUE(AttendreQue([&] { return e.AcceptationsEchouees() > 0; }));
  // 250 ms at one try each 50 ms: a few failures, not a core's worth.
  ServirPendant(250);
  EXPECT_LE(e.AcceptationsEchouees(), 7u);
  EXPECT_TRUE(acceptees.empty());
  for (int d : pris) ::close(d);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &avant), 0);
  // Descriptors back: the waiting client is accepted.
  EXPECT_TRUE(AttendreQue([&] { return !acceptees.empty(); }));
  ::close(client);
}

TEST(ServeurTcp, ConnexionsPlafonneesEtTrameIncompleteCoupee) {
  TCommunicationTcpServeur serveur;
  serveur.AdresseLocale = "127.0.0.1";
  serveur.PortLocal = "0";
  serveur.MaxConnexions = 2;
  serveur.DelaiTrame = std::chrono::milliseconds(200);
  serveur.DelaiLogin = std::chrono::milliseconds(0);
  std::vector<int32_t> idents;
  serveur.SurConnexionClient = [&](TCommunicationIp&, int32_t ident, int32_t) { idents.push_back(ident); };
  ASSERT_TRUE(serveur.Activer());
  const int ancienne = ConnecterBrut(serveur.Port()), muette = ConnecterBrut(serveur.Port());
  ASSERT_GE(ancienne, 0);
  ASSERT_GE(muette, 0);
  ASSERT_TRUE(AttendreQue([&] { return serveur.NombreConnexions() == 2; }));
  serveur.MarquerLogue(idents[1]);
  // At the cap a newcomer takes the place of the oldest connection not
  // logged in; when all are, it is closed as it comes.
  const int lente = ConnecterBrut(serveur.Port());
  ASSERT_GE(lente, 0);
  EXPECT_TRUE(AttendreQue([&] { return FermeParLePair(ancienne); }));
  ASSERT_TRUE(AttendreQue([&] { return idents.size() == 3; }));
  EXPECT_EQ(serveur.NombreConnexions(), 2u);
  serveur.MarquerLogue(idents[2]);
  const int refusee = ConnecterBrut(serveur.Port());
  ASSERT_GE(refusee, 0);
  EXPECT_TRUE(AttendreQue([&] { return FermeParLePair(refusee); }));
  EXPECT_EQ(serveur.NombreConnexions(), 2u);
  // A frame of 1,000 bytes of which 10 ever come: closed past its deadline,
  // while the connection that sends nothing is kept.
  uint8_t debut[16] = {1, 1, 0xE8, 0x03, 0, 0};
  ASSERT_EQ(::send(lente, debut, sizeof debut, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof debut));
  EXPECT_TRUE(AttendreQue([&] { return FermeParLePair(lente); }));
  ServirPendant(300);
  EXPECT_EQ(serveur.NombreConnexions(), 1u);
  EXPECT_FALSE(FermeParLePair(muette));
  // Room again under the cap.
  const int suivante = ConnecterBrut(serveur.Port());
  ASSERT_GE(suivante, 0);
  EXPECT_TRUE(AttendreQue([&] { return serveur.NombreConnexions() == 2; }));
  for (int s : {ancienne, lente, muette, refusee, suivante}) ::close(s);
  serveur.Desactiver(MDA_Aucun, true);
}

TEST_F(TransportTcp, PortRefuseEtErreurs) {
  // A port nobody listens on: the one of a listener just closed.
  TEcouteurTcp e;
  ASSERT_TRUE(e.Ecouter(0x0100007F, 0, [](std::unique_ptr<TSocketTcp>) {}));
  const uint16_t ferme = e.Port();
  e.Fermer();
  TCommunicationTcpClient c;
  Preparer(c, "127.0.0.1", std::to_string(ferme));
  bool deconnecte = false;
  c.SurDeconnexionServeur = [&](TCommunicationIp&, int32_t, int32_t) { deconnecte = true; };
  ASSERT_TRUE(c.Activer());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return deconnecte; }));
  EXPECT_EQ(c.ErreurEvenement(), eeConnect);
  EXPECT_NE(c.CodeErreur(), 0);
  EXPECT_FALSE(c.Actif);
  ASSERT_EQ(boites_.size(), 1u);
  EXPECT_NE(boites_[0].find(TraduireDefaut("VclCommTcpErreurConnexion")), std::string::npos) << boites_[0];

  c.ErreurSocket(eeDisconnect, 0);
  EXPECT_EQ(boites_.size(), 1u);  // a close shows nothing

  // A port by service name that nobody serves here, and a name that does not resolve.
  TCommunicationTcpClient d;
  Preparer(d, "nom.invalid", std::to_string(port_));
  bool fini = false;
  d.SurDeconnexionServeur = [&](TCommunicationIp&, int32_t, int32_t) { fini = true; };
  ASSERT_TRUE(d.Activer());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return fini; }));
  EXPECT_EQ(d.ErreurEvenement(), eeLookup);
  TCommunicationTcpClient s;
  Preparer(s, "127.0.0.1", "aucun-service-de-ce-nom");
  EXPECT_FALSE(s.Activer());

}

TEST_F(TransportTcp, FileDEnvoiPleineFermeLaConnexion) {
  // A peer of our own that accepts and never reads.
  std::unique_ptr<TSocketTcp> muet;
  TEcouteurTcp e;
  ASSERT_TRUE(e.Ecouter(0x0100007F, 0, [&](std::unique_ptr<TSocketTcp> s) { muet = std::move(s); }));
  TCommunicationTcpClient c;
  Preparer(c, "127.0.0.1", std::to_string(e.Port()));
  bool desactive = false;
  c.SurDesactivation = [&](TCommunicationIp&) { desactive = true; };
  bool connecte = false;
  c.SurConnexionServeur = [&](TCommunicationIp&, int32_t, int32_t) { connecte = true; };
  ASSERT_TRUE(c.Activer());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return connecte && muet; }));
  muet->SetEvenements({});
  std::mt19937 g(5);
  std::vector<uint8_t> bloc(1 << 20);
  for (auto& o : bloc) o = static_cast<uint8_t>(g());
  for (int i = 0; i < 40 && c.Actif; ++i)
    c.EnvoyerOrdre(c.AdresseConnexion(0), 0x7FFF0010, 1, static_cast<uint32_t>(bloc.size()), bloc.data());
  EXPECT_TRUE(desactive);
  EXPECT_FALSE(c.Actif);

}

// Both ends in one process here: the switch to enciphered frames must happen
// on a quiet connection.
TEST(TransportTcpCrypte, VeilleCrypteeApresLePassageEnMode2) {
  TPairEssai pair;
  ASSERT_TRUE(pair.Activer());
  TCommunicationTcpClient c;
  c.AdresseServeur = "127.0.0.1";
  c.PortServeur = std::to_string(pair.Port());
  c.SetIntervalleKeepAlive(20);
  TRapportPair r;
  int& hosts = r.Hosts;
  int& veilles = r.Veilles;
  Brancher(c, r);
  ASSERT_TRUE(c.Activer());
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return hosts >= 0 || !c.Actif; }));
  const TypeParametresCryptage crypte{MC_Crypte, Type_ChaineCourte60::DepuisTexte("clé de session")};
  c.ParametresEnvoi() = c.ParametresReception() = crypte;
  *pair.ParametresEnvoi(c.IdentConnexion) = *pair.ParametresReception(c.IdentConnexion) = crypte;
  c.KeepSocketTcpAlive = true;
  hosts = -1;
  c.EnvoyerOrdre(c.AdresseConnexion(0), CM_ESSAI_PONG);
  // A plain frame would now close the connection on the peer's side.
  ASSERT_TRUE(TBoucle::Principale().Attendre([&] { return veilles >= 0 || !c.Actif; }));
  EXPECT_EQ(hosts, 1);
  EXPECT_EQ(veilles, 3);
  EXPECT_TRUE(c.Actif);
  c.Desactiver(MDA_ArretFonctionServeur, true);
  EXPECT_EQ(c.ParametresEnvoi().Mode, MC_Compresse);  // back to plain frames
}

}  // namespace
}  // namespace tq
