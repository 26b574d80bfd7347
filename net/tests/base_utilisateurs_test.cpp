// The local user base: keys and indexes, the rules on Administrateur and on
// assignments, the decisions, the current user, subscribers, full transfers
// and rollbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

// Builds a user whose name is "Nom " plus the login, which is the text the journals show later.
// Administrateur is false unless asked for, so passing such a record to ModifierUtilisateur also
// requests the loss of that right.
TypeUtilisateur Util(uint32_t numero, std::string_view login, bool administrateur = false,
                     std::string_view motDePasse = "") {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(std::string("Nom ") + std::string(login));
  u.Identifiant = CrypterIdentifiant(login);
  u.MotDePasse = CrypterMotDePasse(motDePasse);
  u.Administrateur = administrateur;
  return u;
}

// Fields not set here, such as DelaiDeconnexion, keep what the initialiser gave them.
TypeGroupeUtilisateurs Groupe(uint32_t numero, std::string_view nom, TypeGenreGroupe genre) {
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = numero;
  g.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  g.Genre = genre;
  return g;
}

TypeProfilServeur Profil(uint32_t numero, std::string_view nom, std::string_view port = "5000") {
  TypeProfilServeur p;
  InitialiserProfilServeur(p);
  p.Numero = numero;
  p.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  p.PortTcp = Type_ChaineCourte30::DepuisTexte(port);
  return p;
}

// Mind the order of the arguments, which are all plain numbers: Aff(2, 100, 11, 4) is assignment
// 2, giving user 4 the profile 11 on server profile 100.
TypeAffectationUtilisateur Aff(uint32_t numero, uint32_t profil, uint32_t groupe, uint32_t utilisateur) {
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = numero;
  a.ProfilServeur = profil;
  a.GroupeUtilisateurs = groupe;
  a.Utilisateur = utilisateur;
  return a;
}

// What the subscribers saw, one line per call.
struct Journal {
  std::vector<std::string> lignes;
  std::string nom;
  // Writes name, kind of change, number and user name, as in "j2:1:1:Changé". The expected lists
  // show the kinds as 0 for an addition, 1 for a modification and 2 for a deletion, where the
  // record pointer is null and "nil" is written.
  void Util(TypeGenreModif g, uint32_t n, TypePointeurUtilisateur u) {
    lignes.push_back(nom + ":" + std::to_string(g) + ":" + std::to_string(n) + ":" + (u ? u->Nom.Texte() : "nil"));
  }
  // Here the record adds nothing to the line when present; a null one appends ":nil", as in
  // "a:2:7:nil".
  void Aff(TypeGenreModif g, uint32_t n, TypePointeurAffectationUtilisateur a) {
    lignes.push_back(nom + ":" + std::to_string(g) + ":" + std::to_string(n) + (a ? "" : ":nil"));
  }
};

// Users 1 RGK (supervisor), 2 WXN (guest), 3 ADM (administrator), 4 MOD,
// 5 LIB (no assignment); profiles 10 administration, 11 modification;
// server profiles 100 and 200; ADM administers 100, MOD modifies 100.
class BaseUtilisateursTest : public ::testing::Test {
 protected:
  // Users, profiles and server profiles go in before the assignments, because an assignment to an
  // unknown user or profile is refused. With false, profile 10 and assignment 1 are left out, so
  // ADM keeps the administrator flag but has no assignment. A failed ASSERT leaves this helper
  // only; the calling test goes on with a partly filled base.
  void Remplir(bool avecGroupeAdministration = true) {
    ASSERT_TRUE(b.AjouterUtilisateur(Util(1, "RGK", true)));
    ASSERT_TRUE(b.AjouterUtilisateur(Util(2, "WXN")));
    ASSERT_TRUE(b.AjouterUtilisateur(Util(3, "ADM", true, "pw")));
    ASSERT_TRUE(b.AjouterUtilisateur(Util(4, "MOD")));
    ASSERT_TRUE(b.AjouterUtilisateur(Util(5, "LIB")));
    if (avecGroupeAdministration) {
      ASSERT_TRUE(b.AjouterGroupe(Groupe(10, "Admin", GG_Administration)));
    }
    ASSERT_TRUE(b.AjouterGroupe(Groupe(11, "Modif", GG_Modification)));
    ASSERT_TRUE(b.AjouterProfilServeur(Profil(100, "P100")));
    ASSERT_TRUE(b.AjouterProfilServeur(Profil(200, "P200", "5001")));
    if (avecGroupeAdministration) {
      ASSERT_TRUE(b.AjouterAffectation(Aff(1, 100, 10, 3)));
    }
    ASSERT_TRUE(b.AjouterAffectation(Aff(2, 100, 11, 4)));
    ASSERT_TRUE(b.AjouterAffectation(Aff(3, 100, 11, 2)));
  }
  TBaseUtilisateurs b;
};

TEST_F(BaseUtilisateursTest, IdentifiantEnMajusculesEtGenre) {
  struct Cas {
    const char* login;
    const char* stocke;
    // The "rgkx" row shows that the whole login decides the kind: starting with RGK does not make
    // a supervisor.
    uint8_t genre;
  } cas[] = {{"rgk", "RGK", GU_Superviseur}, {"wxn", "WXN", GU_Invite}, {"rgkx", "RGKX", GU_Standard}};
  uint32_t n = 1;
  for (const Cas& c : cas) {
    // The record is first built with a dummy login, then its identifier is overwritten with
    // CrypterChaine, which bypasses the conversion expected of CrypterIdentifiant. The upper case
    // found afterwards must therefore come from the base.
    TypeUtilisateur u = Util(n, "x");
    // A sender that scrambled a lower-case login.
    CrypterChaine(c.login, u.Identifiant.data(), u.Identifiant.size());
    ASSERT_TRUE(b.AjouterUtilisateur(u)) << c.login;
    // The search reloads the record by number, so the checks below look at what was stored and not
    // at u.
    ASSERT_TRUE(b.ChercherUtilisateur(n));
    EXPECT_EQ(DecrypterIdentifiant(b.Utilisateur()->Identifiant), c.stocke) << c.login;
    EXPECT_EQ(b.Utilisateur()->Genre, c.genre) << c.login;
    ++n;
  }
}

TEST_F(BaseUtilisateursTest, ClesUniques) {
  Remplir();
  // Same number, same identifier in another case, same profile name.
  EXPECT_FALSE(b.AjouterUtilisateur(Util(3, "NEW")));
  // A refused addition leaves an empty current record, not the existing user 3.
  EXPECT_EQ(b.Utilisateur()->Numero, 0u);
  EXPECT_FALSE(b.AjouterUtilisateur(Util(9, "adm")));
  EXPECT_FALSE(b.AjouterGroupe(Groupe(12, "admin", GG_Modification)));
  // User 4 already holds assignment 2 on server profile 100, so a new assignment number does not
  // help.
  EXPECT_FALSE(b.AjouterAffectation(Aff(9, 100, 11, 4)));  // one profile per user and server profile
  // Two plannings may share a port.
  EXPECT_TRUE(b.AjouterProfilServeur(Profil(300, "P300", "5000")));
  EXPECT_TRUE(b.ChercherUtilisateurParIdentifiant(CrypterIdentifiant("mod")));
  EXPECT_EQ(b.Utilisateur()->Numero, 4u);
  EXPECT_TRUE(b.ChercherGroupeParNom("MODIF"));
  EXPECT_EQ(b.Groupe()->Numero, 11u);
  EXPECT_TRUE(b.ChercherProfilServeurParNom(Type_ChaineCourte32::DepuisTexte("P200")));
  EXPECT_EQ(b.ProfilServeur()->Numero, 200u);
  // A failed search also empties the current record; code that needs the former user must search
  // for it again.
  EXPECT_FALSE(b.ChercherUtilisateur(99));
  EXPECT_EQ(b.Utilisateur()->Numero, 0u);
}

// The identifier index orders as the comparison of scrambled identifiers.
TEST_F(BaseUtilisateursTest, OrdreDesIdentifiants) {
  // The logins mix digits, a hyphen, accents, a ligature and both cases, where a plain byte order
  // and the comparison function could disagree.
  const std::vector<std::string> logins = {"ZOE", "éLO", "ELO2", "A-B", "AB", "ÉLA", "12", "Œuf", "OEUF2", "b"};
  std::vector<TypeIdentifiantCrypte> attendus;
  uint32_t n = 1;
  for (const auto& l : logins) {
    ASSERT_TRUE(b.AjouterUtilisateur(Util(n++, l))) << l;
    attendus.push_back(CrypterIdentifiant(l));
  }
  // The expected order comes from ComparerIdentifiantsCryptes itself, applied to the scrambled
  // values. Both lists are unscrambled only afterwards, so that a failure prints readable logins.
  std::stable_sort(attendus.begin(), attendus.end(),
                   [](const auto& x, const auto& y) { return ComparerIdentifiantsCryptes(x, y) < 0; });
  std::vector<std::string> lus;
  // Each step along index 2 loads the next user into the current record, which is why the loop
  // body reads b.Utilisateur().
  for (bool ok = XiPremier(b.TamponUtilisateurs(), 2); ok; ok = XiSuivant(b.TamponUtilisateurs(), 2))
    lus.push_back(DecrypterIdentifiant(b.Utilisateur()->Identifiant));
  std::vector<std::string> voulus;
  for (const auto& i : attendus) voulus.push_back(DecrypterIdentifiant(i));
  EXPECT_EQ(lus, voulus);
}

TEST_F(BaseUtilisateursTest, RegleAdministrateur) {
  Remplir();
  struct Cas {
    uint32_t numero;
    const char* login;
    // The flag expected after an update that asks for false. RGK, the supervisor, and ADM, who
    // holds assignment 1 to the administration profile, keep true; the other two end at false.
    bool attendu;
  } cas[] = {{1, "RGK", true}, {3, "ADM", true}, {4, "MOD", false}, {5, "LIB", false}};
  for (const Cas& c : cas) {
    TypeUtilisateur u = Util(c.numero, c.login, false);
    u.Nom = Type_ChaineCourte32::DepuisTexte("Renommé");
    ASSERT_TRUE(b.ModifierUtilisateur(u)) << c.login;
    EXPECT_EQ(b.Utilisateur()->Administrateur, c.attendu) << c.login;
    EXPECT_EQ(b.Utilisateur()->Nom.Texte(), "Renommé");
  }
  // Modifying does not create: an unknown number is refused.
  EXPECT_FALSE(b.ModifierUtilisateur(Util(99, "ZZZ")));
  // An identifier taken by another user is refused.
  EXPECT_FALSE(b.ModifierUtilisateur(Util(5, "mod")));
}

TEST_F(BaseUtilisateursTest, AffectationsVerifiees) {
  Remplir();
  Journal j{{}, "a"};
  b.AbonnerChangementsAffectationsUtilisateurs(
      TypeNotifierChangementAffectationsUtilisateurs::De<&Journal::Aff>(&j));
  EXPECT_FALSE(b.AjouterAffectation(Aff(7, 200, 10, 4)));  // administration for a non-administrator
  EXPECT_FALSE(b.AjouterAffectation(Aff(7, 200, 99, 3)));  // unknown profile
  EXPECT_FALSE(b.AjouterAffectation(Aff(7, 200, 11, 99)));  // unknown user
  // The rule also guards updates: assignment 2 exists, but moving it to profile 10 would give
  // administration to MOD, who is not an administrator.
  EXPECT_FALSE(b.ModifierAffectation(Aff(2, 100, 10, 4)));
  // None of the four refusals may reach a subscriber.
  EXPECT_TRUE(j.lignes.empty());
  EXPECT_TRUE(b.AjouterAffectation(Aff(7, 200, 10, 3)));
  // One update changes both the profile and the user of assignment 7. LIB can take it because
  // profile 11 is not an administration profile.
  EXPECT_TRUE(b.ModifierAffectation(Aff(7, 200, 11, 5)));
  ASSERT_TRUE(b.ChercherAffectation(7));
  EXPECT_EQ(b.Affectation()->Utilisateur, 5u);
  EXPECT_TRUE(b.SupprimerAffectationCourante());
  EXPECT_EQ(j.lignes, (std::vector<std::string>{"a:0:7", "a:1:7", "a:2:7:nil"}));
  // The journal is a local and is destroyed before the fixture's base, so its subscription must
  // end here.
  b.DesabonnerChangementsAffectationsUtilisateurs(
      TypeNotifierChangementAffectationsUtilisateurs::De<&Journal::Aff>(&j));
}

TEST_F(BaseUtilisateursTest, Decisions) {
  Remplir();
  struct Cas {
    uint32_t utilisateur;  // 0: no current record
    bool affecte100, autorise100, autorise200, admin100, admin200;
    TypeGenreGroupe genre100;
    // Row 1 is the supervisor: no assignment is stored for RGK, yet every answer is yes. Row 2 is
    // the guest, assigned to 100 through profile 11 but still not authorised there. Rows 3 and 4
    // have rights on 100 alone, and row 5 has no assignment at all.
    bool adminUnProfil, affecte;
  } cas[] = {
      {1, true, true, true, true, true, GG_Administration, true, true},
      {2, true, false, false, false, false, GG_Modification, false, true},
      {3, true, true, false, true, false, GG_Administration, true, true},
      {4, true, true, false, false, false, GG_Modification, false, true},
      {5, false, false, false, false, false, GG_Aucun, false, false},
      {0, false, false, false, false, false, GG_Aucun, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.utilisateur);
    if (c.utilisateur) ASSERT_TRUE(b.ChercherUtilisateur(c.utilisateur));
    else b.ChercherUtilisateur(0);
    // This question takes the user as an argument, whereas those that follow are answered for the
    // current record. Both must be the same user for the row to make sense.
    EXPECT_EQ(b.EstUtilisateurAffecteAuProfilServeur(c.utilisateur, 100), c.affecte100);
    EXPECT_EQ(b.EstUtilisateurCourantAutorisePourProfilServeur(100), c.autorise100);
    EXPECT_EQ(b.EstUtilisateurCourantAutorisePourProfilServeur(200), c.autorise200);
    EXPECT_EQ(b.EstUtilisateurCourantAdministrateurDuProfilServeur(100), c.admin100);
    EXPECT_EQ(b.EstUtilisateurCourantAdministrateurDuProfilServeur(200), c.admin200);
    EXPECT_EQ(b.GenreDuGroupeSurProfilServeur(100), c.genre100);
    EXPECT_EQ(b.EstAdministrateurDUnProfilServeur(), c.adminUnProfil);
    EXPECT_EQ(b.EstUtilisateurAffecte(), c.affecte);
    // None of them moves the user table.
    EXPECT_EQ(b.Utilisateur()->Numero, c.utilisateur);
  }
  // The assigned profile is left current.
  b.EstUtilisateurAffecteAuProfilServeur(4, 100);
  EXPECT_EQ(b.Groupe()->Numero, 11u);
  EXPECT_EQ(b.GetNomGroupeAffecte(CrypterIdentifiant("mod"), 100), "Modif");
  // MOD has no assignment on server profile 200, so the name comes back empty instead of raising
  // an error.
  EXPECT_EQ(b.GetNomGroupeAffecte(CrypterIdentifiant("mod"), 200), "");
  EXPECT_EQ(b.GetNomProfilServeur(200), "P200");
  EXPECT_EQ(b.GetNomProfilServeur(9), "");

  // The checks by identifier below take no server profile; they are answered for the one set here.
  // ADM passes because assignment 1 makes that user administrator of 100.
  b.SetNumeroProfilServeurCourant(100);
  struct Sans {
    const char* login;
    bool attendu;
  } sans[] = {{"RGK", true}, {"ADM", true}, {"MOD", false}, {"WXN", false}, {"XYZ", false}};
  for (const Sans& s : sans) EXPECT_EQ(b.EstUtilisateurSansRestriction(CrypterIdentifiant(s.login)), s.attendu) << s.login;
  EXPECT_TRUE(b.EstAdministrateurDuServeurCourant(CrypterIdentifiant("ADM")));
  EXPECT_FALSE(b.EstAdministrateurDuServeurCourant(CrypterIdentifiant("MOD")));
  EXPECT_TRUE(b.EstAdministrateurParIdentifiant(CrypterIdentifiant("adm")));
  EXPECT_FALSE(b.EstAdministrateurParNumero(4));
}

TEST_F(BaseUtilisateursTest, SuperviseurSansProfilAdministration) {
  Remplir(false);
  ASSERT_TRUE(b.ChercherSuperviseur());
  // With no administration profile in the base there is nothing to give the supervisor, so the
  // assignment and the kind of profile are both missing. Authorisation on 100 does not depend on
  // them and remains.
  EXPECT_FALSE(b.EstUtilisateurAffecteAuProfilServeur(1, 100));
  EXPECT_EQ(b.GenreDuGroupeSurProfilServeur(100), GG_Aucun);
  EXPECT_TRUE(b.EstUtilisateurCourantAutorisePourProfilServeur(100));
  // The first administration profile by number becomes the default.
  ASSERT_TRUE(b.AjouterGroupe(Groupe(30, "Admin B", GG_Administration)));
  ASSERT_TRUE(b.AjouterGroupe(Groupe(20, "Admin A", GG_Administration)));
  ASSERT_TRUE(b.ChercherGroupeParDefaut());
  EXPECT_EQ(b.Groupe()->Numero, 20u);
}

TEST_F(BaseUtilisateursTest, UtilisateurCourant) {
  // The current user is set while the base is still empty. The identifier is remembered, so the
  // name falls back to the login and the number is 0; once Remplir has added MOD, the number
  // becomes 4 without a second call.
  b.DefinirUtilisateurCourant(CrypterIdentifiant("mod"));
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 0u);
  EXPECT_EQ(b.GetNomUtilisateurCourant(), "MOD");
  EXPECT_FALSE(b.EstUtilisateurCourantAutoriseSurServeur());
  Remplir();
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 4u);
  b.SetNumeroProfilServeurCourant(100);
  // Puts LIB in the current record while MOD stays the connected user. The next answer must
  // concern MOD, who is assigned to 100, and must leave the record on 5.
  ASSERT_TRUE(b.ChercherUtilisateur(5));
  EXPECT_TRUE(b.EstUtilisateurCourantAutoriseSurServeur());
  EXPECT_EQ(b.Utilisateur()->Numero, 5u);
  // The same user loses authorisation when the server profile changes, since MOD has no assignment
  // on 200.
  b.SetNumeroProfilServeurCourant(200);
  EXPECT_FALSE(b.EstUtilisateurCourantAutoriseSurServeur());
  EXPECT_FALSE(b.EstUtilisateurConnecteSuperviseur());
  b.DefinirUtilisateurCourant(CrypterIdentifiant("RGK"));
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 1u);
  EXPECT_TRUE(b.EstUtilisateurConnecteSuperviseur());
  EXPECT_TRUE(b.EstUtilisateurConnecteAdministrateurDuServeurCourant());
  // Forgetting the user takes the rights away too: the supervisor set just before is no longer
  // authorised.
  b.EffacerUtilisateurCourant();
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 0u);
  EXPECT_FALSE(b.EstUtilisateurCourantAutoriseSurServeur());
  // Look-ups that move nothing.
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("lib")), 5u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("")), 0u);
  EXPECT_EQ(DecrypterIdentifiant(b.IdentifiantDuNumero(3)), "ADM");
  EXPECT_EQ(DecrypterIdentifiant(b.IdentifiantDuNumero(0)), "");
  EXPECT_FALSE(b.ExisteUtilisateur(0));
  EXPECT_TRUE(b.ExisteUtilisateur(2));
}

TEST_F(BaseUtilisateursTest, VerifierMotDePasse) {
  Remplir();
  struct Cas {
    const char* login;
    const char* motDePasse;
    bool ok;
    TypeResultatReponseLogin resultat;
  } cas[] = {{"adm", "pw", true, LoginOk},      {"ADM", "PW", true, LoginOk},
             {"ADM", "pw2", false, MotDePasseIncorrect}, {"LIB", "", true, LoginOk},
             {"LIB", "x", false, MotDePasseIncorrect},  {"NUL", "", false, LoginInconnu}};
  for (const Cas& c : cas) {
    // Starts at a result that no row expects, so each path through VerifierMotDePasse has to write
    // its own.
    TypeResultatReponseLogin r = ConnexionRefusee;
    EXPECT_EQ(b.VerifierMotDePasse(CrypterIdentifiant(c.login), CrypterMotDePasse(c.motDePasse), r), c.ok) << c.login;
    EXPECT_EQ(r, c.resultat) << c.login;
  }
}

TEST_F(BaseUtilisateursTest, Abonnes) {
  Journal j1{{}, "j1"}, j2{{}, "j2"};
  const auto m1 = TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&j1);
  const auto m2 = TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&j2);
  b.AbonnerChangementsUtilisateurs(m1);
  b.AbonnerChangementsUtilisateurs(m2);
  ASSERT_TRUE(b.AjouterUtilisateur(Util(1, "AAA")));
  EXPECT_FALSE(b.AjouterUtilisateur(Util(1, "BBB")));  // refused: nothing told
  // The subscription is removed with a newly built notifier, not with m1: what identifies a
  // subscriber is the pair of method and object.
  b.DesabonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&j1));
  Journal autre;
  // This journal never subscribed. Removing it must change nothing, and j2 indeed goes on
  // receiving.
  b.DesabonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&autre));
  TypeUtilisateur u = Util(1, "AAA");
  u.Nom = Type_ChaineCourte32::DepuisTexte("Changé");
  ASSERT_TRUE(b.ModifierUtilisateur(u));
  // Deletes the user that ModifierUtilisateur has just left as the current record.
  ASSERT_TRUE(b.SupprimerUtilisateurCourant());
  EXPECT_EQ(j1.lignes, (std::vector<std::string>{"j1:0:1:Nom AAA"}));
  EXPECT_EQ(j2.lignes, (std::vector<std::string>{"j2:0:1:Nom AAA", "j2:1:1:Changé", "j2:2:1:nil"}));
  b.DesabonnerChangementsUtilisateurs(m2);
}

// Mark, receive again what the server still has, delete the rest.
TEST_F(BaseUtilisateursTest, TransfertComplet) {
  Remplir();
  Journal j{{}, "u"};
  b.AbonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&j));
  b.DefinirUtilisateurCourant(CrypterIdentifiant("MOD"));
  b.MarquerUtilisateursNonRecus();
  b.MarquerGroupesNonRecus();
  b.MarquerAffectationsNonRecues();
  // Plays the server's second sending: users 1, 3 and 4 come back, 2 and 5 do not. The last
  // argument gives the administrator flag to 1 and 3 only.
  for (uint32_t n : {1u, 3u, 4u}) {
    TypeUtilisateur u = Util(n, n == 1 ? "RGK" : n == 3 ? "ADM" : "MOD", n != 4);
    ASSERT_TRUE(b.ModifierUtilisateur(u));
  }
  TypeGroupeUtilisateurs g = Groupe(11, "Modif", GG_Modification);
  ASSERT_TRUE(b.ModifierGroupe(g));
  ASSERT_TRUE(b.ChercherAffectation(2));
  // A record copied from the table brings its "not received" mark with it. Recu must be set before
  // writing it back, or assignment 2 would be deleted with the rest.
  TypeAffectationUtilisateur a = *b.Affectation();
  a.Recu = true;
  ASSERT_TRUE(b.ModifierAffectation(a));
  // Drops the lines of the three updates, so that the journal holds nothing but the deletions.
  j.lignes.clear();
  // Assignments go first, before the users and profiles they point to. Assignments 1 and 3
  // disappear, then users 2 and 5, then profile 10, which leaves the counts 3, 1 and 1 checked
  // below.
  b.SupprimerAffectationsNonRecues();
  b.SupprimerUtilisateursNonRecus();
  b.SupprimerGroupesNonRecus();
  EXPECT_EQ(j.lignes, (std::vector<std::string>{"u:2:2:nil", "u:2:5:nil"}));
  EXPECT_EQ(XiNombreArticles(b.TamponUtilisateurs()), 3u);
  EXPECT_EQ(XiNombreArticles(b.TamponGroupes()), 1u);
  EXPECT_EQ(XiNombreArticles(b.TamponAffectations()), 1u);
  EXPECT_EQ(b.GetNumeroUtilisateurCourant(), 4u);
  b.DesabonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs::De<&Journal::Util>(&j));
}

TEST_F(BaseUtilisateursTest, RecreerProfilsServeurs) {
  Remplir();
  std::vector<uint32_t> supprimes;
  // A local class supplies the member function the notifier needs, and keeps only the numbers of
  // deleted profiles.
  struct S {
    std::vector<uint32_t>* v;
    void P(TypeGenreModif g, uint32_t n, TypePointeurProfilServeur) {
      if (g == GM_Suppression) v->push_back(n);
    }
  } s{&supprimes};
  b.AbonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs::De<&S::P>(&s));
  // Emptying the table is announced as one deletion for each profile, so subscribers can drop what
  // they hold.
  b.RecreerTableProfilsServeurs();
  // Sorted because the order of the announcements is not part of what is checked.
  std::sort(supprimes.begin(), supprimes.end());
  EXPECT_EQ(supprimes, (std::vector<uint32_t>{100, 200}));
  EXPECT_EQ(XiNombreArticles(b.TamponProfilsServeurs()), 0u);
  // The number and name of a removed profile can be used again, which shows that the rebuilt table
  // and its keys work.
  EXPECT_TRUE(b.AjouterProfilServeur(Profil(100, "P100")));
  EXPECT_TRUE(b.ChercherProfilServeur(100));
  b.DesabonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs::De<&S::P>(&s));
}

TEST_F(BaseUtilisateursTest, GroupesDesEcrans) {
  Remplir();
  ASSERT_TRUE(b.ChoisirGroupe(10));
  EXPECT_TRUE(b.EstGroupeCourantAdministration());
  EXPECT_FALSE(b.GroupeCourantSansAffectation());
  ASSERT_TRUE(b.AjouterGroupe(Groupe(12, "Vide", GG_Consultation)));
  // The addition leaves profile 12 as the current record, and no assignment uses it. Profile 10,
  // asked about earlier, is used by assignment 1.
  EXPECT_TRUE(b.GroupeCourantSansAffectation());
  ASSERT_TRUE(b.ChoisirGroupeParNom("modif"));
  EXPECT_FALSE(b.EstGroupeCourantAdministration());
  // Resets the current record in memory only. The search for 11 that follows reloads the stored
  // values.
  b.ReinitialiserGroupeCourant();
  EXPECT_EQ(b.Groupe()->Genre, GG_Modification);
  EXPECT_EQ(b.Groupe()->DelaiDeconnexion, 900u);
  ASSERT_TRUE(b.ChercherGroupe(11));
  EXPECT_EQ(b.Groupe()->DelaiDeconnexion, 900u);  // nothing was written
  uint32_t compte = 0;
  // The walk counts profiles 10, 11 and 12, then puts the current record back on 11, where it was
  // before.
  EXPECT_FALSE(b.PourChaqueGroupe(IncrementerCompteur, &compte));
  EXPECT_EQ(compte, 3u);
  EXPECT_EQ(b.Groupe()->Numero, 11u);
}

// The same scrambled bytes asked again follow every change of the users:
// addition, re-keying, deletion and rollback.
TEST_F(BaseUtilisateursTest, NumeroDeLIdentifiantSuitLesChangements) {
  Remplir();
  const TypeIdentifiantCrypte neuf = CrypterIdentifiant("NEW");
  const TypeIdentifiantCrypte lib = CrypterIdentifiant("lib");
  // Asked before the user exists, on purpose: an answer of 0 kept from here would show up as an
  // error after the addition.
  EXPECT_EQ(b.NumeroDeLIdentifiant(neuf), 0u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(lib), 5u);
  ASSERT_TRUE(b.AjouterUtilisateur(Util(6, "NEW")));
  EXPECT_EQ(b.NumeroDeLIdentifiant(neuf), 6u);
  // User 5 keeps its number but changes login, so the old identifier must stop leading to it.
  ASSERT_TRUE(b.ModifierUtilisateur(Util(5, "LIB2")));
  EXPECT_EQ(b.NumeroDeLIdentifiant(lib), 0u);
  // Opened after the addition of NEW and the renaming of LIB. Cancelling therefore brings user 6
  // back but leaves the renaming in place, and "lib" still gives 0 at the end.
  TOldXi* tu = XiDebutTransaction(b.TamponUtilisateurs());
  ASSERT_TRUE(b.ChercherUtilisateur(6));
  ASSERT_TRUE(b.SupprimerUtilisateurCourant());
  EXPECT_EQ(b.NumeroDeLIdentifiant(neuf), 0u);
  XiAnnulerTransaction(tu);
  EXPECT_EQ(b.NumeroDeLIdentifiant(neuf), 6u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(lib), 0u);
}

// The web-service base ties the user and assignment tables to its transactions.
TEST_F(BaseUtilisateursTest, AnnulationDesTablesUtilisateurs) {
  Remplir();
  // Each table has its own transaction. They are cancelled in the reverse order of their opening,
  // the assignments before the users.
  TOldXi* tu = XiDebutTransaction(b.TamponUtilisateurs());
  TOldXi* ta = XiDebutTransaction(b.TamponAffectations());
  ASSERT_TRUE(b.AjouterUtilisateur(Util(6, "NEW")));
  ASSERT_TRUE(b.ChercherUtilisateur(4));
  ASSERT_TRUE(b.SupprimerUtilisateurCourant());
  ASSERT_TRUE(b.ModifierUtilisateur(Util(5, "LIB2")));
  // Assignment 2 is still found although its user 4 has just been deleted, so it has to be deleted
  // separately.
  ASSERT_TRUE(b.ChercherAffectation(2));
  ASSERT_TRUE(b.SupprimerAffectationCourante());
  XiAnnulerTransaction(ta);
  XiAnnulerTransaction(tu);
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("NEW")), 0u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("MOD")), 4u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("LIB")), 5u);
  EXPECT_EQ(b.NumeroDeLIdentifiant(CrypterIdentifiant("LIB2")), 0u);
  EXPECT_TRUE(b.ChercherAffectation(2));
  // Needs both rollbacks: user 4 and assignment 2 must be back together for the answer to be yes.
  EXPECT_TRUE(b.EstUtilisateurAffecteAuProfilServeur(4, 100));
}

}  // namespace
}  // namespace tq
