// Rights: the bits of the 50 entries, the upgrade of older sets, the limits
// of the kinds, and the effective rights of the logged-in user (failing
// closed).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/droits_utilisateur.h"

namespace tq {
namespace {

// The default range, 0 to -1, is empty, so a call with a list alone sets just those bits.
TypeEnsembleDroits Ensemble(std::initializer_list<int> bits, int premier = 0, int dernier = -1) {
  TypeEnsembleDroits e;
  for (int b : bits) e.Inclure(b);
  e.InclurePlage(premier, dernier);
  return e;
}

// The entries that are true.
std::vector<int> Entrees(const TypeDroitsUtilisateur& d) {
  std::vector<int> r;
  for (int i = 0; i < kNombreDroits; ++i)
    if (d[i]) r.push_back(i);
  return r;
}

// Sorted because Entrees lists its entries in rising order and the vectors are compared element by
// element. Duplicates are not removed: a single entry must lie outside the range.
std::vector<int> Plage(std::initializer_list<int> seules, int premier = 0, int dernier = -1) {
  std::vector<int> r;
  for (int i = premier; i <= dernier; ++i) r.push_back(i);
  r.insert(r.end(), seules);
  std::sort(r.begin(), r.end());
  return r;
}

TEST(Droits, BitsDistinctsEtSansDroit) {
  std::vector<int> bits(std::begin(kBitsDroits), std::end(kBitsDroits));
  std::sort(bits.begin(), bits.end());
  // Once sorted, two equal bits would be neighbours, so finding no such pair proves that no two
  // entries share a bit. The search below needs the same sorting.
  EXPECT_EQ(std::adjacent_find(bits.begin(), bits.end()), bits.end());
  for (int sans : {0, 29, 36, 49, 62, 99, 104, 255})
    EXPECT_FALSE(std::binary_search(bits.begin(), bits.end(), sans)) << sans;
}

TEST(Droits, VersEnsembleEtRetour) {
  TypeDroitsUtilisateur d;
  // Entry numbers and bit numbers differ: entry 49 is stored as bit 54.
  d.Droits[49] = true;
  TypeEnsembleDroits e;
  DroitsVersEnsemble(d, e);
  EXPECT_TRUE(e == Ensemble({54}));
  for (int i = 0; i < kNombreDroits; ++i) {
    TypeDroitsUtilisateur un;
    un.Droits[i] = true;
    // Bit 54 marks a set that is already up to date. Without entry 49, reading the set back would
    // add the rights of the upgrade and the round trip would not give the same entries.
    un.Droits[49] = true;
    DroitsVersEnsemble(un, e);
    TypeDroitsUtilisateur retour;
    EnsembleVersDroits(e, retour);
    EXPECT_EQ(retour, un) << i;
  }
}

// A set without bit 54 is upgraded when it is read. The empty set gains 12 to 29, 32, 36, 38, 39,
// 40 and 49; with bit 1 it also gets 0, 33 and 34, with bit 2 it gets 1, 30 and 31. A set that has
// bit 54 comes out with only what it holds.
TEST(Droits, MiseANiveau) {
  struct Cas {
    TypeEnsembleDroits ensemble;
    std::vector<int> entrees;
  } cas[] = {
      {Ensemble({54}), {49}},
      {Ensemble({1}), Plage({0, 32, 33, 34, 36, 38, 39, 40, 49}, 12, 29)},
      {Ensemble({2}), Plage({1, 36, 38, 39, 40, 49}, 12, 32)},
      {Ensemble({}), Plage({32, 36, 38, 39, 40, 49}, 12, 29)},
      // Bit 29 carries no right.
      {Ensemble({29, 54}), {49}},
  };
  for (const Cas& c : cas) {
    TypeDroitsUtilisateur d;
    EnsembleVersDroits(c.ensemble, d);
    EXPECT_EQ(Entrees(d), c.entrees);
  }
}

// The kind of the group cuts its set down before the entries are read. In the first case bits 1 to
// 61 include bit 1, yet entry 0 is missing from the result. Kind 7, given bits 1 to 103, loses
// entry 0 in the same way.
TEST(Droits, LimitesDesGenres) {
  struct Cas {
    uint8_t genre;
    TypeEnsembleDroits ensemble;
    std::vector<int> entrees;
  } cas[] = {
      // Editing calendars (entry 48) changes the planning: never granted.
      {GG_Consultation, Ensemble({}, 1, 61), Plage({37, 41, 42, 43, 44, 45, 49}, 8, 11)},
      {GG_Administration, Ensemble({54, 100, 101, 102, 103}), {49}},
      // Without bit 54 the upgrade comes after the limit and adds entry 36.
      {GG_Administration, Ensemble({100, 101, 102, 103}), Plage({32, 36, 38, 39, 40, 49}, 12, 29)},
      {7, Ensemble({}, 1, 103), Plage({5, 6, 7, 8, 9, 10, 11, 36, 37, 41, 42, 43, 44, 45, 49})},
  };
  for (const Cas& c : cas) {
    TBaseUtilisateurs base;
    // The kind and the set are written straight into the current group record; no group has to be
    // added to the base for this.
    base.ReinitialiserGroupeCourant();
    base.Groupe()->Genre = c.genre;
    base.Groupe()->Droits = c.ensemble;
    TypeDroitsUtilisateur d;
    DroitsDuGroupeCourant(d, base);
    EXPECT_EQ(Entrees(d), c.entrees) << int(c.genre);
  }
}

bool Locale() { return true; }

// Users 1 RGK, 2 WXN, 3 MOD (modification on 100), 4 LIB (no assignment);
// profile 10 administration (bit 54 and 1), 11 modification (54, 6, 24).
class DroitsEffectifs : public ::testing::Test {
 protected:
  // The users are numbered 1 to 4 in the order of the list, and the tests below find them by these
  // numbers.
  void SetUp() override {
    uint32_t n = 1;
    for (const char* login : {"RGK", "WXN", "MOD", "LIB"}) {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      u.Numero = n++;
      u.Identifiant = CrypterIdentifiant(login);
      ASSERT_TRUE(b.AjouterUtilisateur(u));
    }
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = 10;
    g.Genre = GG_Administration;
    g.Nom = Type_ChaineCourte32::DepuisTexte("A");
    g.Droits = Ensemble({54, 1});
    ASSERT_TRUE(b.AjouterGroupe(g));
    // The same record serves for the second group, so each field that differs must be set again
    // before it is added.
    g.Numero = 11;
    g.Genre = GG_Modification;
    g.Nom = Type_ChaineCourte32::DepuisTexte("M");
    g.Droits = Ensemble({54, 6, 24});
    ASSERT_TRUE(b.AjouterGroupe(g));
    TypeAffectationUtilisateur a;
    InitialiserEnregistrementAffectation(a);
    a.Numero = 1;
    a.ProfilServeur = 100;
    a.GroupeUtilisateurs = 11;
    a.Utilisateur = 3;
    ASSERT_TRUE(b.AjouterAffectation(a));
    // Only the number and the user change: WXN also gets group 11 on server profile 100, so that
    // the guest's case below shows an assignment being ignored.
    a.Numero = 2;
    a.Utilisateur = 2;
    ASSERT_TRUE(b.AjouterAffectation(a));
    b.SetNumeroProfilServeurCourant(100);
  }
  // The installed function lives outside the fixture. Left in place, it would give the next tests
  // the rights of a local base.
  void TearDown() override { InstallerBaseCouranteLocale(nullptr); }

  std::vector<int> Effectifs() {
    TypeDroitsUtilisateur d;
    GetDroitsUtilisateurCourant(d, b);
    return Entrees(d);
  }
  TBaseUtilisateurs b;
};

TEST_F(DroitsEffectifs, SelonLUtilisateurConnecte) {
  // The expected entries come from the limits themselves, so these cases follow a change of the
  // limits.
  TypeDroitsUtilisateur consultation, admin;
  EnsembleVersDroits(LimiteConsultation(), consultation);
  EnsembleVersDroits(LimiteAdministrationModification(), admin);
  struct Cas {
    const char* login;  // nullptr: nobody logged in
    uint32_t profil;
    std::vector<int> entrees;
    TypeGenreGroupe genre;
  } cas[] = {
      {nullptr, 100, Entrees(consultation), GG_Consultation},
      {"ZZZ", 100, Entrees(consultation), GG_Consultation},      // unknown
      {"WXN", 100, Entrees(consultation), GG_Consultation},      // the guest, even assigned
      {"LIB", 100, Entrees(consultation), GG_Consultation},      // not assigned
      {"MOD", 200, Entrees(consultation), GG_Consultation},      // assigned elsewhere
      {"MOD", 100, {12, 30, 49}, GG_Modification},
      {"RGK", 100, {0, 49}, GG_Administration},                 // the first administration profile
  };
  // MOD gets the set of group 11, where bits 54, 6 and 24 give entries 12, 30 and 49, but only on
  // profile 100. RGK has no assignment and gets group 10, whose bits 54 and 1 give entries 0 and
  // 49.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.login ? c.login : "-");
    if (c.login) b.DefinirUtilisateurCourant(CrypterIdentifiant(c.login));
    else b.EffacerUtilisateurCourant();
    b.SetNumeroProfilServeurCourant(c.profil);
    // The base is placed on user 4 and group 10 before the question, so that a search done inside
    // without restoring the position would show in the checks below.
    ASSERT_TRUE(b.ChercherUtilisateur(4));
    ASSERT_TRUE(b.ChercherGroupe(10));
    EXPECT_EQ(Effectifs(), c.entrees);
    EXPECT_EQ(GenreGroupeUtilisateurConnecte(b), c.genre);
    EXPECT_EQ(GetModeUtilisateurCourant(b), c.genre);
    // Callers' positions are kept.
    EXPECT_EQ(b.Utilisateur()->Numero, 4u);
    EXPECT_EQ(b.Groupe()->Numero, 10u);
  }
  // Without an administration profile, the supervisor has the limit.
  ASSERT_TRUE(b.ChercherGroupe(10));
  ASSERT_TRUE(b.SupprimerGroupeCourant());
  b.DefinirUtilisateurCourant(CrypterIdentifiant("RGK"));
  EXPECT_EQ(Effectifs(), Entrees(admin));
  EXPECT_EQ(GenreGroupeUtilisateurConnecte(b), GG_Administration);
}

TEST_F(DroitsEffectifs, BaseLocale) {
  b.EffacerUtilisateurCourant();
  // Asked before the local base is installed: with nobody logged in, the right is refused. Once it
  // is installed, the same absence of a login gives the default set and the administration kind.
  EXPECT_FALSE(AvecDroitCreerCours(b));
  InstallerBaseCouranteLocale(Locale);
  TypeDroitsUtilisateur tous;
  EnsembleVersDroits(EnsembleDroitsParDefaut(), tous);
  EXPECT_EQ(Effectifs(), Entrees(tous));
  EXPECT_TRUE(AvecDroitCreerCours(b));
  EXPECT_EQ(GenreGroupeUtilisateurConnecte(b), GG_Administration);
}

TEST_F(DroitsEffectifs, DroitDuServeurCourant) {
  ASSERT_TRUE(b.ChercherGroupe(11));
  // A copy is changed and then stored through ModifierGroupe, which acts on the group found above.
  TypeGroupeUtilisateurs g = *b.Groupe();
  g.Droits.Inclure(28);  // activate the web service
  ASSERT_TRUE(b.ModifierGroupe(g));
  ASSERT_TRUE(b.ChercherUtilisateur(3));
  // Nobody is logged in here: the answer follows the user record the base is placed on. User 3 has
  // group 11 on the current profile; user 4 has no assignment and is refused.
  EXPECT_TRUE(AvecDroitServeurCourant35(b));
  ASSERT_TRUE(b.ChercherUtilisateur(4));
  EXPECT_FALSE(AvecDroitServeurCourant35(b));
}

}  // namespace
}  // namespace tq
