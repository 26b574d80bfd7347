// The stand-in server as a separate process, driven by the client/server
// component and the TCP client's handshake primitives over 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/flux/flux.h"
#include "net/autorisation/autorisation.h"
#include "net/client_serveur/client_serveur.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/comportements.h"
#include "net/ordres/interlocuteurs.h"
#include "net/protocole/codes_messages.h"
#include "net/tests/processus_essai.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "platform/boucle/boucle.h"
#include "platform/sockets/sockets.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "tools/serveur_substitut/configuration_substitut.h"
#include "tools/serveur_substitut/decouverte_udp.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq {

// An order the stand-in does not serve.
class TOrdreNonServi : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreNonServi, TOrdreReseau)
  explicit TOrdreNonServi(TInterlocuteur* i) : TOrdreReseau(i) { SetAttendReponse(true); }
  // The body is empty because these tests look at what the server does with the order, not at its
  // effect. An empty result is also what success looks like, so a refusal can be told apart from
  // it.
  Ref<IResultat> Executer() override { return {}; }
};

namespace {

TQ_DECLARER_CLASSE(TOrdreNonServi);

// A connection that says nothing unless told: the descriptor, once the
// server's ident arrived (-1 when it did not).
int ConnexionMuette(uint16_t port) {
  // The caller owns the descriptor returned and has to close it. On failure nothing is left open:
  // a socket that was created but did not connect, or got no first byte, is closed here before -1
  // is returned.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char c;
  // The tests of the operators stop at the first failure, so connect and recv never run on a bad
  // descriptor. Reading one byte blocks until the server has accepted the connection and spoken,
  // which gives successive calls a known order of age on the server's side. The remaining bytes of
  // the greeting stay unread.
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::recv(fd, &c, 1, 0) != 1) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closes fd within 20 s (what it sends is passed over).
bool FermeeParLeServeur(int fd) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The 20 s bound one wait for bytes: each chunk received starts a new wait. A timeout or a
    // failure of poll means the connection was not seen to close.
    if (::poll(&p, 1, 20000) <= 0) return false;
    char tampon[4096];
    const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
    // Zero is an orderly end and -1 an error such as a reset; both count as closed. A reset has to
    // be accepted because a server that closes with unread bytes in its buffer, as after a refused
    // frame, may send one instead of an orderly end.
    if (n <= 0) return true;
  }
}

std::string Hexa(const void* d, size_t n) { return BinaireVersHexa(d, n); }

// The users of the configuration: number, login, password, administrator.
struct TUtilisateurEssai {
  uint32_t Numero;
  const char* Login;
  const char* MotDePasse;
  bool Administrateur;
};
// The order and numbers of these rows are relied on below: the lists received are compared with
// them index by index, u[2] and u[3] are taken as DURAND and RGK, and the next user created is
// expected to get number 5. Insert a row in the middle and those tests have to change too.
constexpr TUtilisateurEssai kUtilisateurs[] = {
    {1, "DUPONT", "secret", true},   // administration profile on profiles 1 to 3
    {2, "MARTIN", "lecture", true},  // consultation profile on profile 1
    {3, "DURAND", "seul", false},    // no assignment
    {4, "RGK", "maitre", true},      // the supervisor
};

// Builds the whole configuration as XML text. The scenario is pasted in as it is, so it has to be
// well-formed elements already. Profile 1 is the one marked as published; the paths of profiles 2
// and 3 lead out of the data folder on purpose, the second by "..", the third through a link that
// its test creates.
std::string Configuration(const std::string& scenario) {
  std::string x = "<serveur-substitut><nom>Serveur d'essai</nom><second-texte>Second</second-texte>"
                  "<dossier-donnees>donnees</dossier-donnees><profils-serveur>"
                  "<profil numero=\"1\" nom=\"Planning A\" port-tcp=\"49300\" chemin-base=\"a.base\" charge=\"1\" "
                  "publie=\"1\"/>"
                  "<profil numero=\"2\" nom=\"Planning B\" port-tcp=\"49301\" chemin-base=\"../dehors.base\" "
                  "charge=\"1\" publie=\"0\"/>"
                  "<profil numero=\"3\" nom=\"Planning C\" port-tcp=\"49302\" chemin-base=\"lien.base\" "
                  "charge=\"1\" publie=\"0\"/>"
                  "</profils-serveur><utilisateurs>";
  for (const TUtilisateurEssai& u : kUtilisateurs) {
    // The file holds the enciphered password in hexadecimal, not the text. Deciphered, it comes
    // back in capitals, which is why a row saying "secret" matches a login made with "SECRET".
    const TypeMotDePasseCrypte m = CrypterMotDePasse(u.MotDePasse);
    x += "<utilisateur numero=\"" + std::to_string(u.Numero) + "\" nom=\"Nom " + u.Login + "\" identifiant=\"" +
         u.Login + "\" mot-de-passe=\"" + Hexa(m.data(), m.size()) + "\" administrateur=\"" +
         (u.Administrateur ? "1" : "0") + "\"/>";
  }
  // Numbers run without gaps: two user profiles and four assignments, so the next ones created are
  // expected to be 3 and 5. User 3 has no assignment, which is what makes his login fail although
  // his password is right.
  x += "</utilisateurs><profils-utilisateurs>"
       "<profil numero=\"1\" nom=\"Administration\" genre=\"0\"/>"
       "<profil numero=\"2\" nom=\"Consultation\" genre=\"2\"/>"
       "</profils-utilisateurs><affectations>"
       "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
       "<affectation numero=\"2\" profil-serveur=\"1\" profil-utilisateur=\"2\" utilisateur=\"2\"/>"
       "<affectation numero=\"3\" profil-serveur=\"2\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
       "<affectation numero=\"4\" profil-serveur=\"3\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
       "</affectations><scenario>" +
       scenario + "</scenario></serveur-substitut>";
  return x;
}

// Each test gets its own folder and its own server process. The usual path is Demarrer, which
// writes the files and launches the program, then Connecter or ConnecterEtLoguer with the ports
// the program printed. Tests that need other files, or a launch that fails, call
// EcrireConfiguration and Lancer themselves.
class ServeurSubstitut : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dossier_.Chemin().empty()); }
  void TearDown() override { processus_.Arreter(); }

  std::string Chemin(const std::string& nom) const { return dossier_.Chemin() + "/" + nom; }

  void EcrireConfiguration(const std::string& scenario = {}, mode_t mode = 0600) {
    // The mode is set by a separate chmod after the write, since the mode a new file gets depends
    // on the umask. It has to be done before the launch: the program refuses a configuration that
    // others can read.
    RemplirFichier(Chemin("config.xml"), Configuration(scenario));
    ::chmod(Chemin("config.xml").c_str(), mode);
  }

  // Starts the program; the line it printed (empty when it printed none).
  std::string Lancer(const std::vector<std::string>& options = {}) {
    // Port 0 lets the system choose a free port for each of the three sockets, so tests can run
    // side by side. The real ports are then known only from the line the program prints.
    std::vector<std::string> arguments{CheminEssai("programme_substitut"), "--config", Chemin("config.xml"),
                                       "--port-donnees", "0", "--port-controleur", "0", "--port-udp", "0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_TRUE(processus_.Lancer(arguments));
    std::string ligne;
    processus_.LireLigne(ligne);
    // When the program printed nothing, the line is empty, sscanf converts nothing and the three
    // ports keep their initial 0. Demarrer relies on that to detect a failed start. The order of
    // the fields here must match the printed line.
    std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu", &port_,
                &portControleur_, &portUdp_);
    return ligne;
  }

  // The configuration, the data folder and the base are all in place before the program is
  // launched. The method returns void because the ASSERT macros of GoogleTest can only be used in
  // functions that do.
  void Demarrer(const std::string& scenario = {}, const std::vector<std::string>& options = {}) {
    EcrireConfiguration(scenario);
    ::mkdir(Chemin("donnees").c_str(), 0700);
    RemplirFichier(Chemin("donnees/a.base"), "contenu de la base A");
    Lancer(options);
    ASSERT_NE(port_, 0);
    ASSERT_NE(portControleur_, 0);
    ASSERT_NE(portUdp_, 0);
  }

  void Connecter(TClientSubstitutEssai& c, bool controleur = false) {
    ASSERT_TRUE(c.Connecter(controleur ? portControleur_ : port_));
  }
  // The defaults log DUPONT in with the right to modify. A caller expecting less must pass the
  // status too, as for MARTIN, whose consultation profile gives AutoriseConsult even with a
  // correct password.
  void ConnecterEtLoguer(TClientSubstitutEssai& c, const std::string& login = "DUPONT", const std::string& mdp = "SECRET",
                         uint8_t statut = AutoriseModif, bool controleur = false) {
    Connecter(c, controleur);
    ASSERT_EQ(c.Loguer(login, mdp), (std::pair<uint8_t, uint8_t>{statut, LoginOk}));
  }

  // Declared before the process, so destroyed after it: members go in reverse order, and the
  // folder is still there while the process object is being destroyed.
  TDossierTemporaire dossier_{"serveur_substitut"};
  TProcessusEssai processus_;
  // Zero means that no port has been read yet, which no listening socket can have as its real
  // port.
  uint16_t port_ = 0;
  uint16_t portControleur_ = 0;
  uint16_t portUdp_ = 0;
};

TEST_F(ServeurSubstitut, RouteJusquALaFinDesListes) {
  Demarrer();
  TClientSubstitutEssai c;
  Connecter(c);
  // The host record: name, second text, port, version 7.0.7.5, the served profile.
  ASSERT_EQ(c.Host.size(), 361u);
  // Texts in the record are a length byte followed by the characters in a field of fixed width.
  // The name has its length at 0 and its characters from 1, the second text its length at 51 and
  // its characters from 52.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.Host[1]), c.Host[0]), "Serveur d'essai");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.Host[52]), c.Host[51]), "Second");
  EXPECT_EQ(LireMotLE(&c.Host[83]), port_);
  // Four little-endian numbers of 4 bytes follow one another from 85 + 256 = 341: 7, 0, 7, 5. They
  // end at 357, where the number of the served profile takes the last 4 bytes, which gives the 361
  // bytes checked above.
  EXPECT_EQ(LireCardinalLE(&c.Host[85 + 256]), 7u);
  EXPECT_EQ(LireCardinalLE(&c.Host[85 + 260]), 0u);
  EXPECT_EQ(LireCardinalLE(&c.Host[85 + 264]), 7u);
  EXPECT_EQ(LireCardinalLE(&c.Host[85 + 268]), 5u);
  EXPECT_EQ(LireCardinalLE(&c.Host[357]), 1u);

  // Server profiles before the login, in mode 1.
  ASSERT_TRUE(c.Tcp().DemanderProfilsServeur());
  const auto profils = c.Tous(CM_ENVOYER_PROFIL_SRV);
  ASSERT_EQ(profils.size(), 3u);
  for (const auto& p : profils) {
    ASSERT_EQ(p.size(), 664u);
    TypeAdresseSocket a = TypeAdresseSocket::Lire(&p[356]);
    EXPECT_EQ(a.Port, port_);
    EXPECT_EQ(a.Adresse, 0x0100007Fu);
    EXPECT_EQ(p[656], 1);
  }
  // The port also travels as text, and there the two profiles differ. The served profile shows the
  // port really listened on instead of its configured 49300, while profile 2 keeps its configured
  // 49301, although its socket address above carries the real port as well.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&profils[0][38]), profils[0][37]), std::to_string(port_));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&profils[1][38]), profils[1][37]), "49301");

  // Login and password are given in small letters here and in capitals elsewhere: both forms are
  // accepted.
  EXPECT_EQ(c.Loguer("dupont", "secret"), (std::pair<uint8_t, uint8_t>{AutoriseModif, LoginOk}));
  const auto [envoi, reception] = c.Tcp().LireParametresCryptage();
  EXPECT_EQ(envoi.Mode, MC_Crypte);
  EXPECT_EQ(reception.Mode, MC_Crypte);
  EXPECT_EQ(c.CleSession.size(), 60u);

  // The user lists are the configuration's.
  ASSERT_TRUE(c.Tcp().DemanderInfosUtilisateurs());
  const auto utilisateurs = c.Tous(CM_ENVOYER_UTILISATEUR);
  ASSERT_EQ(utilisateurs.size(), std::size(kUtilisateurs));
  for (size_t i = 0; i < utilisateurs.size(); ++i) {
    TypeUtilisateur u{};
    TSerializationTypeUtilisateur::VersEnregistrement(utilisateurs[i].data(), utilisateurs[i].size(), u);
    EXPECT_EQ(u.Numero, kUtilisateurs[i].Numero);
    EXPECT_EQ(u.Nom.Texte(), std::string("Nom ") + kUtilisateurs[i].Login);
    EXPECT_EQ(DecrypterIdentifiant(u.Identifiant), kUtilisateurs[i].Login);
    std::string mdp = kUtilisateurs[i].MotDePasse;
    // The cast to unsigned char is needed because toupper is undefined for a negative char. The
    // expected value is put in capitals since that is how the password comes back: "secret" is
    // read as "SECRET".
    for (char& x : mdp) x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
    EXPECT_EQ(DecrypterMotDePasse(u.MotDePasse), mdp);
    EXPECT_EQ(u.Administrateur, kUtilisateurs[i].Administrateur);
  }
  const auto groupes = c.Tous(CM_ENVOYER_PROFIL_UTIL);
  ASSERT_EQ(groupes.size(), 2u);
  TypeGroupeUtilisateurs g{};
  TSerializationTypeGroupeUtilisateurs::VersEnregistrement(groupes[1].data(), groupes[1].size(), g);
  EXPECT_EQ(g.Nom.Texte(), "Consultation");
  EXPECT_EQ(g.Genre, GG_Consultation);
  const auto affectations = c.Tous(CM_ENVOYER_AFFECTATION_UTIL);
  ASSERT_EQ(affectations.size(), 4u);
  EXPECT_EQ(affectations[1].size(), 20u);
  EXPECT_EQ(LireCardinalLE(&affectations[1][12]), 2u);
  EXPECT_EQ(affectations[1][16], 1);
  // The order: users, user profiles, assignments, the end.
  std::vector<uint32_t> codes;
  // Runs of the same code are folded into one entry, so four user messages count once. What is
  // left is the order of the kinds of message, whatever the number of each.
  for (const TRecu& r : c.Recus)
    if (codes.empty() || codes.back() != r.Code) codes.push_back(r.Code);
  // Only the last four entries are compared, because the messages of the connection and the login
  // come before them. The size checks above make sure that there are that many.
  EXPECT_EQ(std::vector<uint32_t>(codes.end() - 4, codes.end()),
            (std::vector<uint32_t>{CM_ENVOYER_UTILISATEUR, CM_ENVOYER_PROFIL_UTIL, CM_ENVOYER_AFFECTATION_UTIL,
                                   CM_FIN_ENVOI_INFOS_UTILISATEURS}));
}

TEST_F(ServeurSubstitut, ReponsesDuLogin) {
  Demarrer();
  struct Cas {
    const char* login;
    const char* mdp;
    uint32_t demande;
    // The first value is the status granted and the second the reason. The status is limited both
    // by what was asked and by the user's profile: MARTIN asks to modify and gets consultation,
    // DUPONT asks only to consult and gets no more than that.
    std::pair<uint8_t, uint8_t> attendu;
  } cas[] = {
      {"DUPONT", "FAUX", DemandeModif, {255, MotDePasseIncorrect}},   // authentication status 3
      {"INCONNU", "X", DemandeModif, {255, LoginInconnu}},            // identification status 4
      {"MARTIN", "LECTURE", DemandeModif, {AutoriseConsult, LoginOk}},  // consultation profile
      {"DUPONT", "SECRET", DemandeConsult, {AutoriseConsult, LoginOk}},
      {"DURAND", "SEUL", DemandeModif, {NonAutorise, GroupeInconnu}},  // unassigned
  };
  // Each case has its own connection, so a refused login cannot influence the next one.
  for (const Cas& k : cas) {
    TClientSubstitutEssai c;
    Connecter(c);
    EXPECT_EQ(c.Loguer(k.login, k.mdp, 1, k.demande), k.attendu) << k.login << "/" << k.mdp;
  }
}

TEST_F(ServeurSubstitut, AvantLeLoginRienNEstServi) {
  Demarrer();
  // The data server and the controller are checked with the same steps, since both must refuse
  // everything but a login to an unknown client.
  for (bool controleur : {false, true}) {
    SCOPED_TRACE(controleur ? "contrôleur" : "données");
    TClientSubstitutEssai c;
    Connecter(c, controleur);
    // The lists are only their end; a request and a stream are refused.
    ASSERT_TRUE(c.Tcp().DemanderInfosUtilisateurs());
    EXPECT_TRUE(c.Tous(CM_ENVOYER_UTILISATEUR).empty());
    uint32_t numero = 99;
    EXPECT_FALSE(c.Tcp().CreerUtilisateur(CrypterIdentifiant("PIRATE"), true, 0, numero));
    c.Tcp().DemanderStream(c.Adresse(), StreamBase);
    ASSERT_TRUE(AttendreQue([&] { return !c.Refus.empty(); }));
    // An order is answered with the exception.
    std::unique_ptr<TCommandeReseauComposee, void (*)(TCommandeReseauComposee*)> o(
        Nouveau<TCommandeReseauComposee>(true, c.Interlocuteur()), [](TCommandeReseauComposee* x) { delete x; });
    // A synchronous order returns its result here: an empty reference means success, a filled one
    // carries the error. The refusal thus arrives as an answer, and the caller is not left
    // waiting.
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    ASSERT_TRUE(r);
    EXPECT_NE(r->GetMessage().find("service not available"), std::string::npos) << r->GetMessage();
  }
}

TEST_F(ServeurSubstitut, FluxDeLaBaseEtDesInfosUtilisateur) {
  Demarrer();
  // 20 times 2^20 bytes, that is 20,971,520, from a fixed seed so that each run sends the same
  // bytes. The file is replaced after the server has started, so the test also requires that the
  // content be the one on disk at the time of the request.
  const std::string base = OctetsPseudoAleatoires(20u << 20, 7);
  RemplirFichier(Chemin("donnees/a.base"), base);
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  c.Tcp().DemanderStream(c.Adresse(), StreamBase);
  ASSERT_TRUE(AttendreQue([&] { return !c.Flux.empty(); }));
  ASSERT_EQ(c.Flux[0].first, StreamBase);
  // The stream starts with its content's length in 4 little-endian bytes, hence the 4 added here
  // and the comparison from offset 4 below.
  ASSERT_EQ(c.Flux[0].second.size(), base.size() + 4);
  EXPECT_EQ(LireCardinalLE(reinterpret_cast<const uint8_t*>(c.Flux[0].second.data())), base.size());
  // Comparing to a boolean keeps a failure message short; EXPECT_EQ on the two strings would print
  // megabytes of binary data.
  EXPECT_TRUE(c.Flux[0].second.compare(4, std::string::npos, base) == 0);
  c.Tcp().DemanderStream(c.Adresse(), StreamInfosUtilisateur);
  ASSERT_TRUE(AttendreQue([&] { return c.Flux.size() == 2; }));
  // Just the length prefix, with the value 0: the stream is served but has no content.
  EXPECT_EQ(c.Flux[1].second, std::string(4, '\0'));
}

TEST_F(ServeurSubstitut, BaseHorsDuDossierRefusee) {
  Demarrer();
  // Profile 2 names "../dehors.base", profile 3 a link to it.
  RemplirFichier(Chemin("dehors.base"), "hors du dossier");
  // The target of the link exists and can be read, so a refusal cannot come from a missing file.
  // It has to come from where the path ends up once the link is followed.
  ASSERT_EQ(::symlink(Chemin("dehors.base").c_str(), Chemin("donnees/lien.base").c_str()), 0);
  for (uint32_t profil : {2u, 3u}) {
    TClientSubstitutEssai c;
    Connecter(c);
    // The login on such a profile still succeeds. Only the request for the base is refused, and
    // the refusal is told to the client instead of an empty stream being sent.
    ASSERT_EQ(c.Loguer("DUPONT", "SECRET", profil), (std::pair<uint8_t, uint8_t>{AutoriseModif, LoginOk}));
    c.Tcp().DemanderStream(c.Adresse(), StreamBase);
    ASSERT_TRUE(AttendreQue([&] { return !c.Refus.empty(); })) << profil;
    EXPECT_TRUE(c.Flux.empty());
  }
}

TEST_F(ServeurSubstitut, OrdresServisEtRefusesDansLOrdre) {
  Demarrer();
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  // A composed command (of a composed command) is served: success.
  {
    auto* o = Nouveau<TCommandeReseauComposee>(true, c.Interlocuteur());
    o->Ajouter(Nouveau<TCommandeReseauComposee>(false, c.Interlocuteur()));
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    // The message is only evaluated when the check fails, and then the reference is filled. On
    // success it is empty and is not dereferenced.
    EXPECT_FALSE(r) << r->GetMessage();
    delete o;
  }
  // Any other class: the exception.
  {
    auto* o = Nouveau<TOrdreNonServi>(c.Interlocuteur());
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    ASSERT_TRUE(r);
    EXPECT_NE(r->GetMessage().find("service not available"), std::string::npos) << r->GetMessage();
    delete o;
  }
  // A composed command holding one: refused whole.
  {
    auto* o = Nouveau<TCommandeReseauComposee>(true, c.Interlocuteur());
    o->Ajouter(Nouveau<TOrdreNonServi>(c.Interlocuteur()));
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    EXPECT_TRUE(r);
    delete o;
  }
  // Synchrone 0 gets nothing, the others their answers in order.
  c.Reponses.clear();
  std::string brut;
  const std::string nom = "TORDREINCONNU";
  // The order is built by hand: a length of 4 little-endian bytes, the name in capitals, then one
  // zero byte. For the 13 letters of TORDREINCONNU that makes 0D 00 00 00, the name and the zero,
  // 18 bytes in all.
  brut.resize(4);
  EcrireCardinalLE(reinterpret_cast<uint8_t*>(brut.data()), static_cast<uint32_t>(nom.size()));
  brut += nom + std::string(1, '\0');
  c.Tcp().EnvoyerOrdreReseau(c.Adresse(), "TOrdreInconnu", static_cast<uint32_t>(brut.size()), brut.data(), 0);
  auto* a = Nouveau<TOrdreNonServi>(c.Interlocuteur());
  // Sent asynchronously, the order gives no result here even though the server refuses it. Its
  // refusal shows only in the list of answers checked at the end.
  EXPECT_FALSE(a->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
  delete a;
  auto* o = Nouveau<TCommandeReseauComposee>(true, c.Interlocuteur());
  // This synchronous order also serves as a barrier: it returns once its own answer has come, and
  // answers come in the order of the requests, so the refusal of the previous order has been
  // received by then.
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  delete o;
  // Three orders were sent and two answers are expected. An answer to the unknown class would show
  // up as a first, third entry.
  EXPECT_EQ(c.Reponses, (std::vector<std::string>{"TOrdreDeclencherException", "TCommandeReseauComposee"}));
}

TEST_F(ServeurSubstitut, CreationDiffuseeAvantSaReponse) {
  Demarrer();
  TClientSubstitutEssai admin, autre;
  ConnecterEtLoguer(admin);
  ConnecterEtLoguer(autre, "MARTIN", "LECTURE", AutoriseConsult);
  uint32_t numero = 0;
  ASSERT_TRUE(admin.Tcp().CreerUtilisateur(CrypterIdentifiant("nouveau"), true, 0, numero));
  EXPECT_EQ(numero, 5u);
  // The requester saw the change before its answer; the other client saw it too.
  std::vector<uint32_t> codes;
  for (const TRecu& r : admin.Recus) codes.push_back(r.Code);
  ASSERT_GE(codes.size(), 2u);
  // The call returns with its answer, so the answer is the last message received and the broadcast
  // must stand just before it. A client can therefore apply the change before it learns that its
  // own request succeeded.
  EXPECT_EQ(std::vector<uint32_t>(codes.end() - 2, codes.end()),
            (std::vector<uint32_t>{CM_ENVOYER_ORDRE_MODIF_UTIL, CM_REPONDRE_ORDRE_UTIL}));
  const std::vector<uint8_t> m = autre.Attendre(CM_ENVOYER_ORDRE_MODIF_UTIL);
  // A change starts with 9 bytes: the kind of change, then the table and the record's number in 4
  // little-endian bytes each. Table 2 is the users. A creation adds the full record after them.
  ASSERT_EQ(m.size(), 9u + TSerializationTypeUtilisateur::Taille);
  EXPECT_EQ(m[0], GM_Creation);
  EXPECT_EQ(LireCardinalLE(&m[1]), 2u);
  EXPECT_EQ(LireCardinalLE(&m[5]), 5u);
  TypeUtilisateur u{};
  TSerializationTypeUtilisateur::VersEnregistrement(m.data() + 9, m.size() - 9, u);
  EXPECT_EQ(DecrypterIdentifiant(u.Identifiant), "NOUVEAU");
  // Saved back.
  EXPECT_NE(ContenuFichier(Chemin("config.xml")).find("identifiant=\"NOUVEAU\""), std::string::npos);

  // A consultation user's change: refused, nothing broadcast.
  const size_t avant = admin.Tous(CM_ENVOYER_ORDRE_MODIF_UTIL).size();
  EXPECT_FALSE(autre.Tcp().SupprimerUtilisateur(1, true, 0));
  // The round trip gives a broadcast sent by mistake the time to show: it would have been queued
  // on this connection before the lists, so it would be counted below. Without it, the check could
  // pass just by being too early.
  ASSERT_TRUE(admin.Tcp().DemanderInfosUtilisateurs());
  EXPECT_EQ(admin.Tous(CM_ENVOYER_ORDRE_MODIF_UTIL).size(), avant);
  EXPECT_EQ(admin.Tous(CM_ENVOYER_UTILISATEUR).size(), 5u);
  EXPECT_TRUE(admin.Tcp().EnvoyerEtatBase(admin.Adresse(), 1));
}

TEST_F(ServeurSubstitut, RequetesDeLaBaseDesUtilisateurs) {
  Demarrer();
  TClientSubstitutEssai admin;
  ConnecterEtLoguer(admin, "RGK", "MAITRE");
  TCommunicationTcpClient& t = admin.Tcp();
  uint32_t n = 0;
  ASSERT_TRUE(t.CreerProfilUtilisateur("Direction", true, 0, n));
  EXPECT_EQ(n, 3u);
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = 3;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Direction");
  g.Genre = GG_Administration;
  EXPECT_TRUE(t.EnvoyerProfilUtilisateur(g, true, 0));
  // The client's own rules: a user without Administrateur gets no
  // administration profile; one user profile per user and server profile.
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.ProfilServeur = 1;
  a.GroupeUtilisateurs = 3;
  a.Utilisateur = 3;
  // User 3 has no administrator flag and user profile 3 has just been made an administration
  // profile, so the pair is refused. The same assignment with consultation profile 2 is accepted
  // next, then refused when repeated.
  EXPECT_FALSE(t.CreerAffectation(a, true, 0, n));
  a.GroupeUtilisateurs = 2;
  ASSERT_TRUE(t.CreerAffectation(a, true, 0, n));
  EXPECT_EQ(n, 5u);
  EXPECT_FALSE(t.CreerAffectation(a, true, 0, n));
  a.ProfilServeur = 77;  // no such server profile
  EXPECT_FALSE(t.CreerAffectation(a, true, 0, n));
  // Server profiles keep distinct ports.
  TypeProfilServeur p;
  InitialiserProfilServeur(p);
  p.Nom = Type_ChaineCourte32::DepuisTexte("Planning D");
  p.PortTcp = Type_ChaineCourte30::DepuisTexte("49301");
  // 49301 is already the port of profile 2. With 49400 the same record is accepted and takes
  // number 4, so the refusal was due to the port alone.
  EXPECT_FALSE(t.CreerProfilServeur(p, true, 0, n));
  p.PortTcp = Type_ChaineCourte30::DepuisTexte("49400");
  ASSERT_TRUE(t.CreerProfilServeur(p, true, 0, n));
  EXPECT_EQ(n, 4u);
  EXPECT_FALSE(t.SupprimerAffectation(999, true, 0));
  EXPECT_FALSE(t.SupprimerUtilisateur(999, true, 0));
  // A deleted user takes his assignment with him, each deletion told.
  const size_t avant = admin.Recus.size();
  ASSERT_TRUE(t.SupprimerUtilisateur(3, true, 0));
  std::vector<std::vector<uint8_t>> diffuses;
  // The scan starts at the count taken just before the deletion, which leaves out the broadcasts
  // of the creations made earlier in the test.
  for (size_t i = avant; i < admin.Recus.size(); ++i)
    if (admin.Recus[i].Code == CM_ENVOYER_ORDRE_MODIF_UTIL) diffuses.push_back(admin.Recus[i].Donnees);
  ASSERT_EQ(diffuses.size(), 2u);
  // The assignment, table 4 number 5, goes before the user, table 2 number 3, so a client
  // following the messages never holds an assignment to a user it no longer knows. A deletion is
  // only the 9 bytes, with no record behind.
  EXPECT_EQ(diffuses[0], (std::vector<uint8_t>{GM_Suppression, 4, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(diffuses[1], (std::vector<uint8_t>{GM_Suppression, 2, 0, 0, 0, 3, 0, 0, 0}));
  // Everything was written back.
  TConfigurationSubstitut relue;
  relue.Charger(Chemin("config.xml"));
  // The totals on disk: 4 users less 1, 2 user profiles plus 1, 3 server profiles plus 1, and 4
  // assignments plus 1 less the one that went with its user. The refused requests must leave no
  // trace in them.
  EXPECT_EQ(relue.Utilisateurs().size(), 3u);
  EXPECT_EQ(relue.Groupes().size(), 3u);
  EXPECT_EQ(relue.Groupes()[2].Genre, GG_Administration);
  EXPECT_EQ(relue.ProfilsServeurs().size(), 4u);
  EXPECT_EQ(relue.Affectations().size(), 4u);
}

TEST_F(ServeurSubstitut, ChaqueChangementDemandeSonDroitDAdministration) {
  Demarrer();
  TClientSubstitutEssai dupont, martin;
  ConnecterEtLoguer(dupont);
  ConnecterEtLoguer(martin, "MARTIN", "LECTURE", AutoriseConsult);
  TConfigurationSubstitut lue;
  lue.Charger(Chemin("config.xml"));
  const std::vector<TypeUtilisateur> u = lue.Utilisateurs();
  const TypeProfilServeur planningA = lue.ProfilsServeurs()[0];
  const TypeGroupeUtilisateurs consultation = lue.Groupes()[1];
  // The record is taken by value, so the original stays as it was read. decltype picks the text
  // type of the record given, since the width of the name can differ from one type to another.
  auto renomme = [](auto r, const char* nom) {
    r.Nom = decltype(r.Nom)::DepuisTexte(nom);
    return r;
  };
  // u[2] is DURAND, who has no administrator flag. Neither client may give it to him.
  TypeUtilisateur administrateur = u[2];
  administrateur.Administrateur = true;
  TypeAffectationUtilisateur affectation;
  InitialiserEnregistrementAffectation(affectation);
  affectation.ProfilServeur = 1;
  affectation.GroupeUtilisateurs = 2;
  affectation.Utilisateur = 3;
  uint32_t n = 0;
  using TRequete = std::function<bool(TCommunicationTcpClient&)>;
  // MARTIN has the administrator flag but only consults planning A; DUPONT
  // administers every planning but is not the supervisor.
  const std::vector<std::pair<const char*, TRequete>> deMartin = {
      {"planning changed", [&](auto& t) { return t.EnvoyerProfilServeur(renomme(planningA, "X"), true, 0); }},
      {"planning deleted", [&](auto& t) { return t.SupprimerProfilServeur(1, true, 0); }},
      {"assignment made", [&](auto& t) { return t.CreerAffectation(affectation, true, 0, n); }},
      {"assignment deleted", [&](auto& t) { return t.SupprimerAffectation(1, true, 0); }},
  };
  // These are refused to both clients, whereas the previous group is tried with MARTIN only,
  // because DUPONT does have the rights on planning A that it needs. The requests hold references
  // to the records above, so those must not change before both loops have run.
  const std::vector<std::pair<const char*, TRequete>> deTous = {
      {"profile in use changed", [&](auto& t) { return t.EnvoyerProfilUtilisateur(renomme(consultation, "X"), true, 0); }},
      {"profile in use deleted", [&](auto& t) { return t.SupprimerProfilUtilisateur(2, true, 0); }},
      {"assigned user deleted", [&](auto& t) { return t.SupprimerUtilisateur(2, true, 0); }},
      {"administrator made", [&](auto& t) { return t.EnvoyerUtilisateur(administrateur, true, 0); }},
      {"supervisor renamed", [&](auto& t) { return t.EnvoyerUtilisateur(renomme(u[3], "X"), true, 0); }},
  };
  const std::string avant = ContenuFichier(Chemin("config.xml"));
  for (const auto& [quoi, requete] : deMartin) EXPECT_FALSE(requete(martin.Tcp())) << quoi;
  for (const auto& [quoi, requete] : deTous) {
    EXPECT_FALSE(requete(martin.Tcp())) << quoi;
    EXPECT_FALSE(requete(dupont.Tcp())) << quoi;
  }
  // The file must be the same byte for byte, so a refused request may neither change the
  // configuration nor cause it to be written differently.
  EXPECT_EQ(ContenuFichier(Chemin("config.xml")), avant);
  EXPECT_EQ(dupont.Nombre(CM_ENVOYER_ORDRE_MODIF_UTIL), 0u);
  // Within his rights: DUPONT's plannings, and a planning MARTIN creates,
  // takes on and then administers.
  EXPECT_TRUE(dupont.Tcp().EnvoyerProfilServeur(renomme(planningA, "Planning A2"), true, 0));
  EXPECT_TRUE(dupont.Tcp().CreerAffectation(affectation, true, 0, n));
  TypeProfilServeur nouveau;
  InitialiserProfilServeur(nouveau);
  nouveau = renomme(nouveau, "Planning M");
  nouveau.PortTcp = Type_ChaineCourte30::DepuisTexte("49410");
  uint32_t planningM = 0;
  ASSERT_TRUE(martin.Tcp().CreerProfilServeur(nouveau, true, 0, planningM));
  affectation.ProfilServeur = planningM;
  affectation.GroupeUtilisateurs = 1;
  affectation.Utilisateur = 2;
  // Nobody is assigned to the new planning yet, which is what lets its creator give himself, user
  // 2, the administration profile 1 on it. From then on his rights there come from this
  // assignment.
  ASSERT_TRUE(martin.Tcp().CreerAffectation(affectation, true, 0, n));
  // The number given by the server is put in the record before it is sent, as it tells which
  // planning to change.
  nouveau.Numero = planningM;
  EXPECT_TRUE(martin.Tcp().EnvoyerProfilServeur(renomme(nouveau, "Planning M2"), true, 0));
  // Once someone works on it, nobody else takes it on.
  affectation.Utilisateur = 1;
  // DUPONT administers plannings 1 to 3 but not this one, and it now has an assignment, so he
  // cannot add himself to it.
  EXPECT_FALSE(dupont.Tcp().CreerAffectation(affectation, true, 0, n));
}

TEST_F(ServeurSubstitut, UneConnexionSansLoginFermeeAuDelai) {
  Demarrer({}, {"--delai-login", "1"});
  TClientSubstitutEssai logue;
  ConnecterEtLoguer(logue);
  // Opened after the logged-in client. If the delay applied to all connections, the older one
  // would be closed first and the last check would fail.
  const int muette = ConnexionMuette(port_);
  ASSERT_GE(muette, 0);
  EXPECT_TRUE(FermeeParLeServeur(muette));
  ::close(muette);
  // The logged-in client, there for longer, is kept.
  EXPECT_TRUE(logue.Tcp().EnvoyerEtatBase(logue.Adresse(), 1));
}

TEST_F(ServeurSubstitut, SansLoginLaPlusAncienneCedeSaPlaceEtLesTramesRestentPetites) {
  Demarrer({}, {"--connexions-max", "3", "--trame-avant-login", "2048"});
  int muettes[3];
  // The connections are opened one after another, each waiting for the server's first byte, so the
  // order of the array is their order of age and muettes[0] is the oldest. Together they fill the
  // cap of 3.
  for (int& m : muettes) ASSERT_GE(m = ConnexionMuette(port_), 0);
  // At the cap a client still logs in: the oldest silent connection goes.
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  EXPECT_TRUE(FermeeParLeServeur(muettes[0]));
  // Before the login a frame larger than the setting closes its connection
  // at its header, without the server holding its bytes.
  const uint8_t entete[] = {1, 1, 0x00, 0x00, 0x10, 0x00, 'x', 'y'};  // 1 MB announced
  // The length bytes 00 00 10 00 read as 0x00100000, or 1,048,576, far above the limit of 2048.
  // Only two bytes of the body are sent, so a server waiting for the rest would not close and the
  // next check would time out.
  ASSERT_EQ(::send(muettes[1], entete, sizeof entete, 0), static_cast<ssize_t>(sizeof entete));
  EXPECT_TRUE(FermeeParLeServeur(muettes[1]));
  for (int m : muettes) ::close(m);
  EXPECT_TRUE(c.Tcp().EnvoyerEtatBase(c.Adresse(), 1));
}

TEST_F(ServeurSubstitut, TramesEnClairApresLaFinDuLogin) {
  Demarrer();
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  c.Tcp().FermerLogin(0);
  TypeParametresCryptage clair;
  // The client goes back to plain mode in both directions by itself, to match what the data server
  // does once the login is over. If the server still enciphered, the lists would be dropped and
  // the count below would be wrong.
  c.Tcp().EcrireParametresCryptage(clair, clair);
  // A client in mode 1 drops enciphered frames: these came plain.
  ASSERT_TRUE(c.Tcp().DemanderProfilsServeur());
  EXPECT_EQ(c.Tous(CM_ENVOYER_PROFIL_SRV).size(), 3u);
}

TEST_F(ServeurSubstitut, ScenarioPousseApresLeLoginEtLesBlocs) {
  // Each element ties a message to a moment: after the login, at block 1 of the base stream, and
  // at the request for the user's information. The data is hexadecimal, so "0A0B" arrives as the
  // two bytes 0x0A and 0x0B.
  Demarrer("<envoi moment=\"login\" message=\"ordre-modif\" donnees=\"0A0B\"/>"
           "<envoi moment=\"bloc\" bloc=\"1\" message=\"ordres-modifs\" donnees=\"010000000C\"/>"
           "<envoi moment=\"infos-utilisateur\" message=\"deconnexion\" cause=\"8\" jours=\"2\"/>");
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  EXPECT_EQ(c.Attendre(CM_ENVOYER_ORDRE_MODIF), (std::vector<uint8_t>{0x0A, 0x0B}));
  c.Tcp().DemanderStream(c.Adresse(), StreamBase);
  EXPECT_EQ(c.Attendre(CM_ENVOYER_ORDRES_MODIFS), (std::vector<uint8_t>{1, 0, 0, 0, 0x0C}));
  ASSERT_TRUE(AttendreQue([&] { return !c.Flux.empty(); }));
  c.Tcp().DemanderStream(c.Adresse(), StreamInfosUtilisateur);
  ASSERT_TRUE(AttendreQue([&] { return c.Cause >= 0; }));
  EXPECT_EQ(c.Cause, MDA_AdresseIpBlacklistee);
}

TEST_F(ServeurSubstitut, ReconnexionSousLaCleDeSession) {
  Demarrer("<envoi moment=\"login\" message=\"reconnexion\"/>");
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  const std::string premiere = c.CleSession;
  // Waiting for the server's request first matters: the second login must start after it, on the
  // same connection, while the first session key is still in force.
  c.Attendre(CM_RECONNEXION);
  // The new login travels enciphered under the first key, then a new one.
  EXPECT_EQ(c.Loguer("DUPONT", "SECRET"), (std::pair<uint8_t, uint8_t>{AutoriseModif, LoginOk}));
  EXPECT_NE(c.CleSession, premiere);
  ASSERT_TRUE(c.Tcp().DemanderInfosUtilisateurs());
  EXPECT_EQ(c.Nombre(CM_ENVOYER_UTILISATEUR), std::size(kUtilisateurs));
}

TEST_F(ServeurSubstitut, SigtermArreteProprement) {
  Demarrer();
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c);
  const int statut = processus_.Arreter();
  // A process that SIGTERM simply killed would be reported as signalled, not as exited. Requiring
  // a normal exit with status 0 shows that the program handled the signal and ended by itself.
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  // The client must also have been told the cause before the connection closed, not merely have
  // lost it.
  ASSERT_TRUE(AttendreQue([&] { return c.Cause >= 0; }));
  EXPECT_EQ(c.Cause, MDA_ArretFonctionServeur);
}

TEST_F(ServeurSubstitut, UnPortDejaPrisDitPourquoiEtQuelleOptionLeChange) {
  Demarrer();
  // A second program on the controller port of the first; its error output
  // is read as its output.
  TProcessusEssai second;
  // The first argument after the script becomes $0 and the others $@, so the program's path and
  // options need no quoting. exec replaces the shell, so the process waited for is the program
  // itself and the exit status is its own. The other two ports are 0, so that only the
  // controller's can collide.
  ASSERT_TRUE(second.Lancer({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", CheminEssai("programme_substitut"),
                             "--config", Chemin("config.xml"), "--port-donnees", "0", "--port-controleur",
                             std::to_string(portControleur_), "--port-udp", "0"}));
  std::string ligne;
  ASSERT_TRUE(second.LireLigne(ligne));
  EXPECT_NE(ligne.find("tcp " + std::to_string(portControleur_) + " : " + std::strerror(EADDRINUSE)),
            std::string::npos)
      << ligne;
  EXPECT_NE(ligne.find("--port-controleur"), std::string::npos) << ligne;
  // The end of its output: it has ended by itself.
  for (std::string reste; second.LireLigne(reste);) ADD_FAILURE() << reste;
  const int statut = second.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 1);
}

TEST_F(ServeurSubstitut, ConfigurationLisibleParTousRefusee) {
  ::mkdir(Chemin("donnees").c_str(), 0700);
  EcrireConfiguration({}, 0644);
  // Lancer is used directly, as Demarrer would write the file again with the strict mode and
  // require ports. No line printed means that the program stopped before it listened.
  EXPECT_EQ(Lancer(), "");
  const int statut = processus_.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 1);
}

TEST_F(ServeurSubstitut, ControleurSansFluxEtChiffreApresLaFinDuLogin) {
  Demarrer();
  TClientSubstitutEssai c;
  Connecter(c, true);
  ASSERT_EQ(c.Host.size(), 361u);
  EXPECT_EQ(LireMotLE(&c.Host[83]), portControleur_);
  EXPECT_EQ(LireCardinalLE(&c.Host[357]), 1u);
  // The profiles of every planning, the served one at the data server's port.
  ASSERT_TRUE(c.Tcp().DemanderProfilsServeur());
  const auto profils = c.Tous(CM_ENVOYER_PROFIL_SRV);
  ASSERT_EQ(profils.size(), 3u);
  // The controller gives its own port in the host record but the data server's here, because this
  // is where a client must go next to get the planning.
  EXPECT_EQ(TypeAdresseSocket::Lire(&profils[0][356]).Port, port_);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&profils[0][38]), profils[0][37]), std::to_string(port_));
  ASSERT_EQ(c.Loguer("DUPONT", "SECRET"), (std::pair<uint8_t, uint8_t>{AutoriseModif, LoginOk}));
  ASSERT_TRUE(c.Tcp().DemanderInfosUtilisateurs());
  EXPECT_EQ(c.Nombre(CM_ENVOYER_UTILISATEUR), std::size(kUtilisateurs));
  // No stream of either kind.
  c.Tcp().DemanderStream(c.Adresse(), StreamBase);
  ASSERT_TRUE(AttendreQue([&] { return c.Refus.size() == 1; }));
  c.Tcp().DemanderStream(c.Adresse(), StreamInfosUtilisateur);
  ASSERT_TRUE(AttendreQue([&] { return c.Refus.size() == 2; }));
  EXPECT_TRUE(c.Flux.empty());
  // The login ends, the cipher stays: a client still in mode 2 (which
  // would close on a plain frame) gets its answers, but no user any more.
  c.Tcp().FermerLogin(0);
  ASSERT_TRUE(c.Tcp().DemanderProfilsServeur());
  // The count covers everything received since the connection: 3 profiles before the login and 3
  // more now.
  EXPECT_EQ(c.Nombre(CM_ENVOYER_PROFIL_SRV), 6u);
  ASSERT_TRUE(c.Tcp().DemanderInfosUtilisateurs());
  // The count has not moved since the first list of 4. Once the login is closed the request is
  // still answered, but only with the end of the lists.
  EXPECT_EQ(c.Nombre(CM_ENVOYER_UTILISATEUR), std::size(kUtilisateurs));
  EXPECT_EQ(c.Tcp().LireParametresCryptage().first.Mode, MC_Crypte);
}

TEST_F(ServeurSubstitut, UneBaseDesUtilisateursPourLesDeuxRoles) {
  Demarrer();
  TClientSubstitutEssai controleur, donnees, admin;
  ConnecterEtLoguer(controleur, "DUPONT", "SECRET", AutoriseModif, true);
  ConnecterEtLoguer(donnees, "MARTIN", "LECTURE", AutoriseConsult);
  ConnecterEtLoguer(admin);
  // Created through the controller: the data clients are told.
  uint32_t numero = 0;
  ASSERT_TRUE(controleur.Tcp().CreerUtilisateur(CrypterIdentifiant("NOUVEAU"), true, 0, numero));
  for (TClientSubstitutEssai* c : {&donnees, &admin}) {
    const std::vector<uint8_t> m = c->Attendre(CM_ENVOYER_ORDRE_MODIF_UTIL);
    ASSERT_EQ(m.size(), 9u + TSerializationTypeUtilisateur::Taille);
    EXPECT_EQ(m[0], GM_Creation);
    EXPECT_EQ(LireCardinalLE(&m[5]), numero);
  }
  // Deleted through the data server: the controller's client is told.
  ASSERT_TRUE(admin.Tcp().SupprimerUtilisateur(numero, true, 0));
  // Successive calls return successive messages, so the creation, which the requester also
  // received, has to be taken before the deletion can be seen.
  EXPECT_EQ(controleur.Attendre(CM_ENVOYER_ORDRE_MODIF_UTIL)[0], GM_Creation);
  // The new user has no assignment, so his deletion is one message. The number is written as a
  // single byte followed by three zeros, which holds as long as it stays below 256.
  EXPECT_EQ(controleur.Attendre(CM_ENVOYER_ORDRE_MODIF_UTIL),
            (std::vector<uint8_t>{GM_Suppression, 2, 0, 0, 0, static_cast<uint8_t>(numero), 0, 0, 0}));
}

// The demonstration that ./run.sh starts: the README's logins, on both roles.
TEST_F(ServeurSubstitut, DemonstrationDuReadme) {
  RemplirFichier(Chemin("config.xml"), ContenuFichier(std::string(CheminEssai("demo")) + "/configuration.xml"));
  ::chmod(Chemin("config.xml").c_str(), 0600);
  // The placeholder in the generated planning's stead: not a base, so
  // served as its bytes.
  const std::string base = ContenuFichier(std::string(CheminEssai("demo")) + "/demo.base");
  RemplirFichier(Chemin("demo.tvq"), base);
  // Lancer is called without Demarrer, which would put the test's own configuration in place of
  // the demonstration's.
  Lancer();
  ASSERT_NE(port_, 0);
  struct Cas {
    const char* login;
    const char* mdp;
    uint8_t statut;
  } cas[] = {{"RGK", "superviseur", AutoriseModif}, {"ADMIN", "admin", AutoriseModif}, {"LECTURE", "lecture", AutoriseConsult}};
  for (const Cas& k : cas) {
    for (bool controleur : {true, false}) {
      TClientSubstitutEssai c;
      ConnecterEtLoguer(c, k.login, k.mdp, k.statut, controleur);
    }
  }
  TClientSubstitutEssai c;
  ConnecterEtLoguer(c, "ADMIN", "admin");
  c.Tcp().DemanderStream(c.Adresse(), StreamBase);
  ASSERT_TRUE(AttendreQue([&] { return !c.Flux.empty(); }));
  // The first 4 bytes are the length prefix of the stream; the rest must be the file unchanged.
  EXPECT_EQ(c.Flux[0].second.substr(4), base);
}

// Builds the frames of the discovery and reads its answers, over a socket of
// its own on the loopback.
class TSondeUdpEssai : public TCommunicationIp {
 public:
  TSondeUdpEssai() {
    // The bytes are copied at once into Recus, as the callback only gets a pointer and a length.
    // Port 0 lets the system choose the port that the server will answer to.
    socket_.Lier(kBouclage, 0, [this](const uint8_t* o, size_t n, const TPointIPv4&) { Recus.emplace_back(o, o + n); });
  }
  std::string LirePortServeur() override { return "0"; }
  // Keeps the frame instead of sending it, which lets a test change, double or lengthen it before
  // it goes out through Envoyer.
  void EnvoyerTrame(const TypeInfosEchange&, const std::vector<uint8_t>& t) override { trame_ = t; }

  std::vector<uint8_t> Trame(uint32_t code, uint32_t ident, const std::vector<uint8_t>& d = {}) {
    // EnvoyerOrdre builds the frame and hands it to EnvoyerTrame above during the call, so trame_
    // holds it on return. Each call replaces the previous frame; the caller gets a copy.
    EnvoyerOrdre({ident, GIE_Connexion}, code, 1, static_cast<uint32_t>(d.size()), d.data());
    return trame_;
  }
  void Envoyer(uint16_t port, const std::vector<uint8_t>& datagramme) {
    socket_.EnvoyerVers({kBouclage, port}, datagramme.data(), datagramme.size());
  }
  // The record of the i-th datagram received.
  TEnregistrementRecu Lire(size_t i) {
    // The datagram is put in a buffer of its own, so a frame that is incomplete fails here and
    // cannot be completed by the bytes of the next one.
    TBufferDynamique f;
    f.Ajouter(Recus[i].data(), Recus[i].size());
    TEnregistrementRecu e;
    TypeParametresCryptage clair;
    EXPECT_EQ(LireTrame(f, clair, e), TLectureTrame::Enregistrement);
    return e;
  }

  // Declared before the socket, so it is still there when the socket, whose callback writes to it,
  // is destroyed.
  std::vector<std::vector<uint8_t>> Recus;

 private:
  static constexpr uint32_t kBouclage = 0x0100007F;
  TSocketUdp socket_;
  std::vector<uint8_t> trame_;
};

TEST_F(ServeurSubstitut, DecouverteUdp) {
  Demarrer();
  TSondeUdpEssai sonde;
  // The search is 12 bytes: one for the kind, one for the length of the name and 10 for the name
  // itself. Here the length is 2 and the name "TQ"; a length of 11 would run past the 10 bytes,
  // which is the case of nomTropLong.
  std::vector<uint8_t> recherche(12, 0);
  recherche[0] = GP_ServiceWeb;
  recherche[1] = 2;
  recherche[2] = 'T';
  recherche[3] = 'Q';
  const std::vector<uint8_t> bonne = sonde.Trame(CM_RECHERCHER_SERVEURS, 0, recherche);
  std::vector<uint8_t> longue = recherche, nomTropLong = recherche;
  longue.push_back(0);
  nomTropLong[1] = 11;
  std::vector<uint8_t> deux = bonne, enorme = bonne;
  deux.insert(deux.end(), bonne.begin(), bonne.end());
  // A valid frame padded to one byte over the limit, so it starts like a request that would be
  // answered.
  enorme.resize(TCommunicationUdpServeur::kTailleMaxDatagramme + 1);
  // None of these gets an answer.
  const std::vector<uint8_t> ignores[] = {
      {1, 2, 3, 4, 5, 6, 7, 8},                             // no frame
      sonde.Trame(CM_RECHERCHER_SERVEURS, 0, longue),       // a search of 13 bytes
      sonde.Trame(CM_RECHERCHER_SERVEURS, 0, nomTropLong),  // a name past its width
      sonde.Trame(CM_SIGNALER_PRESENCE, 0),                 // not a request
      deux,                                                 // two frames in one datagram
      enorme,                                               // oversized
  };
  // The bad datagrams go before the good one. Were one of them answered, its answer would come as
  // the first datagram and upset the positions read below, or raise the final count.
  for (const auto& d : ignores) sonde.Envoyer(portUdp_, d);
  sonde.Envoyer(portUdp_, bonne);
  ASSERT_TRUE(AttendreQue([&] { return !sonde.Recus.empty(); }));
  TEnregistrementRecu e = sonde.Lire(0);
  EXPECT_EQ(e.Code, CM_SIGNALER_PRESENCE);
  EXPECT_EQ(e.Longueur, 0u);

  // The host record, addressed with the number the client gave the server,
  // names the controller's TCP port.
  sonde.Envoyer(portUdp_, sonde.Trame(CM_DEMANDER_HOST, 7));
  ASSERT_TRUE(AttendreQue([&] { return sonde.Recus.size() >= 2; }));
  e = sonde.Lire(1);
  ASSERT_EQ(e.Code, CM_ENVOYER_HOST);
  ASSERT_EQ(e.Longueur, 361u);
  // The number 7 put in the request comes back in the answer's address, so the client can tell
  // which server it belongs to.
  EXPECT_EQ(e.Adresse.Ident, 7u);
  const uint8_t* h = e.Donnees();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h + 1), h[0]), "Serveur d'essai");
  EXPECT_EQ(LireMotLE(h + 83), portControleur_);
  EXPECT_EQ(LireCardinalLE(h + 85 + 256), 7u);
  EXPECT_EQ(LireCardinalLE(h + 357), 1u);

  // One answer per request, nothing in between.
  sonde.Envoyer(portUdp_, bonne);
  ASSERT_TRUE(AttendreQue([&] { return sonde.Recus.size() >= 3; }));
  EXPECT_EQ(sonde.Lire(2).Code, CM_SIGNALER_PRESENCE);
  // Three requests deserved an answer and exactly three datagrams came. Each wait above accepts at
  // least as many as needed, so this is the check that catches an extra one.
  EXPECT_EQ(sonde.Recus.size(), 3u);
}

}  // namespace
}  // namespace tq
