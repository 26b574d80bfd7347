// The road of the web-service host to the timetable server, end to end: the
// stand-in started as a program, and the two client components wired as the
// host wires them (the controller's client found by UDP, then the data
// server's client at the address of a published profile).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "net/client/client.h"
#include "net/client/client_base_utilisateur.h"
#include "net/client/etat_connexion.h"
#include "net/commun/octets.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/comportements.h"
#include "net/ordres/interlocuteurs.h"
#include "net/tests/processus_essai.h"
#include "net/transport/adresse_ip.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "tools/serveur_substitut/tests/client_substitut_essai.h"

namespace tq {

// An order the stand-in does not serve.
class TOrdreNonServiBout : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreNonServiBout, TOrdreReseau)
  explicit TOrdreNonServiBout(TInterlocuteur* i) : TOrdreReseau(i) { SetAttendReponse(true); }
  // Nothing is done on this side: the order only exists to be sent and turned down by the server.
  Ref<IResultat> Executer() override { return {}; }
};

namespace {

TQ_DECLARER_CLASSE(TOrdreNonServiBout);

// The data server's client, with the orders of the server it runs logged.
class TClientDonneesBout : public TWzClientDonnees {
 public:
  // Class names in the order of execution; the test uses them to tell when a held notification
  // really ran, as opposed to when it arrived.
  std::vector<std::string> Executions;

 protected:
  void AvantExecutionOrdre(TOrdreReseau* o) override { Executions.push_back(o->ClassName()); }
};

// A TCP client communication that keeps the cause it was deactivated with.
class TTcpCauseBout : public TCommunicationTcpClient {
 public:
  // Stays at -1 until a deactivation. A cause is an unsigned byte, so any value from 0 up means
  // that one took place.
  int Cause = -1;
  bool DesactiverCommunication(uint8_t cause) override {
    // Kept before the base class acts, so that whatever it sets off can already read the cause.
    Cause = cause;
    return TCommunicationTcpClient::DesactiverCommunication(cause);
  }
};

// The host's check of the server's version, for a version its own
// (7.0.7.5) accepts without an update.
bool VersionAccepteeBout(const TypeVersion& v) {
  return v.Majeur == 7 && v.Mineur == 0 && v.Release == 7 && v.Build < 6;
}

std::string MotDePasseBout(const std::string& mdp) {
  const TypeMotDePasseCrypte m = CrypterMotDePasse(mdp);
  return BinaireVersHexa(m.data(), m.size());
}

// Two plannings (the first published and loaded), an administrator and a
// consultation user; the scenario pushes orders between the blocks of the
// base and after the user information.
std::string ConfigurationBout(const std::string& version) {
  // An empty version leaves that element out. In the scenario, donnees is hexadecimal: 4131 is the
  // text "A1". A list puts a four-byte little-endian length before each order, so 02000000 4132
  // 02000000 4133 gives "A2" then "A3". In all, five orders are pushed, A1 to A4 around the base
  // blocks and B1 after the user information, plus one notification sent right after A1.
  return "<serveur-substitut><nom>Serveur de bout en bout</nom>" + version +
         "<dossier-donnees>donnees</dossier-donnees><profils-serveur>"
         "<profil numero=\"1\" nom=\"Planning A\" port-tcp=\"49310\" chemin-base=\"a.base\" charge=\"1\" publie=\"1\"/>"
         "<profil numero=\"2\" nom=\"Planning B\" port-tcp=\"49311\" chemin-base=\"b.base\" charge=\"0\" publie=\"0\"/>"
         "</profils-serveur><utilisateurs>"
         "<utilisateur numero=\"1\" nom=\"Administrateur\" identifiant=\"ADMIN\" mot-de-passe=\"" +
         MotDePasseBout("admin") +
         "\" administrateur=\"1\"/>"
         "<utilisateur numero=\"2\" nom=\"Lecteur\" identifiant=\"LECTEUR\" mot-de-passe=\"" +
         MotDePasseBout("lecture") +
         "\"/></utilisateurs><profils-utilisateurs>"
         "<profil numero=\"1\" nom=\"Modification\" genre=\"1\"/><profil numero=\"2\" nom=\"Consultation\" genre=\"2\"/>"
         "</profils-utilisateurs><affectations>"
         "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"1\"/>"
         "<affectation numero=\"2\" profil-serveur=\"1\" profil-utilisateur=\"2\" utilisateur=\"2\"/>"
         "</affectations><scenario>"
         "<envoi moment=\"bloc\" bloc=\"1\" message=\"ordre-modif\" donnees=\"4131\"/>"
         "<envoi moment=\"bloc\" bloc=\"1\" message=\"notifications\"/>"
         "<envoi moment=\"bloc\" bloc=\"2\" message=\"ordres-modifs\" donnees=\"020000004132020000004133\"/>"
         "<envoi moment=\"bloc\" bloc=\"3\" message=\"ordre-modif\" donnees=\"4134\"/>"
         "<envoi moment=\"infos-utilisateur\" message=\"ordres-modifs\" donnees=\"020000004231\"/>"
         "</scenario></serveur-substitut>";
}

// One daemon in a folder of its own, on free ports.
struct TDaemonBout {
  // Declared before the process, so destroyed after it: the folder outlives the program that works
  // in it.
  TDossierTemporaire Dossier{"bout_en_bout"};
  TProcessusEssai Processus;
  uint16_t Donnees = 0, Controleur = 0, Udp = 0;

  // Writes the configuration and the base, starts the program with port 0 for its three listeners,
  // and reads the ports it got from its first line. False when the program cannot be started or
  // that line does not have the expected form.
  bool Demarrer(const std::string& version, const std::string& base) {
    const std::string d = Dossier.Chemin();
    RemplirFichier(d + "/config.xml", ConfigurationBout(version));
    ::chmod((d + "/config.xml").c_str(), 0600);
    ::mkdir((d + "/donnees").c_str(), 0700);
    RemplirFichier(d + "/donnees/a.base", base);
    if (!Processus.Lancer({CheminEssai("programme_substitut"), "--config", d + "/config.xml", "--port-donnees", "0",
                           "--port-controleur", "0", "--port-udp", "0"}))
      return false;
    std::string ligne;
    Processus.LireLigne(ligne);
    // All three ports must be read. A line that stayed empty gives no field and therefore false.
    return std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu",
                       &Donnees, &Controleur, &Udp) == 3;
  }
};

// What a client's login answer said.
struct TLoginBout {
  // Counts the answers, so that a wait can tell a new one from the one before. The two other
  // fields start as a refusal and hold the last answer.
  int Nombre = 0;
  TypeStatutConnection Statut = NonAutorise;
  TypeResultatReponseLogin Resultat = ConnexionRefusee;
};

// Both clients as the host's network module sets them up.
void PreparerClientBout(TWzClient& c, bool keepAlive, TLoginBout& login) {
  c.SetGenreApplication(GP_ServiceWeb);
  c.SetNomApplication(TypeNomApplication::DepuisTexte("TQ"));
  c.SetKeepSocketTcpAlive(keepAlive);
  c.ConnexionTcpAutomatique = true;
  // Replaces the version check on both clients; the test later wraps it on the data client to
  // count its calls.
  c.OnVerifierVersionServeur = VersionAccepteeBout;
  c.SurReponseLogin = [&login](int32_t, uint32_t, TypeStatutConnection s, TypeResultatReponseLogin r) {
    login.Statut = s;
    login.Resultat = r;
    // Raised once the two other fields are set, so whoever waits on the count finds the answer
    // complete.
    ++login.Nombre;
  };
}

bool LoguerBout(TWzClient& c, TLoginBout& login, const std::string& identifiant, const std::string& mdp) {
  // The count is taken before the request, so an earlier login's answer cannot satisfy the wait.
  // The result is only looked at once a new answer has come; a timeout gives false.
  const int avant = login.Nombre;
  c.Identifier(c.GetIdentConnexion(), CrypterIdentifiant(identifiant), CrypterMotDePasse(mdp), CrypterIdentifiant(""),
               CrypterMotDePasse(""));
  return AttendreQue([&] { return login.Nombre > avant; }) && login.Resultat == LoginOk;
}

// Both directions must agree on the mode and on the key text, which has 60 characters when
// enciphered and none otherwise.
void VerifierCryptageBout(TWzClient& c, uint8_t mode) {
  const auto [envoi, reception] = c.GetTcp()->LireParametresCryptage();
  EXPECT_EQ(envoi.Mode, mode);
  EXPECT_EQ(reception.Mode, mode);
  EXPECT_EQ(envoi.TexteCle.Texte(), reception.TexteCle.Texte());
  EXPECT_EQ(envoi.TexteCle.Longueur(), mode == MC_Crypte ? 60 : 0);
}

class BoutEnBout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user base is shared by the whole process. Its profiles are cleared directly; its users
    // are all marked as not received and then removed as such, which empties the list. What the
    // test finds later therefore came from the server.
    TBaseUtilisateurs& b = BaseUtilisateurs();
    b.ViderProfilsServeurs();
    b.MarquerUtilisateursNonRecus();
    b.SupprimerUtilisateursNonRecus();
  }
  void TearDown() override {
    // The registered clients are locals of the test body and are already destroyed here, so their
    // pointers must not stay behind for the next test.
    EnregistrerClientsReseau(nullptr, nullptr);
    SetNumeroServeurCourant(0);
  }
};

TEST_F(BoutEnBout, DeLaRechercheUdpALArretDuServeur) {
  // 5 MiB, that is 5,242,880 bytes, so that the base travels in several blocks: the scenario hangs
  // its pushes on blocks 1, 2 and 3.
  const std::string base = OctetsPseudoAleatoires(5u << 20, 26);
  TDaemonBout daemon;
  ASSERT_TRUE(daemon.Demarrer("", base));
  TBaseUtilisateurs& b = BaseUtilisateurs();

  TWzClientLicences controleur;
  TClientDonneesBout donnees;
  TLoginBout loginControleur, loginDonnees;
  PreparerClientBout(controleur, false, loginControleur);
  PreparerClientBout(donnees, true, loginDonnees);
  EnregistrerClientsReseau(&controleur, &donnees);

  // 1. The UDP search finds the controller; the TCP connection follows.
  size_t presents = 0;  // the most servers the search table held
  int pret = 0;
  // UDP is closed once the server is found, so the size of the table is noted during the search
  // and its highest value kept.
  controleur.SurChangementServeursPresents = [&](TWzClient& c) {
    presents = std::max(presents, c.GetUdp()->NombreServeurs());
  };
  controleur.SurCommunicationPrete = [&](TWzClientServeur&, int32_t) { ++pret; };
  controleur.SetPortUdpServeur(std::to_string(daemon.Udp));
  // The search goes to the loopback address alone, so no other server on the network can answer
  // and spoil the count of one.
  controleur.GetUdp()->DestinationRecherche = "127.0.0.1";
  // Only UDP is switched on here; the TCP connection follows by itself because
  // ConnexionTcpAutomatique was set.
  controleur.Activer({TModeCommunication::Udp});
  // Two things are awaited: the connection being ready, and the profile number, which stays 0
  // until the server has announced it.
  ASSERT_TRUE(AttendreQue([&] { return pret > 0 && controleur.NumeroProfilServeur() != 0; }));
  EXPECT_EQ(presents, 1u);
  EXPECT_FALSE(controleur.EstUdpActif());
  EXPECT_EQ(controleur.PortTcpServeur(), std::to_string(daemon.Controleur));
  EXPECT_EQ(controleur.AdresseIpServeur(), "127.0.0.1");
  EXPECT_NE(controleur.GetIdentConnexion(), 0);
  EXPECT_EQ(controleur.NumeroProfilServeur(), 1u);
  ASSERT_TRUE(controleur.DemanderProfilsServeurs());
  ASSERT_TRUE(b.ChercherProfilServeur(2));
  // Looked up last because ProfilServeur() gives the profile the table stands on. It is then
  // copied, since later requests fill that table again.
  ASSERT_TRUE(b.ChercherProfilServeur(1));
  const TypeProfilServeur publie = *b.ProfilServeur();
  EXPECT_TRUE(publie.Publie);
  ASSERT_TRUE(LoguerBout(controleur, loginControleur, "admin", "admin"));
  EXPECT_EQ(loginControleur.Statut, AutoriseModif);
  VerifierCryptageBout(controleur, MC_Crypte);
  // The server gives its user lists only after a login, and SetUp emptied the local ones, so
  // finding these entries shows that the lists came through.
  EXPECT_TRUE(b.ChercherUtilisateur(1));
  EXPECT_TRUE(b.ChercherUtilisateur(2));
  EXPECT_TRUE(b.ChercherAffectation(2));

  // 2. The data server, at the address and port of the published profile.
  const TypeAdresseSocket poste = TypeAdresseSocket::Lire(publie.AdressePoste);
  // The configuration says 49310, but the program was started with port 0: the published profile
  // has to carry the port really listened on.
  EXPECT_EQ(publie.PortTcp.Texte(), std::to_string(daemon.Donnees));
  int versions = 0;
  // Same check as before with a counter around it: the version must be examined once for the
  // connection.
  donnees.OnVerifierVersionServeur = [&](const TypeVersion& v) {
    ++versions;
    return VersionAccepteeBout(v);
  };
  donnees.SetAdresseIpServeur(TIPAddress::TexteAdresse(poste.Adresse));
  donnees.SetPortTcpServeur(publie.PortTcp.Texte());
  donnees.Activer({TModeCommunication::Tcp});
  ASSERT_TRUE(AttendreQue([&] { return donnees.NumeroProfilServeur() != 0; }));
  EXPECT_EQ(versions, 1);
  EXPECT_EQ(poste.Port, daemon.Donnees);
  {
    // A server of version 6.0.0.0 is left at once.
    TDaemonBout ancien;
    // A second daemon in its own folder; its base is a single byte, as the client leaves before
    // asking for it.
    ASSERT_TRUE(ancien.Demarrer("<version majeur=\"6\" mineur=\"0\" release=\"0\" build=\"0\"/>", "x"));
    TWzClientDonnees refuse;
    TLoginBout l;
    PreparerClientBout(refuse, true, l);
    auto tcp = std::make_unique<TTcpCauseBout>();
    // The client takes ownership of the communication just below, so a plain pointer is kept to
    // read the cause. It is valid as long as the client keeps that communication.
    TTcpCauseBout* cause = tcp.get();
    refuse.SetCommunicationTcp(std::move(tcp));
    refuse.SetAdresseIpServeur("127.0.0.1");
    refuse.SetPortTcpServeur(std::to_string(ancien.Donnees));
    refuse.Activer({TModeCommunication::Tcp});
    ASSERT_TRUE(AttendreQue([&] { return cause->Cause >= 0; }));
    EXPECT_EQ(cause->Cause, MDA_VersionsIncompatibles);
    EXPECT_FALSE(refuse.EstTcpActif());
    // Still 0: the refusal came before the server's profile was taken over.
    EXPECT_EQ(refuse.NumeroProfilServeur(), 0u);
  }
  ASSERT_TRUE(donnees.DemanderProfilsServeurs());
  // Assignments tie a user to one server profile, so the current server and the current user are
  // both set for the authorisation check that closes this step.
  SetNumeroServeurCourant(donnees.NumeroProfilServeur());
  b.DefinirUtilisateurCourant(CrypterIdentifiant("ADMIN"));
  // The password is configured as "admin" and given here as "ADMIN", while the controller's login
  // above used "admin" for the identifier ADMIN: letter case must not matter in either.
  ASSERT_TRUE(LoguerBout(donnees, loginDonnees, "ADMIN", "ADMIN"));
  EXPECT_EQ(loginDonnees.Statut, AutoriseModif);
  VerifierCryptageBout(donnees, MC_Crypte);
  EXPECT_EQ(NumeroServeurCourant(), 1u);
  EXPECT_TRUE(b.EstUtilisateurCourantAutoriseSurServeur());

  // 3. The base stream: the orders pushed between its blocks are held, then
  // raised in arrival order after the user information, the held
  // notification last; an order after the load is raised at once.
  std::vector<std::string> ordres;
  bool infos = false;
  donnees.TraiterOrdreModif = [&](TWzClient&, const uint8_t* d, uint32_t n) {
    ordres.emplace_back(reinterpret_cast<const char*>(d), n);
    EXPECT_TRUE(infos) << "raised before the end of the user information";
    // When an order is raised no notification may have run yet, except for B1: it arrives after
    // the load, when the held notification may already have been executed.
    EXPECT_TRUE(donnees.Executions.empty() || ordres.back() == "B1") << "the notification ran before an order";
  };
  int progressions = 0;
  int32_t position = -1, total = -1;
  donnees.SurProgressionStream = [&](TWzClientServeur&, uint8_t genre, int32_t p, int32_t t) {
    // Progress of the user information stream is left out, since its positions would start again
    // and break the rising order checked below.
    if (genre != StreamBase) return;
    ++progressions;
    EXPECT_GE(p, position);
    position = p;
    total = t;
  };
  std::string recu;
  // The first stream's handler asks for the second, so the two loads follow each other and orders
  // stay held across both. The flag set in the other branch marks the point from which orders may
  // be raised.
  donnees.SurLireStream = [&](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
    if (genre == StreamBase) {
      char bloc[65536];
      // Reads up to 65,536 bytes at a time until Read returns 0 or less, so a short read does not
      // end the loop early.
      for (int32_t n; (n = flux->Read(bloc, sizeof bloc)) > 0;) recu.append(bloc, static_cast<size_t>(n));
      donnees.DemanderFlux(StreamInfosUtilisateur);
    } else {
      infos = true;
    }
    return true;
  };
  donnees.DemanderFlux(StreamBase);
  // The hold begins with the request itself, before any block has arrived; otherwise an order
  // pushed early could be raised at once.
  EXPECT_TRUE(donnees.EstRetenueEnCours());
  // Counts the orders only: A1 to A4 and B1. The notification is checked on its own through
  // Executions.
  ASSERT_TRUE(AttendreQue([&] { return ordres.size() == 5; }));
  EXPECT_EQ(ordres, (std::vector<std::string>{"A1", "A2", "A3", "A4", "B1"}));
  EXPECT_EQ(donnees.Executions, (std::vector<std::string>{"TNotificationsReseau"}));
  EXPECT_FALSE(donnees.EstRetenueEnCours());
  // The stream is the base preceded by its length in four little-endian bytes: 5,242,880 + 4 =
  // 5,242,884 bytes here.
  ASSERT_EQ(recu.size(), base.size() + 4);
  EXPECT_EQ(LireCardinalLE(reinterpret_cast<const uint8_t*>(recu.data())), base.size());
  EXPECT_TRUE(recu.compare(4, std::string::npos, base) == 0);
  EXPECT_GT(progressions, 3);
  // The last position reported must be the announced total, which shows that the progress ran to
  // its end.
  EXPECT_EQ(position, total);

  // 4. Orders over the enciphered data connection.
  struct TLiberer {
    // An interlocutor is given up through its own Liberer and not by delete, hence this deleter.
    void operator()(TInterlocuteur* i) const { i->Liberer(); }
  };
  std::unique_ptr<TInterlocuteurServeur, TLiberer> interlocuteur(Nouveau<TInterlocuteurServeur>(&donnees, 0));
  std::vector<std::string> reponses;
  // The handler in place is copied before being replaced, then called by the new one. Without that
  // call the answers would be noted but never reach the orders waiting for them.
  auto suivante = donnees.GetTcp()->OnReceptionReponseOrdre;
  donnees.GetTcp()->OnReceptionReponseOrdre = [&, suivante](const TypeInfosEchange& a, const TypeNomOrdreReseau& nom,
                                                              const uint8_t* d, uint32_t n) {
    reponses.push_back(nom.Texte());
    suivante(a, nom, d, n);
  };
  {
    std::unique_ptr<TCommandeReseauComposee> o(Nouveau<TCommandeReseauComposee>(true, interlocuteur.get()));
    // The inner order is empty and expects no answer of its own; only the outer one is answered,
    // and no result means success.
    o->Ajouter(Nouveau<TCommandeReseauComposee>(false, interlocuteur.get()));
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    EXPECT_FALSE(r) << r->GetMessage();
  }
  {
    std::unique_ptr<TOrdreNonServiBout> o(Nouveau<TOrdreNonServiBout>(interlocuteur.get()));
    // The refusal comes back as a result carrying the server's message, and the connection stays
    // usable for the orders that follow.
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    ASSERT_TRUE(r);
    EXPECT_NE(r->GetMessage().find("service not available"), std::string::npos) << r->GetMessage();
  }
  // Forgets the answers to the two orders above, so that the list checked below starts with this
  // group.
  reponses.clear();
  {
    std::unique_ptr<TOrdreNonServiBout> a(Nouveau<TOrdreNonServiBout>(interlocuteur.get()));
    // Sent asynchronously, so nothing is returned here even though the server will refuse the
    // order; the refusal only shows in reponses.
    EXPECT_FALSE(a->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
    std::unique_ptr<TCommandeReseauComposee> b2(Nouveau<TCommandeReseauComposee>(true, interlocuteur.get()));
    EXPECT_FALSE(b2->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
    // Sent without waiting: no answer comes for it.
    std::unique_ptr<TCommandeReseauComposee> sans(Nouveau<TCommandeReseauComposee>(false, interlocuteur.get()));
    EXPECT_FALSE(sans->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
    std::unique_ptr<TCommandeReseauComposee> s(Nouveau<TCommandeReseauComposee>(true, interlocuteur.get()));
    // The one synchronous order of the group, sent last: when it returns, the answers to the
    // orders before it have arrived too.
    EXPECT_FALSE(s->Traiter(nullptr, 0));
  }
  // Three answers for four orders, in the order of sending: the refusal, the asynchronous
  // composite, then the synchronous one. The third order sent asked for none.
  EXPECT_EQ(reponses, (std::vector<std::string>{"TOrdreDeclencherException", "TCommandeReseauComposee",
                                                "TCommandeReseauComposee"}));
  EXPECT_TRUE(donnees.OrdresEnAttente().empty());

  // 5. A user created through the controller: both clients are told, and
  // the local table stands on the new number.
  ASSERT_EQ(ClientReseauConnecte(), &controleur);
  int changementsControleur = 0, changementsDonnees = 0;
  controleur.TraiterOrdreModifUtilisateur = [&](TWzClient&, const uint8_t*, uint32_t) { ++changementsControleur; };
  donnees.TraiterOrdreModifUtilisateur = [&](TWzClient&, const uint8_t*, uint32_t) { ++changementsDonnees; };
  ASSERT_TRUE(ClientBaseUtilisateur::CreerUtilisateurSurServeur(CrypterIdentifiant("NOUVEAU")));
  // No wait is needed for the controller's client: the server broadcasts a change before it
  // answers the requester. The data client is on another connection and may hear of it later,
  // hence the wait that follows.
  EXPECT_EQ(changementsControleur, 1);
  ASSERT_TRUE(AttendreQue([&] { return changementsDonnees == 1; }));
  // Users 1 and 2 come from the configuration, so the new one receives number 3.
  EXPECT_EQ(b.Utilisateur()->Numero, 3u);
  EXPECT_EQ(DecrypterIdentifiant(b.Utilisateur()->Identifiant), "NOUVEAU");

  // 6. The data client logs out: plain frames again; the controller keeps
  // its cipher. SIGTERM stops the daemon, and both clients see it.
  donnees.Deconnecter();
  // Back to compressed frames with an empty key in both directions, for this client alone.
  VerifierCryptageBout(donnees, MC_Compresse);
  VerifierCryptageBout(controleur, MC_Crypte);
  // A request that is still answered shows that the controller's cipher works on both ends after
  // the other client's logout.
  ASSERT_TRUE(controleur.DemanderProfilsServeurs());
  std::vector<int> causes;
  // The two clients have different types, so both are cast to their common base to share one list.
  for (TWzClient* c : {static_cast<TWzClient*>(&controleur), static_cast<TWzClient*>(&donnees)})
    c->DeconnexionApplicatif = [&](TWzClientServeur&, int32_t, TypeModeDeconnexionApplicatif m, TDateTime) {
      causes.push_back(m);
    };
  const int statut = daemon.Processus.Arreter();
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  ASSERT_TRUE(AttendreQue([&] { return !controleur.EstTcpActif() && !donnees.EstTcpActif(); }));
  // Each client must be told of a server stopping on purpose, once each. The cause is the same for
  // both, so the order in which they learn of it does not matter.
  EXPECT_EQ(causes, (std::vector<int>{MDA_ArretFonctionServeur, MDA_ArretFonctionServeur}));
}

}  // namespace
}  // namespace tq
