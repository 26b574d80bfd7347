/*
 * Drives a TWzClientDonnees against a scripted peer on the loopback and checks which logins,
 * orders and records it accepts, refuses, holds or replays. A test sends bytes from the peer,
 * makes a round trip with Synchroniser, then reads the effects in the journal or the user base.
 * Login outcomes come back through a callback into login_, which the tests wait on with
 * AttendreQue. The journal, the user base and the list of allowed order classes outlive a test, so
 * the fixture resets them around it.
 */
#include "net/client/client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "net/client/ordres_serveur_permis.h"
#include "net/commun/octets.h"
#include "net/ordres/commande_composee.h"
#include "base/tests/banc_formatter.h"
#include "net/tests/pair_scripte.h"
#include "net/tests/processus_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "platform/tests/chemins_essai.h"

namespace tq {

// A notification from the server; each run is logged in order.
class TNotificationClientEssai : public TNotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TNotificationClientEssai, TNotificationReseau)
  TQ_PROPRIETES_PUBLIEES(TNotificationReseau, Publier<int32_t>("Numero", 1))
  using TNotificationReseau::TNotificationReseau;
  Ref<IResultat> Executer() override {
    // The throw comes before the journal is touched, so a negative number leaves no entry, while 2
    // leaves N2. The hold test uses this to check that one failure does not stop the replay.
    if (GetInteger(1) < 0) throw Exception("échec voulu");
    Journal().push_back("N" + std::to_string(GetInteger(1)));
    return {};
  }
  static std::vector<std::string>& Journal() {
    // One static list serves the notifications, the forbidden order and the fixture's
    // TraiterOrdreModif, so a single comparison checks both what ran and in which order. It
    // survives from test to test until SetUp clears it.
    static std::vector<std::string> j;
    return j;
  }
};

// Never allowed from the server.
class TOrdreClientInterdit : public TNotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreClientInterdit, TNotificationReseau)
  using TNotificationReseau::TNotificationReseau;
  Ref<IResultat> Executer() override {
    TNotificationClientEssai::Journal().push_back("interdit");
    return {};
  }
};

namespace {

using TOctets = std::vector<uint8_t>;
template <class T>
using PossedeClient = std::unique_ptr<T>;

TOctets VersOctets(const std::string& s) { return TOctets(s.begin(), s.end()); }

// The pointer is only borrowed: the callers keep their own owner, and the returned bytes do not
// depend on it.
std::string RequeteDe(TOrdreReseau* o) {
  Banc b;
  b.f->EcrireObjet(static_cast<IOrdreReseauRequete*>(o), TFSModeRequete::Format());
  return b.Octets();
}

std::string Notification(int32_t numero) {
  PossedeClient<TNotificationClientEssai> n(Nouveau<TNotificationClientEssai>(nullptr));
  n->SetInteger(1, numero);
  return RequeteDe(n.get());
}

TOctets UtilisateurClient(uint32_t numero, const std::string& nom, const std::string& identifiant) {
  TypeUtilisateur u{};
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  u.Identifiant = CrypterIdentifiant(identifiant);
  u.MotDePasse = CrypterMotDePasse("X");
  return VersOctets(TSerializationTypeUtilisateur::VersOctets(u));
}

TOctets GroupeClient(uint32_t numero, const std::string& nom, uint8_t genre) {
  TypeGroupeUtilisateurs g{};
  InitialiserEnregistrementGroupe(g);
  g.Numero = numero;
  g.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  g.Genre = genre;
  return VersOctets(TSerializationTypeGroupeUtilisateurs::VersOctets(g));
}

TOctets ProfilClient(uint32_t numero, const std::string& nom, size_t taille = sizeof(TypeProfilServeur)) {
  TypeProfilServeur p{};
  InitialiserProfilServeur(p);
  p.Numero = numero;
  p.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  // Copies the record's memory as it stands, then cuts it or pads it with zeros to taille. The
  // wrong-size test passes 663 to get a record the client must refuse.
  TOctets o(reinterpret_cast<uint8_t*>(&p), reinterpret_cast<uint8_t*>(&p) + sizeof p);
  o.resize(taille);
  return o;
}

TOctets Affectation(uint32_t numero, uint32_t profil, uint32_t groupe, uint32_t utilisateur, uint8_t recu) {
  TypeAffectationUtilisateur a{numero, profil, groupe, utilisateur, recu != 0, {}};
  TOctets o(reinterpret_cast<uint8_t*>(&a), reinterpret_cast<uint8_t*>(&a) + sizeof a);
  // The four numbers fill bytes 0 to 15, so the flag sits at 16. The bool above turns any non-zero
  // value into 1; writing it again keeps the exact byte given.
  o[16] = recu;
  return o;
}

// CM_ENVOYER_ORDRE_MODIF_UTIL.
TOctets ModifUtil(uint8_t action, int32_t table, uint32_t numero, const TOctets& enregistrement) {
  // Nine bytes of header: the action at 0, the table at 1 to 4 and the number at 5 to 8, both
  // little-endian. The record follows, so an 80-byte group makes 89 bytes and a deletion with an
  // empty record stays at 9.
  TOctets o(9);
  o[0] = action;
  EcrireCardinalLE(o.data() + 1, static_cast<uint32_t>(table));
  EcrireCardinalLE(o.data() + 5, numero);
  o.insert(o.end(), enregistrement.begin(), enregistrement.end());
  return o;
}

// CM_ENVOYER_ORDRES_MODIFS from its entries.
TOctets Liste(const std::vector<std::string>& ordres) {
  // Every entry is a 4-byte little-endian length and then its bytes. With a and bb the result is
  // 11 bytes: a length at 0, a at 4, the second length at 5 and bb at 9.
  TOctets o;
  for (const std::string& s : ordres) {
    uint8_t t[4];
    EcrireCardinalLE(t, static_cast<uint32_t>(s.size()));
    o.insert(o.end(), t, t + 4);
    o.insert(o.end(), s.begin(), s.end());
  }
  return o;
}

// The answer as the login callback saw it. Resultat defaults to LoginOk, so it means nothing until
// Recue is true; the tests wait on Recue before they read the rest.
struct TReponseLogin {
  bool Recue = false;
  int32_t Ident = 0;
  uint32_t IdentEtendu = 0;
  TypeStatutConnection Statut = AutoriseModif;
  TypeResultatReponseLogin Resultat = LoginOk;
  size_t UtilisateursAvant = 0;
};

// Holds one client and one scripted peer per test. SetUp and TearDown are also called by hand
// between the cases of a test, so the pair must be repeatable.
class ClientEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    TBaseUtilisateurs& b = BaseUtilisateurs();
    b.ViderProfilsServeurs();
    // Marking the users as not received and then deleting those not received acts like a transfer
    // that brings nothing back, so it clears what an earlier test left.
    b.MarquerUtilisateursNonRecus();
    b.SupprimerUtilisateursNonRecus();
    TNotificationClientEssai::Journal().clear();
    EnregistrerOrdreServeurPermis(TNotificationClientEssai::ClasseStatique());
    client_ = std::make_unique<TWzClientDonnees>();
    client_->DelaiLoginMs = 5000;
    client_->OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
    // The users are counted inside the callback, not after it, so the tests can tell whether the
    // transfer was complete before the answer was announced.
    client_->SurReponseLogin = [this](int32_t ident, uint32_t etendu, TypeStatutConnection s,
                                      TypeResultatReponseLogin r) {
      login_ = {true, ident, etendu, s, r, NombreUtilisateurs()};
    };
    client_->TraiterOrdreModif = [this](TWzClient&, const uint8_t* d, uint32_t n) {
      TNotificationClientEssai::Journal().push_back(std::string(reinterpret_cast<const char*>(d), n));
    };
  }
  void TearDown() override {
    client_.reset();
    RetirerOrdreServeurPermis(TNotificationClientEssai::ClasseStatique());
  }

  static size_t NombreUtilisateurs() {
    size_t n = 0;
    BaseUtilisateurs().PourChaqueUtilisateur(
        [](void* p) {
          ++*static_cast<size_t*>(p);
          return false;
        },
        &n);
    return n;
  }

  // Connected, host records exchanged.
  void Connecter() {
    TCommunicationTcpClient* tcp = client_->GetTcp();
    tcp->AdresseServeur = "127.0.0.1";
    tcp->PortServeur = std::to_string(pair_.Port());
    client_->Activer({TModeCommunication::Tcp});
    // The profile number comes with the peer's host record, so a match shows that the exchange is
    // over. ASSERT_TRUE returns from the function on failure, which is why this helper returns
    // void.
    ASSERT_TRUE(AttendreQue([&] { return client_->NumeroProfilServeur() == pair_.NumeroProfil; }));
  }
  void Identifier() {
    // Cleared first, so that an answer kept from an earlier attempt cannot satisfy the wait that
    // follows.
    login_ = {};
    client_->Identifier(client_->GetIdentConnexion(), CrypterIdentifiant(pair_.Identifiant),
                        CrypterMotDePasse(pair_.MotDePasse), CrypterIdentifiant(""), CrypterMotDePasse(""));
  }
  void Loguer() {
    Connecter();
    Identifier();
    ASSERT_TRUE(AttendreQue([&] { return login_.Recue; }));
    ASSERT_EQ(login_.Resultat, LoginOk);
  }
  // A round trip: everything the peer sent before is handled once it returns.
  void Synchroniser() {
    // The new count is checked straight after the call, with no AttendreQue, so the test relies on
    // SignalerEtatBase returning only once the peer has counted the message.
    const int avant = pair_.Recus[CM_SIGNALER_ETAT_BASE];
    client_->SignalerEtatBase(1);
    ASSERT_EQ(pair_.Recus[CM_SIGNALER_ETAT_BASE], avant + 1);
  }
  std::vector<std::string>& Journal() { return TNotificationClientEssai::Journal(); }

  TPairScripte pair_;
  std::unique_ptr<TWzClientDonnees> client_;
  TReponseLogin login_;
};

TEST_F(ClientEssai, LoginFetchesTheUsersFirstAndEnciphersBothWays) {
  pair_.InfosUtilisateurs = {{CM_ENVOYER_UTILISATEUR, UtilisateurClient(1, "Dupont", "DUPONT")},
                             {CM_ENVOYER_UTILISATEUR, UtilisateurClient(2, "Martin", "MARTIN")},
                             {CM_ENVOYER_PROFIL_UTIL, GroupeClient(1, "Admins", GG_Administration)}};
  Loguer();
  EXPECT_TRUE(pair_.DefiRetrouve);
  EXPECT_EQ(login_.IdentEtendu, pair_.IdentEtendu);
  EXPECT_EQ(login_.Ident, client_->GetIdentConnexion());
  // Both users were already in the base when the callback ran, so the transfer precedes the
  // announced answer.
  EXPECT_EQ(login_.UtilisateursAvant, 2u);
  ASSERT_EQ(pair_.LoginDemande.size(), 8u);
  EXPECT_EQ(LireCardinalLE(pair_.LoginDemande.data()), pair_.NumeroProfil);
  EXPECT_EQ(LireCardinalLE(pair_.LoginDemande.data() + 4), static_cast<uint32_t>(DemandeModif));
  auto [envoi, reception] = client_->GetTcp()->LireParametresCryptage();
  EXPECT_EQ(envoi.Mode, MC_Crypte);
  EXPECT_EQ(reception.Mode, MC_Crypte);
  EXPECT_EQ(envoi.TexteCle.Texte(), pair_.CleSession);
  EXPECT_EQ(reception.TexteCle.Texte(), pair_.CleSession);
  EXPECT_TRUE(client_->EstLogue());
  client_->Deconnecter();
  std::tie(envoi, reception) = client_->GetTcp()->LireParametresCryptage();
  EXPECT_EQ(envoi.Mode, MC_Compresse);
  EXPECT_EQ(reception.Mode, MC_Compresse);
  EXPECT_EQ(envoi.TexteCle.Longueur(), 0);
  ASSERT_TRUE(AttendreQue([&] { return pair_.Recus[CM_FERMER_LOGIN] == 1; }));
}

TEST_F(ClientEssai, RefusalsEndTheLogin) {
  using R = TPairScripte::TReponse;
  // Each case replaces one answer of the peer, or its login result, and names the result the
  // client must report. The other steps keep the peer's normal behaviour, so the refusal comes
  // from the changed one.
  struct TCas {
    const char* nom;
    std::function<void(TPairScripte&)> preparer;
    TypeResultatReponseLogin attendu;
  };
  const std::vector<TCas> cas = {
      {"identification of 44 bytes",
       [](TPairScripte& p) { p.Identification = [](const TOctets&) { return R{{CM_REPONDRE_IDENTIFICATION, TOctets(44)}}; }; },
       ConnexionRefusee},
      {"unknown identification status",
       [](TPairScripte& p) {
         p.Identification = [](const TOctets&) {
           TOctets r(100);
           // Byte 40 carries the status. Here 9 is none the client knows, so the login is refused
           // outright; the next case puts 4 there and gets LoginInconnu.
           r[40] = 9;
           return R{{CM_REPONDRE_IDENTIFICATION, r}};
         };
       },
       ConnexionRefusee},
      {"unknown login",
       [](TPairScripte& p) {
         p.Identification = [](const TOctets&) {
           TOctets r(45);
           r[40] = 4;
           return R{{CM_REPONDRE_IDENTIFICATION, r}};
         };
       },
       LoginInconnu},
      {"challenge under another key: the server finds the password wrong",
       [](TPairScripte& p) {
         p.Identification = [](const TOctets&) {
           // The zeros up to byte 40 let the identification pass, and the challenge starts at 41.
           // It has the right 16 bytes but is enciphered under another key.
           TOctets r(41);
           const TOctets paquet = CrypterPaquetEssai(TOctets(16, 1), "une autre clé");
           r.insert(r.end(), paquet.begin(), paquet.end());
           return R{{CM_REPONDRE_IDENTIFICATION, r}};
         };
       },
       MotDePasseIncorrect},
      {"challenge of 15 bytes",
       [](TPairScripte& p) {
         p.Identification = [&p](const TOctets&) {
           TOctets r(41);
           const TOctets paquet = CrypterPaquetEssai(TOctets(15, 1), p.CleQuatre());
           r.insert(r.end(), paquet.begin(), paquet.end());
           return R{{CM_REPONDRE_IDENTIFICATION, r}};
         };
       },
       ConnexionRefusee},
      {"wrong password",
       [](TPairScripte& p) {
         p.Authentification = [&p](const TOctets&) {
           return R{{CM_REPONDRE_AUTHENTIFICATION, p.ReponseAuthentification(3, TOctets(61))}};
         };
       },
       MotDePasseIncorrect},
      {"session key of 60 bytes",
       [](TPairScripte& p) {
         p.Authentification = [&p](const TOctets&) {
           return R{{CM_REPONDRE_AUTHENTIFICATION, p.ReponseAuthentification(0, TOctets(60, 3))}};
         };
       },
       ConnexionRefusee},
      {"packet longer than the answer",
       [](TPairScripte& p) {
         p.Authentification = [&p](const TOctets&) {
           TOctets r = p.ReponseAuthentification(0, TPairScripte::CleCourte("k"));
           // The answer is built normally first, then the length at 96 is raised to 100000, far
           // past the end of the data. The client must refuse it instead of reading that far.
           EcrireCardinalLE(r.data() + 96, 100000);
           return R{{CM_REPONDRE_AUTHENTIFICATION, r}};
         };
       },
       ConnexionRefusee},
      {"unknown login result",
       [](TPairScripte& p) { p.Login = [](const TOctets&) { return R{{CM_REPONDRE_LOGIN, TOctets{0, 6}}}; }; },
       ConnexionRefusee},
      {"refused by the server",
       [](TPairScripte& p) { p.ResultatLogin = GroupeInconnu; },
       GroupeInconnu},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The peer serves all the cases, so the hooks of the last one are removed, the client is
    // rebuilt and the counters are emptied before the next is prepared.
    pair_.Identification = pair_.Authentification = pair_.Login = nullptr;
    TearDown();
    SetUp();
    pair_.Recus.clear();
    c.preparer(pair_);
    Connecter();
    const auto avant = client_->GetTcp()->LireParametresCryptage();
    Identifier();
    ASSERT_TRUE(AttendreQue([&] { return login_.Recue; }));
    EXPECT_EQ(login_.Resultat, c.attendu);
    // The last two cases reach the login request itself, one by its Login hook and one by
    // GroupeInconnu, so they are left out. The other eight fail earlier: no login request may have
    // left and no extended identifier may be set.
    if (c.attendu != GroupeInconnu && pair_.Login == nullptr) {
      EXPECT_EQ(login_.Statut, NonAutorise);
      EXPECT_EQ(login_.IdentEtendu, 0u);
      EXPECT_EQ(pair_.Recus[CM_DEMANDER_LOGIN], 0);
      EXPECT_EQ(client_->GetTcp()->LireParametresCryptage().first.Mode, avant.first.Mode);
    }
    EXPECT_FALSE(client_->EstLogue());
    EXPECT_EQ(pair_.Recus[CM_DEMANDER_INFOS_UTILISATEURS], 0);
    client_->Desactiver(0, {}, true);
    pair_.Identification = pair_.Authentification = pair_.Login = nullptr;
    // SetUp does not touch pair_, so the login result has to be put back here.
    pair_.ResultatLogin = LoginOk;
  }
}

TEST_F(ClientEssai, ALoginWithoutAnswerEndsAtItsLimit) {
  pair_.Silencieux = true;
  client_->DelaiLoginMs = 50;
  Connecter();
  Identifier();
  ASSERT_TRUE(AttendreQue([&] { return login_.Recue; }));
  EXPECT_EQ(login_.Statut, NonAutorise);
  EXPECT_EQ(login_.Resultat, ConnexionRefusee);
  // The request did reach the peer once, so the refusal comes from the missing answer and not from
  // a failed sending.
  EXPECT_EQ(pair_.Recus[CM_DEMANDER_IDENTIFICATION], 1);
}

TEST_F(ClientEssai, NothingFromTheServerRunsBeforeLoginOk) {
  Connecter();
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("avant"));
  pair_.Envoyer(CM_ENVOYER_ORDRES_MODIFS, Liste({"avant2"}));
  // Eighty bytes is the size accepted for a group in the record-size test, so only the missing
  // login can keep group 9 out.
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF_UTIL, ModifUtil(GM_Creation, TU_GroupesUtilisateurs, 9, TOctets(80)));
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", Notification(1));
  Synchroniser();
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(BaseUtilisateurs().ChercherGroupe(9));
  Identifier();
  ASSERT_TRUE(AttendreQue([&] { return login_.Recue; }));
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("apres"));
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", Notification(2));
  Synchroniser();
  // The same kinds of message run once logged in, and the earlier ones are absent: they were
  // dropped, not kept for later.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"apres", "N2"}));
}

TEST_F(ClientEssai, OnlyAllowedOrderClassesRun) {
  Loguer();
  PossedeClient<TOrdreClientInterdit> interdit(Nouveau<TOrdreClientInterdit>(nullptr));
  // Announced as allowed, but the data holds another class.
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", RequeteDe(interdit.get()));
  pair_.EnvoyerOrdreReseau("TOrdreClientInterdit", RequeteDe(interdit.get()));
  // A batch holding a class that is not allowed.
  PossedeClient<TNotificationsReseau> lot(Nouveau<TNotificationsReseau>(nullptr));
  // The number 3 would give N3. Its absence below shows that one forbidden member refuses the
  // whole batch, the allowed member included.
  auto* n = Nouveau<TNotificationClientEssai>(nullptr);
  n->SetInteger(1, 3);
  lot->Ajouter(n);
  lot->Ajouter(Nouveau<TOrdreClientInterdit>(nullptr));
  pair_.EnvoyerOrdreReseau("TNotificationsReseau", RequeteDe(lot.get()));
  // The name field in another case names the same class.
  pair_.EnvoyerOrdreReseau("tnotificationclientessai", Notification(4));
  Synchroniser();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"N4"}));
}

TEST_F(ClientEssai, RecordsOfTheWrongSizeAreRefused) {
  Loguer();
  int avant = 0, apres = 0;
  AvantOrdreModifUtilisateur = [&](int32_t, TypeGenreModif) { ++avant; };
  ApresOrdreModifUtilisateur = [&](int32_t, TypeGenreModif) { ++apres; };
  pair_.Envoyer(CM_ENVOYER_PROFIL_SRV, ProfilClient(3, "Refusé", 663));
  pair_.Envoyer(CM_ENVOYER_PROFIL_SRV, ProfilClient(4, "Reçu"));
  for (const auto& [table, taille] : std::vector<std::pair<int32_t, size_t>>{
           {TU_ProfilsServeurs, 663}, {TU_Utilisateurs, 90}, {TU_GroupesUtilisateurs, 81}, {TU_Affectations, 19}})
    pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF_UTIL, ModifUtil(GM_Creation, table, 40, TOctets(taille)));
  // The deletion of an unknown user calls neither hook.
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF_UTIL, ModifUtil(GM_Suppression, TU_Utilisateurs, 999, {}));
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF_UTIL, ModifUtil(GM_Creation, 7, 41, TOctets(20)));
  Synchroniser();
  TBaseUtilisateurs& b = BaseUtilisateurs();
  EXPECT_FALSE(b.ChercherProfilServeur(3));
  EXPECT_TRUE(b.ChercherProfilServeur(4));
  EXPECT_FALSE(b.ChercherProfilServeur(40));
  EXPECT_FALSE(b.ChercherGroupe(40));
  EXPECT_EQ(avant, 0);
  EXPECT_EQ(apres, 0);
  // The right size is applied between the hooks, the table kept where it was.
  b.ChercherProfilServeur(4);
  // The record is all zeros, so the 40 found afterwards comes from the header of the message and
  // not from the record.
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF_UTIL, ModifUtil(GM_Creation, TU_GroupesUtilisateurs, 40, TOctets(80)));
  Synchroniser();
  EXPECT_TRUE(b.ChercherGroupe(40));
  EXPECT_EQ(avant, 1);
  EXPECT_EQ(apres, 1);
  // The hooks are globals that hold references to avant and apres, so they must be cleared before
  // these locals go out of scope.
  AvantOrdreModifUtilisateur = nullptr;
  ApresOrdreModifUtilisateur = nullptr;
}

TEST_F(ClientEssai, AssignmentsOfATransferAreMarkedReceived) {
  pair_.InfosUtilisateurs = {{CM_ENVOYER_UTILISATEUR, UtilisateurClient(1, "Dupont", "DUPONT")},
                             {CM_ENVOYER_PROFIL_UTIL, GroupeClient(2, "Modif", GG_Modification)},
                             {CM_ENVOYER_AFFECTATION_UTIL, Affectation(3, 5, 2, 1, 0)}};
  Loguer();
  // A second transfer keeps what the server sends again, whatever its byte 16.
  ASSERT_TRUE(client_->DemanderInfosUtilisateurs());
  EXPECT_TRUE(BaseUtilisateurs().ChercherAffectation(3));
  EXPECT_TRUE(BaseUtilisateurs().ChercherUtilisateur(1));
  // A user the server no longer sends is deleted.
  pair_.InfosUtilisateurs.erase(pair_.InfosUtilisateurs.begin());
  // The user was first and the assignment last, so group 2 alone remains to be sent.
  pair_.InfosUtilisateurs.pop_back();
  ASSERT_TRUE(client_->DemanderInfosUtilisateurs());
  EXPECT_FALSE(BaseUtilisateurs().ChercherUtilisateur(1));
  EXPECT_FALSE(BaseUtilisateurs().ChercherAffectation(3));
  EXPECT_TRUE(BaseUtilisateurs().ChercherGroupe(2));
}

TEST_F(ClientEssai, TheHoldReplaysOrdersThenNotificationsInArrivalOrder) {
  Loguer();
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("avant"));
  Synchroniser();
  client_->DebuterRetenue();
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("o1"));
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", Notification(1));
  pair_.Envoyer(CM_ENVOYER_ORDRES_MODIFS, Liste({"o2", "o3"}));
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", Notification(-1));
  pair_.EnvoyerOrdreReseau("TNotificationClientEssai", Notification(2));
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets(""));
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("o4"));
  Synchroniser();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"avant"}));
  // The orders o1, o2, o3, the empty one and o4 make five: a list counts by its entries, and an
  // empty order counts too. The three notifications include the one that will throw.
  EXPECT_EQ(client_->NombreOrdresRetenus(), 5);
  EXPECT_EQ(client_->NombreNotificationsRetenues(), 3u);
  // Orders and notifications are replayed apart: N1 arrived before o2 yet runs after o4, since the
  // notifications wait for the last order.
  client_->TerminerRetenue();
  // The failing notification is logged and the others still run.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"avant", "o1", "o2", "o3", "", "o4", "N1", "N2"}));
  EXPECT_EQ(client_->OctetsRetenus(), 0u);
  EXPECT_EQ(client_->NombreNotificationsRetenues(), 0u);
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("o5"));
  Synchroniser();
  EXPECT_EQ(Journal().back(), "o5");
}

TEST_F(ClientEssai, ListsStopAtTheFirstIncompleteEntry) {
  Loguer();
  TOctets liste = Liste({"a", "bb"});
  // The first entry takes 5 bytes, so index 5 is the low byte of the second length, which goes
  // from 2 to 200.
  liste[5] = 200;  // the second entry declares more than remains
  pair_.Envoyer(CM_ENVOYER_ORDRES_MODIFS, liste);
  pair_.Envoyer(CM_ENVOYER_ORDRES_MODIFS, Liste({"c"}));
  TOctets reste = Liste({"d"});
  // One byte cannot hold a 4-byte length, so reading ends there and d still runs.
  reste.push_back(1);  // trailing bytes that make no entry
  pair_.Envoyer(CM_ENVOYER_ORDRES_MODIFS, reste);
  Synchroniser();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(ClientEssai, TooMuchHeldDropsTheConnection) {
  Loguer();
  // The first order takes 6 bytes and fits; the second would bring the total to 12, past 10, which
  // makes the client drop the connection and what it held.
  client_->TailleMaxRetenue = 10;
  client_->DebuterRetenue();
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("123456"));
  pair_.Envoyer(CM_ENVOYER_ORDRE_MODIF, VersOctets("789012"));
  ASSERT_TRUE(AttendreQue([&] { return !client_->EstTcpActif(); }));
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(client_->OctetsRetenus(), 0u);
  // The base is still busy: the hold lasts until it is free, with nothing left to replay.
  EXPECT_TRUE(client_->EstRetenueEnCours());
  client_->TerminerRetenue();
  EXPECT_FALSE(client_->EstRetenueEnCours());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ClientEssai, AnIncompatibleServerIsDisconnected) {
  client_->OnVerifierVersionServeur = [](const TypeVersion& v) { return v.Majeur == 7; };
  pair_.Version[0] = 6;
  // Connecter is not used here: it waits for the peer's profile number, which stays 0 in the
  // client when the version is refused.
  TCommunicationTcpClient* tcp = client_->GetTcp();
  tcp->AdresseServeur = "127.0.0.1";
  tcp->PortServeur = std::to_string(pair_.Port());
  bool desactive = false;
  client_->SurDesactivationTcp = [&](TWzClientServeur&) { desactive = true; };
  client_->Activer({TModeCommunication::Tcp});
  ASSERT_TRUE(AttendreQue([&] { return desactive; }));
  EXPECT_EQ(client_->NumeroProfilServeur(), 0u);
}

TEST_F(ClientEssai, BlacklistingCarriesANumberOfDays) {
  Connecter();
  double recu = 0;
  TypeModeDeconnexionApplicatif cause = MDA_Aucun;
  // The last argument is typed as a date but carries a count of days here, so 2.0 must come
  // through unchanged.
  client_->DeconnexionApplicatif = [&](TWzClientServeur&, int32_t, TypeModeDeconnexionApplicatif c, TDateTime d) {
    cause = c;
    recu = d;
  };
  pair_.Serveur().EnvoyerDeconnexion(pair_.Serveur().AdresseReponse(pair_.Ident), MDA_AdresseIpBlacklistee, 2.0);
  ASSERT_TRUE(AttendreQue([&] { return cause != MDA_Aucun; }));
  EXPECT_EQ(cause, MDA_AdresseIpBlacklistee);
  EXPECT_EQ(recu, 2.0);
}

TEST_F(ClientEssai, ReconnectionLogsInAgain) {
  Loguer();
  pair_.Envoyer(CM_RECONNEXION, {});
  // Cleared so the wait sees the new login. The test does not call Identifier again, so the second
  // identification is the client's own.
  login_ = {};
  ASSERT_TRUE(AttendreQue([&] { return login_.Recue; }));
  EXPECT_EQ(login_.Resultat, LoginOk);
  EXPECT_EQ(pair_.Recus[CM_DEMANDER_IDENTIFICATION], 2);
}

TEST_F(ClientEssai, AServerFoundByUdp) {
  for (bool automatique : {false, true}) {
    SCOPED_TRACE(automatique);
    TearDown();
    SetUp();
    TCommunicationUdpClient* udp = client_->GetUdp();
    udp->AdresseLocale = "127.0.0.1";
    udp->PortLocal = "0";
    udp->DestinationRecherche = "127.0.0.1";
    client_->ConnexionTcpAutomatique = automatique;
    int hosts = 0, activationsTcp = 0;
    client_->SurReceptionHostServeur = [&](TWzClient&, int32_t, const TypeEnvoiHostServeur&) {
      ++hosts;
      return true;
    };
    // The connection itself is not made here: only asked for.
    client_->SurRequeteActivationTcp = [&](TWzClientServeur&) {
      ++activationsTcp;
      return false;
    };
    TProcessusEssai python;
    ASSERT_TRUE(python.Lancer({"python3", std::string(DossierSource()) + "/net/tests/tools/serveurs_udp.py", "361"}));
    std::string ligne, mot;
    ASSERT_TRUE(python.LireLigne(ligne));
    // The script prints the word PORTS and then a port; checking the word catches a line of
    // another kind before the port is used.
    std::istringstream ports(ligne);
    uint16_t port = 0;
    ports >> mot >> port;
    ASSERT_EQ(mot, "PORTS");
    client_->SetPortUdpServeur(std::to_string(port));
    client_->Activer({TModeCommunication::Udp});
    ASSERT_TRUE(udp->Actif);
    udp->EnvoyerRecherche();
    ASSERT_TRUE(AttendreQue([&] { return hosts + activationsTcp > 0; }));
    // With automatic connection the answer leads straight to one TCP request and UDP is stopped.
    // Without it the host callback is called instead and UDP stays active.
    if (automatique) {
      EXPECT_EQ(hosts, 0);
      EXPECT_EQ(activationsTcp, 1);
      EXPECT_EQ(client_->PortTcpServeur(), "1000");  // the Word at 83
      EXPECT_EQ(client_->AdresseIpServeur(), "127.0.0.1");
      EXPECT_FALSE(udp->Actif);
    } else {
      EXPECT_EQ(hosts, 1);
      EXPECT_EQ(activationsTcp, 0);
      EXPECT_TRUE(udp->Actif);
    }
    client_->Desactiver(0, {}, true);
  }
}

}  // namespace
}  // namespace tq
