/*
 * Tests the client's view of the user base: how it picks a free port, prepares profile changes and
 * asks a server to change users, groups and assignments. The records live in the one base returned
 * by BaseUtilisateurs(), which the tests share, so those that depend on its contents empty it
 * first with Vider. The first tests call functions directly, without a connection. RequetesEssai
 * then connects and logs a client in to a scripted peer, which counts the requests and returns
 * prepared answers, so a test can tell a local change from one that came back over the wire.
 */
#include "net/client/client_base_utilisateur.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/commun/octets.h"
#include "net/tests/pair_scripte.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"

namespace tq {
namespace {

using TOctets = std::vector<uint8_t>;
using R = TPairScripte::TReponse;

// Empties the shared base with the calls meant for a refresh from a server: everything is marked
// as not received, then whatever still bears the mark is removed. Each mark must come before its
// removal. Assignments go first, since they refer to users and groups.
void Vider() {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.ViderProfilsServeurs();
  b.MarquerAffectationsNonRecues();
  b.SupprimerAffectationsNonRecues();
  b.MarquerUtilisateursNonRecus();
  b.SupprimerUtilisateursNonRecus();
  b.MarquerGroupesNonRecus();
  b.SupprimerGroupesNonRecus();
}

// The name follows from the number, so profile 3 is called P3. The port stays text, which lets the
// tests pass a service name or something that is no port.
TypeProfilServeur ProfilClientBase(uint32_t numero, const std::string& port) {
  TypeProfilServeur p{};
  InitialiserProfilServeur(p);
  p.Numero = numero;
  p.Nom = Type_ChaineCourte32::DepuisTexte("P" + std::to_string(numero));
  p.PortTcp = Type_ChaineCourte30::DepuisTexte(port);
  return p;
}

// Fills the 16 bytes of an IPv4 socket address: family 2, the port with its high byte first, then
// the four address bytes. Port 9000 is 0x2328, so a[2] is 0x23 and a[3] is 0x28.
void Adresse(uint8_t (&a)[16], uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4, uint16_t port = 0) {
  std::memset(a, 0, 16);
  a[0] = 2;
  a[2] = static_cast<uint8_t>(port >> 8);
  a[3] = static_cast<uint8_t>(port);
  a[4] = o1;
  a[5] = o2;
  a[6] = o3;
  a[7] = o4;
}

// Reads only the four address bytes, so two addresses that differ in port alone compare equal.
uint32_t AdresseDe(const uint8_t (&a)[16]) { return LireCardinalLE(a + 4); }

TEST(ProchainPortLibre, FromTheProfilesPorts) {
  struct TCas {
    std::vector<std::string> ports;
    uint16_t attendu;
  };
  // Without a profile the argument itself comes back. Otherwise the result is one above the
  // highest port and at least 49153, so 49160 gives 49161. Nothing follows 65535, so with that
  // port taken the expected result is a free port lower down.
  const std::vector<TCas> cas = {
      {{}, 8000},
      {{"9000", "49160"}, 49161},
      {{"65535", "50000"}, 49999},
      {{"65535", "49152", "49153"}, 49154},
      {{"http"}, 49153},          // a service name counts as its port
      {{"pas un port"}, 49153},   // neither: 0
      {{"65535", "0"}, 1},        // port 0 is never proposed
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.ports));
    Vider();
    uint32_t n = 1;
    for (const std::string& p : c.ports) ASSERT_TRUE(BaseUtilisateurs().AjouterProfilServeur(ProfilClientBase(n++, p)));
    if (!c.ports.empty()) {
      // Makes profile 1 the current one, so that the check at the end of the loop can tell whether
      // a search moved the table.
      ASSERT_TRUE(BaseUtilisateurs().ChercherProfilServeur(1));
    }
    EXPECT_EQ(ClientBaseUtilisateur::ProchainPortLibre(8000), c.attendu);
    EXPECT_EQ(ClientBaseUtilisateur::ChercherPortTcpLibre(8000), c.attendu);
    // The table stays where it was.
    if (!c.ports.empty()) {
      EXPECT_EQ(BaseUtilisateurs().ProfilServeur()->Numero, 1u);
    }
  }
}

TEST(AdressePoste, TakenWhenItIsTheSameMachineOrNoneIsKnown) {
  TypeProfilServeur r = ProfilClientBase(1, "9000");
  uint8_t a[16];
  Adresse(a, 10, 0, 0, 2, 9000);
  Adresse(r.AdressePoste, 10, 0, 0, 1);
  EXPECT_FALSE(MettreAJourAdressePoste(r, a));
  EXPECT_EQ(r.AdressePoste[7], 1);
  std::memset(r.AdressePoste, 0, 16);
  EXPECT_TRUE(MettreAJourAdressePoste(r, a));
  EXPECT_EQ(std::memcmp(r.AdressePoste, a, 16), 0);
  // A loopback address stands for the machine's own.
  std::memset(r.AdressePoste, 0, 16);
  // Port 9001 is 0x2329. Its low byte must survive when the loopback address is replaced, which
  // the last check reads at index 3.
  Adresse(a, 127, 0, 0, 1, 9001);
  EXPECT_TRUE(MettreAJourAdressePoste(r, a));
  EXPECT_EQ(AdresseDe(r.AdressePoste), PremiereAdresseIpLocale());
  EXPECT_EQ(r.AdressePoste[3], a[3]);
}

TEST(PreparerModificationProfilServeur, KeepsWhatTheServerOwns) {
  Vider();
  TypeProfilServeur s = ProfilClientBase(7, "9000");
  s.Nom = Type_ChaineCourte32::DepuisTexte("Stocké");
  s.CheminBase = Type_ChaineCourte255::DepuisTexte("/bases/b.tq");
  s.NomPoste = Type_ChaineCourte30::DepuisTexte("poste");
  Adresse(s.AdressePoste, 127, 0, 0, 1, 9000);
  std::memset(s.Compteurs, 0x11, sizeof s.Compteurs);
  s.Charge = s.Publie = true;
  ASSERT_TRUE(BaseUtilisateurs().AjouterProfilServeur(s));
  // The search makes profile 7 current, and PreparerModificationProfilServeur takes what it keeps
  // from the current profile. That is how r, built with number 0, ends up with number 7.
  ASSERT_TRUE(BaseUtilisateurs().ChercherProfilServeur(7));

  TypeProfilServeur r = ProfilClientBase(0, "9100");
  r.Nom = Type_ChaineCourte32::DepuisTexte("Nouveau nom");
  r.Charge = r.Publie = true;
  PreparerModificationProfilServeur(r);
  EXPECT_EQ(r.Numero, 7u);
  EXPECT_EQ(r.Nom.Texte(), s.Nom.Texte());  // published: name, port and base kept
  EXPECT_EQ(r.PortTcp.Texte(), "9000");
  EXPECT_EQ(r.CheminBase.Texte(), s.CheminBase.Texte());
  EXPECT_EQ(r.NomPoste.Texte(), "poste");
  EXPECT_EQ(AdresseDe(r.AdressePoste), PremiereAdresseIpLocale());
  EXPECT_EQ(std::memcmp(r.Compteurs, s.Compteurs, sizeof r.Compteurs), 0);
  EXPECT_TRUE(r.Publie);

  // Not loaded, not published: the change is the caller's, but never
  // published without a base file or while not loaded.
  s.Charge = s.Publie = false;
  s.OptionsEcrans[3] = 9;
  // The cleared flags and the option must be in the base before the loop, because the preparation
  // compares with the stored profile and not with s.
  ASSERT_TRUE(BaseUtilisateurs().ModifierProfilServeur(s));
  // Each pass lacks one condition for publishing: the first is loaded but has no base file, the
  // second has a base file but is not loaded. Publie must be dropped in both.
  for (bool charge : {true, false}) {
    TypeProfilServeur q = ProfilClientBase(0, "9100");
    q.Nom = Type_ChaineCourte32::DepuisTexte("Nouveau nom");
    q.Publie = true;
    q.Charge = charge;
    if (!charge) q.CheminBase = Type_ChaineCourte255::DepuisTexte("/b");
    PreparerModificationProfilServeur(q);
    EXPECT_EQ(q.Nom.Texte(), "Nouveau nom");
    EXPECT_FALSE(q.Publie);
    EXPECT_EQ(q.OptionsEcrans[3], 9);
  }
}

TEST(ClientBaseUtilisateur, NoConnectedClientSendsNothing) {
  Vider();
  // Registers no client at all, so each request below has nothing to go through and must return
  // false.
  EnregistrerClientsReseau(nullptr, nullptr);
  TypeProfilServeur p = ProfilClientBase(1, "9000");
  EXPECT_FALSE(ClientBaseUtilisateur::CreerProfilServeurSurServeur(p));
  EXPECT_FALSE(ClientBaseUtilisateur::ModifierProfilServeurSurServeur(p));
  EXPECT_FALSE(ClientBaseUtilisateur::CreerUtilisateurSurServeur(CrypterIdentifiant("X")));
  EXPECT_FALSE(ClientBaseUtilisateur::SupprimerUtilisateurSurServeur());
  EXPECT_FALSE(CreerGroupeSurServeur("G"));
  EXPECT_FALSE(SupprimerGroupeCourantSurServeur());
  EXPECT_FALSE(ModifierDroitsProfilUtilisateur(TypeDroitsUtilisateur{}));
}

// Against the scripted peer: the requests and what comes back.
class RequetesEssai : public ::testing::Test {
 protected:
  // Brings the client to a logged-in state before each test: connect, wait for the server's
  // profile number, identify, wait for the login answer. Identification comes after the profile
  // number because the connection is usable only from then on.
  void SetUp() override {
    Vider();
    client_ = std::make_unique<TWzClientDonnees>();
    // Accepts whatever version the peer announces, so the login does not depend on it.
    client_->OnVerifierVersionServeur = [](const TypeVersion&) { return true; };
    EnregistrerClientsReseau(nullptr, client_.get());
    TCommunicationTcpClient* tcp = client_->GetTcp();
    tcp->AdresseServeur = "127.0.0.1";
    tcp->PortServeur = std::to_string(pair_.Port());
    client_->Activer({TModeCommunication::Tcp});
    ASSERT_TRUE(AttendreQue([&] { return client_->NumeroProfilServeur() != 0; }));
    bool fini = false;
    client_->SurReponseLogin = [&](int32_t, uint32_t, TypeStatutConnection, TypeResultatReponseLogin) { fini = true; };
    client_->Identifier(client_->GetIdentConnexion(), CrypterIdentifiant(pair_.Identifiant),
                        CrypterMotDePasse(pair_.MotDePasse), CrypterIdentifiant(""), CrypterMotDePasse(""));
    ASSERT_TRUE(AttendreQue([&] { return fini; }));
    // The handler holds a reference to the local variable fini, so it must be gone before SetUp
    // returns.
    client_->SurReponseLogin = nullptr;
  }
  // The registration holds a plain pointer to the client, so it is withdrawn before the client is
  // destroyed.
  void TearDown() override {
    EnregistrerClientsReseau(nullptr, nullptr);
    client_.reset();
  }
  // Builds the five-byte answer to a user-base request: one byte for success, then a value as four
  // little-endian bytes, such as the number of the record created.
  static TOctets Reponse(bool ok, uint32_t valeur) {
    TOctets r(5);
    r[0] = ok;
    EcrireCardinalLE(r.data() + 1, valeur);
    return r;
  }
  TPairScripte pair_;
  std::unique_ptr<TWzClientDonnees> client_;
};

TEST_F(RequetesEssai, ACreationIsBroadcastThenAnswered) {
  // Plays the server's part in a creation: the request carries the encrypted identifier, which the
  // peer copies into a new user numbered 12.
  pair_.Repondre(CM_CREER_UTILISATEUR, [](const TOctets& d) {
    TypeUtilisateur u{};
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = 12;
    std::memcpy(u.Identifiant.data(), d.data(), u.Identifiant.size());
    const std::string s = TSerializationTypeUtilisateur::VersOctets(u);
    // Nine bytes precede the serialized user: the kind of change in one, the table in four, the
    // record number in four.
    TOctets m(9);
    m[0] = GM_Creation;
    EcrireCardinalLE(m.data() + 1, TU_Utilisateurs);
    EcrireCardinalLE(m.data() + 5, 12);
    m.insert(m.end(), s.begin(), s.end());
    // The change goes out before the answer. The client is released by the answer, so by then user
    // 12 must already be in its table.
    return R{{CM_ENVOYER_ORDRE_MODIF_UTIL, m}, {CM_REPONDRE_ORDRE_UTIL, Reponse(true, 12)}};
  });
  EXPECT_TRUE(ClientBaseUtilisateur::CreerUtilisateurSurServeur(CrypterIdentifiant("NOUVEAU")));
  EXPECT_EQ(BaseUtilisateurs().Utilisateur()->Numero, 12u);
  EXPECT_EQ(DecrypterIdentifiant(BaseUtilisateurs().Utilisateur()->Identifiant), "NOUVEAU");
  // A refusal changes nothing here.
  pair_.Repondre(CM_CREER_PROFIL_UTIL, [](const TOctets&) { return R{{CM_REPONDRE_ORDRE_UTIL, Reponse(false, 0)}}; });
  EXPECT_FALSE(CreerGroupeSurServeur("Refusé"));
  EXPECT_FALSE(BaseUtilisateurs().ChercherGroupeParNom("Refusé"));
}

TEST_F(RequetesEssai, AnUnchangedAssignmentSendsNothing) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TypeUtilisateur u{};
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Identifiant = CrypterIdentifiant("DUPONT");
  ASSERT_TRUE(b.AjouterUtilisateur(u));
  for (uint32_t n : {2u, 3u}) {
    TypeGroupeUtilisateurs g{};
    InitialiserEnregistrementGroupe(g);
    g.Numero = n;
    g.Nom = Type_ChaineCourte32::DepuisTexte("G" + std::to_string(n));
    g.Genre = GG_Modification;
    ASSERT_TRUE(b.AjouterGroupe(g));
  }
  // Assignment 4 ties user 1 to group 2 under 5, which is exactly what the first call below asks
  // for again as (1, 2, 5).
  ASSERT_TRUE(b.AjouterAffectation({4, 5, 2, 1, true, {}}));
  pair_.Repondre(CM_MODIFIER_AFFECTATION_UTIL, [](const TOctets&) { return R{{CM_REPONDRE_ORDRE_UTIL, Reponse(true, 0)}}; });
  pair_.Repondre(CM_CREER_AFFECTATION_UTIL, [](const TOctets&) { return R{{CM_REPONDRE_ORDRE_UTIL, Reponse(true, 9)}}; });
  EXPECT_TRUE(ClientBaseUtilisateur::DefinirAffectationUtilisateur(1, 2, 5));
  EXPECT_EQ(pair_.Recus[CM_MODIFIER_AFFECTATION_UTIL], 0);
  // Same user and same 5 but another group: the existing assignment is modified. With 6 instead of
  // 5 below, no assignment matches, so one is created.
  EXPECT_TRUE(ClientBaseUtilisateur::DefinirAffectationUtilisateur(1, 3, 5));
  EXPECT_EQ(pair_.Recus[CM_MODIFIER_AFFECTATION_UTIL], 1);
  EXPECT_EQ(pair_.Recus[CM_CREER_AFFECTATION_UTIL], 0);
  EXPECT_TRUE(ClientBaseUtilisateur::DefinirAffectationUtilisateur(1, 3, 6));
  EXPECT_EQ(pair_.Recus[CM_CREER_AFFECTATION_UTIL], 1);
  // The local table changes only by what the server sends back.
  ASSERT_TRUE(b.ChercherAffectation(4));
  EXPECT_EQ(b.Affectation()->GroupeUtilisateurs, 2u);
}

TEST_F(RequetesEssai, RightsAreSentAndComeBackFromTheServer) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TypeGroupeUtilisateurs g{};
  InitialiserEnregistrementGroupe(g);
  g.Numero = 2;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Modif");
  g.Genre = GG_Modification;
  ASSERT_TRUE(b.AjouterGroupe(g));
  ASSERT_TRUE(b.ChercherGroupe(2));
  // A copy is needed, since the table's own rights are compared with it after the request.
  const TypeEnsembleDroits avant = b.Groupe()->Droits;
  TOctets envoye;
  pair_.Repondre(CM_MODIFIER_PROFIL_UTIL, [&](const TOctets& d) {
    envoye = d;
    return R{{CM_REPONDRE_ORDRE_UTIL, Reponse(true, 0)}};
  });
  TypeDroitsUtilisateur droits{};
  EnsembleVersDroits(avant, droits);
  // Flips one right, so the set sent is sure to differ from the stored one whatever the group
  // started with.
  droits.Droits[3] = !droits.Droits[3];
  EXPECT_TRUE(ModifierDroitsProfilUtilisateur(droits));
  // The request carries the whole group record, not just its rights, so it can be read back as
  // one.
  ASSERT_EQ(envoye.size(), static_cast<size_t>(TSerializationTypeGroupeUtilisateurs::Taille));
  TypeGroupeUtilisateurs recu{};
  TSerializationTypeGroupeUtilisateurs::VersEnregistrement(envoye.data(), envoye.size(), recu);
  TypeEnsembleDroits attendu = avant;
  DroitsVersEnsemble(droits, attendu);
  EXPECT_EQ(recu.Numero, 2u);
  EXPECT_TRUE(recu.Droits == attendu);
  // The peer only answered yes and sent no changed group, so the local rights must still be the
  // old ones.
  EXPECT_TRUE(b.Groupe()->Droits == avant);
}

}  // namespace
}  // namespace tq
