// User references and designations: numbers found again through the user
// base, equality and order, the compact form (checked byte by byte by the
// Python reference) and the unknown kind.
#include <gtest/gtest.h>

#include "base/resultats/resultat.h"
#include "base/tests/reference_python.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {
namespace {

// Tests user references and designations against a user base that the fixture fills before each
// test and empties after it. Util builds one user whose name and scrambled identifier come from
// the same text, so that a reference can find it by number or by identifier. The tests turn names
// and numbers into references and look them up again, then wrap references or group names in
// designations, which go to the compact form and back. BaseUtilisateurs() is shared by the tests,
// so a user left behind would reach the next one. Conversions that can fail return a null pointer
// on success and otherwise an error that the test releases.
TypeUtilisateur Util(uint32_t numero, std::string_view login) {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(login);
  u.Identifiant = CrypterIdentifiant(login);
  return u;
}

// The deletion works on the current user, so the search that makes it current must come first. A
// failed ASSERT leaves only this helper, not the test that called it.
void SupprimerUtilisateur(uint32_t numero) {
  ASSERT_TRUE(BaseUtilisateurs().ChercherUtilisateur(numero));
  ASSERT_TRUE(BaseUtilisateurs().SupprimerUtilisateurCourant());
}

// The client's user base with users 7 DUPONT and 8 MARTIN; emptied after.
class Designations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(Util(7, "DUPONT")));
    ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(Util(8, "MARTIN")));
  }
  void TearDown() override {
    // Number 9 is added by one test only, but that test may stop before it removes it. Each number
    // is searched for first because a test may already have deleted it.
    for (uint32_t n : {7u, 8u, 9u})
      if (BaseUtilisateurs().ChercherUtilisateur(n)) BaseUtilisateurs().SupprimerUtilisateurCourant();
  }
};

TEST_F(Designations, ReferenceParNomNumeroEtTexte) {
  TypeReferenceUtilisateur r;
  // Spaces around the name and its case do not count: this finds user 7, and the text read back is
  // the stored "DUPONT".
  AffecterReferenceUtilisateurParNom(r, "  dupont ");
  EXPECT_EQ(r.Numero, 7u);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(r), "DUPONT");
  AffecterReferenceUtilisateurParChaine(r, Type_ChaineCourte32::DepuisTexte("Martin"));
  EXPECT_EQ(GetNumeroReferenceUtilisateur(r), 8u);
  AffecterReferenceUtilisateurParNumero(r, 7);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(r), "DUPONT");
  // Nobody, an empty name, number 0.
  AffecterReferenceUtilisateurParNom(r, "Inconnu");
  EXPECT_EQ(r.Numero, 0u);
  AffecterReferenceUtilisateurParNom(r, "");
  EXPECT_EQ(r.Numero, 0u);
  AffecterReferenceUtilisateurParNumero(r, 99);
  // A number is taken as given, without a check that the user exists. Only the lookups below show
  // that 99 is nobody, with an empty text and number 0.
  EXPECT_EQ(r.Numero, 99u);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(r), "");
  EXPECT_EQ(GetNumeroReferenceUtilisateur(r), 0u);
  // An all-zero reference, as a record never given an owner holds it.
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(TypeReferenceUtilisateur{}), "");
  TypeIdentifiantCrypte i;
  AffecterReferenceUtilisateurParNom(r, "martin");
  // The scrambled bytes themselves are copied. Scrambling the name again would not do, since two
  // scramblings of one name can differ.
  CopierReferenceUtilisateur(r, i);
  EXPECT_EQ(i, r.Identifiant);
}

TEST_F(Designations, UtilisateurSupprimeRetrouveParSonIdentifiant) {
  TypeReferenceUtilisateur r;
  AffecterReferenceUtilisateurParNom(r, "DUPONT");
  ASSERT_EQ(r.Numero, 7u);
  SupprimerUtilisateur(7);
  // A user of that name came back under another number.
  ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(Util(9, "Dupont")));
  // The reference still holds 7, which no longer exists, so the lookup falls back on the
  // identifier: DUPONT matches "Dupont" and gives 9.
  EXPECT_EQ(GetNumeroReferenceUtilisateur(r), 9u);
  // The lookup also writes the number it found into the reference it was given.
  EXPECT_EQ(r.Numero, 9u);
  // Gone for good: 0, and the stale number is not kept.
  SupprimerUtilisateur(9);
  EXPECT_EQ(GetNumeroReferenceUtilisateur(r), 0u);
  EXPECT_EQ(r.Numero, 0u);
}

TEST_F(Designations, EgaliteEtOrdreDesReferences) {
  // inconnu and Inconnu are two separate variables, for "Zoe" and "ZOE". Neither they nor autre
  // match a user, so all three hold number 0.
  TypeReferenceUtilisateur dupont, dupont2, martin, inconnu, Inconnu, autre;
  AffecterReferenceUtilisateurParNom(dupont, "DUPONT");
  AffecterReferenceUtilisateurParNom(dupont2, "dupont");  // another scrambling
  AffecterReferenceUtilisateurParNom(martin, "MARTIN");
  AffecterReferenceUtilisateurParNom(inconnu, "Zoe");
  AffecterReferenceUtilisateurParNom(Inconnu, "ZOE");
  AffecterReferenceUtilisateurParNom(autre, "Anne");
  // The same name was scrambled twice into different bytes, so the equality expected next cannot
  // come from comparing identifiers byte by byte.
  EXPECT_NE(dupont.Identifiant, dupont2.Identifiant);
  EXPECT_TRUE(SontEgalesReferencesUtilisateur(dupont, dupont2));
  EXPECT_FALSE(SontEgalesReferencesUtilisateur(dupont, martin));
  EXPECT_TRUE(SontEgalesReferencesUtilisateur(inconnu, Inconnu));
  // Sharing number 0 does not make two unknown users equal; their names decide.
  EXPECT_FALSE(SontEgalesReferencesUtilisateur(inconnu, autre));
  EXPECT_FALSE(SontEgalesReferencesUtilisateur(dupont, inconnu));

  EXPECT_EQ(ComparerReferencesUtilisateur(dupont, dupont), 0);
  EXPECT_EQ(ComparerReferencesUtilisateur(dupont, dupont2), 0);
  // Known users are ordered by number: 7 comes before 8.
  EXPECT_EQ(ComparerReferencesUtilisateur(dupont, martin), -1);
  EXPECT_EQ(ComparerReferencesUtilisateur(martin, dupont), 1);
  EXPECT_EQ(ComparerReferencesUtilisateur(inconnu, dupont), -1);  // number 0 first
  EXPECT_EQ(ComparerReferencesUtilisateur(autre, inconnu), -1);   // both 0: by name
  EXPECT_EQ(ComparerReferencesUtilisateur(inconnu, Inconnu), 0);
  // Equal first bytes are enough; a length beyond the reference reads no further.
  TypeReferenceUtilisateur copie = martin;
  // The numbers now differ, 8 against 0, while the identifiers stay byte for byte the same. The 0
  // expected below therefore rests on the identifier bytes alone.
  copie.Numero = 0;
  EXPECT_EQ(ComparerReferencesUtilisateur(martin, copie, kTailleIdentifiantCrypte), 0);
  EXPECT_EQ(ComparerReferencesUtilisateur(martin, martin, 1000), 0);
  // A separate object with the same content, so that the equality does not depend on comparing an
  // object with itself.
  TypeReferenceUtilisateur martin2 = martin;
  EXPECT_EQ(ComparerReferencesUtilisateur(martin, martin2, 1000), 0);
}

TEST_F(Designations, FormeCompacteOctetParOctet) {
  TypeDesignationUtilisateur groupe, user, long_;
  // Kind 0 makes a group and kind 1 a user. A null return means success.
  ASSERT_EQ(CreerDesignationDepuisNom(0, "Profs de maths", groupe), nullptr);
  ASSERT_EQ(CreerDesignationDepuisNom(1, "martin", user), nullptr);
  // A name of 40 characters is cut to the 32 that a group name can hold.
  ASSERT_EQ(CreerDesignationDepuisNom(0, std::string(40, 'x'), long_), nullptr);
  EXPECT_EQ(user.Genre, TypeGenreAdministre::User);
  EXPECT_EQ(uint32_t{user.Reference.Numero}, 8u);
  EXPECT_EQ(GetNomGroupeDesignation(long_), std::string(32, 'x'));
  // Bytes past a name's length do not leak into the compact form.
  groupe.NomGroupe.Octets[20] = 'Z';

  std::string entree;
  TypeDesignationCompacte c[3];
  const TypeDesignationUtilisateur* d[3] = {&groupe, &user, &long_};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DesignationVersCompacte(*d[i], c[i]), nullptr);
    // One line of hexadecimal per designation, in the order groupe, user, long_; the answers are
    // read back by the same positions.
    entree += BinaireVersHexa(c[i].data(), c[i].size()) + "\n";
  }
  const auto lignes = LignesPython("designations.py", "", entree, "replica/tests/tools");
  ASSERT_EQ(lignes.size(), 3u);
  // The name has 14 characters, so the 'Z' put at position 20 must not appear here.
  EXPECT_EQ(lignes[0], "GRP " + BinaireVersHexa("Profs de maths", 14));
  // For a user the compact form carries the scrambled identifier and not the number, which is why
  // reading it back needs the user base.
  EXPECT_EQ(lignes[1], "USER " + BinaireVersHexa(user.Reference.Identifiant.data(), kTailleIdentifiantCrypte));
  EXPECT_EQ(lignes[2], "GRP " + BinaireVersHexa(std::string(32, 'x').data(), 32));

  // And back: the user's number is looked up again.
  TypeDesignationUtilisateur relu;
  ASSERT_EQ(CompacteVersDesignation(c[1], relu), nullptr);
  EXPECT_EQ(relu.Genre, TypeGenreAdministre::User);
  EXPECT_EQ(uint32_t{relu.Reference.Numero}, 8u);
  EXPECT_TRUE(EstDesignationDeUtilisateur(relu, user.Reference));
  // relu still describes user 8 from the previous reading. Reading a group into it must replace
  // that, so it no longer designates the user.
  ASSERT_EQ(CompacteVersDesignation(c[0], relu), nullptr);
  EXPECT_EQ(relu.Genre, TypeGenreAdministre::Grp);
  EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(relu), "Profs de maths");
  EXPECT_FALSE(EstDesignationDeUtilisateur(relu, user.Reference));
  // A damaged length byte reads as 32 characters.
  c[0][1] = 200;
  ASSERT_EQ(CompacteVersDesignation(c[0], relu), nullptr);
  // The name had 14 characters, but the length byte of 200 is brought down to the maximum of 32,
  // so only the size is checked.
  EXPECT_EQ(GetNomGroupeDesignation(relu).size(), 32u);
}

TEST_F(Designations, GenreInconnuDansChaqueConversion) {
  const std::string attendu = "Valeur hors bornes TypeGenreAdministre (2)";
  TypeDesignationUtilisateur d;
  // The reference is valid, so the failures below can come only from the kind, 2, which is neither
  // Grp (0) nor User (1).
  AffecterReferenceUtilisateurParNom(d.Reference, "DUPONT");
  d.Genre = static_cast<TypeGenreAdministre>(2);
  TypeDesignationCompacte c;
  // Filled with a non-zero value so that the all-zero result below proves that a failed conversion
  // clears its output.
  c.fill(0xAA);
  TErreur* e = DesignationVersCompacte(d, c);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetMessage(), attendu);
  // The message is read before the release, since the error must not be used afterwards.
  e->Liberer();
  EXPECT_EQ(c, TypeDesignationCompacte{});
  // This conversion returns no error, so an unknown kind shows only as an empty text.
  EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(d), "");

  // The first byte of the compact form is the kind. The failed conversion left the others at zero,
  // so byte 5 is set to give the refused input some content.
  c[0] = 2;
  c[5] = 9;
  e = CompacteVersDesignation(c, d);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetMessage(), attendu);
  e->Liberer();
  // d came in with kind 2 and the reference of DUPONT. A failed reading leaves an empty group in
  // it rather than the old content.
  EXPECT_EQ(d.Genre, TypeGenreAdministre::Grp);
  EXPECT_EQ(uint32_t{d.Reference.Numero}, 0u);
  EXPECT_EQ(d.Reference.Identifiant, TypeIdentifiantCrypte{});

  // Filled again so that the number 0 checked at the end proves that a failed creation clears the
  // reference too.
  AffecterReferenceUtilisateurParNom(d.Reference, "DUPONT");
  e = CreerDesignationDepuisNom(2, "DUPONT", d);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetMessage(), attendu);
  e->Liberer();
  EXPECT_EQ(uint32_t{d.Reference.Numero}, 0u);
}

TEST_F(Designations, AffecterEtComparerLesDesignations) {
  TypeDesignationUtilisateur grp, user, grpMaj;
  AffecterDesignationUtilisateur(grp, "martin");  // a group name: the kind stays Grp
  EXPECT_EQ(grp.Genre, TypeGenreAdministre::Grp);
  // The kind must be set before the text is assigned: the same call takes "martin" as a group name
  // for Grp and looks up a user for User.
  user.Genre = TypeGenreAdministre::User;
  AffecterDesignationUtilisateur(user, "martin");
  EXPECT_EQ(GetNumeroUtilisateurDesignation(user), 8u);
  SetNomGroupeDesignation(grpMaj, "MARTIN");
  // Group first at equal text; names differing only in case equal.
  EXPECT_EQ(ComparerDesignationsUtilisateur(grp, user), -1);
  EXPECT_EQ(ComparerDesignationsUtilisateur(user, grp), 1);
  EXPECT_EQ(ComparerDesignationsUtilisateur(grp, grpMaj), 0);
  EXPECT_EQ(ComparerDesignationsUtilisateur(user, user), 0);
  TypeDesignationUtilisateur dupont = user;
  // dupont starts as a copy of user, with number 8. Changing the identifier must not leave that
  // number in place, and the lookup gives 7.
  AffecterIdentifiantDansDesignation(dupont, CrypterIdentifiant("DUPONT"));
  EXPECT_EQ(GetNumeroUtilisateurDesignation(dupont), 7u);
  EXPECT_EQ(ComparerDesignationsUtilisateur(dupont, user), -1);
  TypeIdentifiantCrypte i;
  CopierIdentifiantDesignation(dupont, i);
  EXPECT_EQ(DecrypterIdentifiant(i), "DUPONT");
  TypeReferenceUtilisateur r;
  AffecterReferenceUtilisateurParNumero(r, 8);
  AffecterReferenceDansDesignation(dupont, r);
  EXPECT_TRUE(EstDesignationDeUtilisateur(dupont, user.Reference));
}

}  // namespace
}  // namespace tq
