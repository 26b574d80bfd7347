/*
 * Checks a tree of typed values reached by dotted paths. Writing creates the sub-trees missing on
 * the way; reading fills a value record, which a conversion function then turns into a plain type.
 * The same trees are also enumerated, duplicated, taken apart and exchanged with plain variables.
 * Names are sorted and unique without regard to case. Several tests free or change a tree while a
 * copy is still in use, so that wrong sharing shows up.
 */
#include "base/proprietes/proprietes.h"

#include "base/text/collation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace tq {
namespace {

// Runs f and returns the message of the E it throws. An exception of an unrelated type is not
// caught here and ends the test as a failure. When nothing is thrown, the failure is recorded and
// an empty text returned.
template <class E>
std::string MessageProprietes(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no exception";
  return {};
}

// GetValeur throws on a missing path, so each use also checks that the entry exists.
int32_t Entier(const TProprietes& p, std::string_view chemin) {
  TypeValeurProp v;
  p.GetValeur(chemin, v);
  return ValeurPropVersInteger(v);
}

TEST(Proprietes, NestedPathsCreateSubTrees) {
  TProprietes p;
  // One call creates "a" and "a.b" as sub-trees, then stores the leaf "c" in the second.
  p.Ajouter("a.b.c", IntegerVersValeurProp(7));
  EXPECT_TRUE(p.Existe("a.b"));
  EXPECT_TRUE(p.Existe("a.b.c"));
  EXPECT_FALSE(p.Existe("a.x"));
  EXPECT_FALSE(p.Existe("a.b.c.d"));  // c is not a sub-tree: no error
  EXPECT_EQ(Entier(p, "A.B.C"), 7);
  EXPECT_EQ(Entier(p, "a.b.c."), 7);  // a trailing separator is dropped
  // The count covers the entries of this level only: "a" is one, whatever lies below it.
  EXPECT_EQ(p.GetNombre(), 1);
  ASSERT_NE(p.GetSousProprietes("a.b"), nullptr);
  EXPECT_EQ(p.GetSousProprietes("a.b")->GetNombre(), 1);
  // A leaf and a missing path both give null; neither throws.
  EXPECT_EQ(p.GetSousProprietes("a.b.c"), nullptr);
  EXPECT_EQ(p.GetSousProprietes("z"), nullptr);
  EXPECT_TRUE(p.Existe("a.b"));  // GetSousProprietes leaves it in place
}

TEST(Proprietes, IntermediateEntryMustBeSubTree) {
  TProprietes p;
  p.Ajouter("a", IntegerVersValeurProp(1));
  // The two numbers are the kind found, 0 for an integer, and the kind needed, 6 for a sub-tree.
  EXPECT_EQ(MessageProprietes<EExceptionProprietePathInvalide>([&] { p.Ajouter("a.b", IntegerVersValeurProp(2)); }),
            "Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)");
  TypeValeurProp v;
  // The comparison is exact, and this text has an accent that the one from Ajouter lacks.
  EXPECT_EQ(MessageProprietes<EExceptionProprietePathInvalide>([&] { p.Chercher("a.b", v); }),
            "Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)");
  // Existe answers false on the same path that makes Chercher throw.
  EXPECT_FALSE(p.Existe("a.b"));
  EXPECT_EQ(Entier(p, "a"), 1);
}

TEST(Proprietes, MisplacedSeparators) {
  TProprietes p;
  EXPECT_EQ(MessageProprietes<EExceptionProprietePathInvalide>([&] { p.Ajouter(".a", IntegerVersValeurProp(1)); }),
            "Séparateur \".\" mal placé dans \".a\"");
  // The message quotes what is left of the path, not the whole: once "a." is consumed, ".b"
  // remains and starts with a separator.
  EXPECT_EQ(MessageProprietes<EExceptionProprietePathInvalide>([&] { p.Ajouter("a..b", IntegerVersValeurProp(1)); }),
            "Séparateur \".\" mal placé dans \".b\"");
  // The sub-tree created on the way stays, empty.
  EXPECT_TRUE(p.Existe("a"));
  EXPECT_EQ(p.GetSousProprietes("a")->GetNombre(), 0);
  p.Ajouter("x.", IntegerVersValeurProp(3));
  EXPECT_EQ(Entier(p, "x"), 3);
}

TEST(Proprietes, NamesIgnoreCaseAndRefuseDuplicates) {
  TProprietes p;
  p.Ajouter("NOM", ChaineVersValeurProp("un"));
  EXPECT_EQ(MessageProprietes<EStringListError>([&] { p.Ajouter("Nom", ChaineVersValeurProp("deux")); }),
            "La liste de chaînes n'autorise pas les doublons");
  TypeValeurProp v;
  ASSERT_TRUE(p.Chercher("nom", v));
  EXPECT_EQ(ValeurPropVersChaine(v), "un");
  // The entry is found under another case and its value replaced, so the count stays at 1.
  p.Remplacer("nom", ChaineVersValeurProp("trois"));
  ASSERT_TRUE(p.Chercher("Nom", v));
  EXPECT_EQ(ValeurPropVersChaine(v), "trois");
  EXPECT_EQ(p.GetNombre(), 1);
}

TEST(Proprietes, EntriesStaySortedByCollation) {
  TProprietes p;
  // Byte order would fail here: it puts "Été" after "zèbre", since the first byte of "É" is above
  // "z".
  for (const char* n : {"zèbre", "Été", "eau", "Alpha", "b", "a-b", "a1"}) p.Ajouter(n, IntegerVersValeurProp(0));
  std::string precedent, n;
  TypeValeurProp v;
  ASSERT_EQ(p.GetNombre(), 7);
  for (int i = 0; i < p.GetNombre(); ++i) {
    p.GetCouple(i, n, v);
    if (i > 0) {
      // Strictly less, so two neighbours that compare equal would fail as well.
      EXPECT_LT(ComparerTextes(precedent, n), 0) << precedent << " " << n;
    }
    precedent = n;
  }
}

// Names that come in order go after the last; the last is found again in
// another case, and a name before it still goes to its place.
TEST(Proprietes, NamesInOrderAndTheLastOne) {
  TProprietes p;
  for (const char* n : {"a", "b", "c"}) p.Ajouter(n, IntegerVersValeurProp(0));
  EXPECT_THROW(p.Ajouter("C", IntegerVersValeurProp(1)), EStringListError);
  p.Remplacer("C", IntegerVersValeurProp(2));
  TypeValeurProp v;
  ASSERT_TRUE(p.Chercher("c", v));
  EXPECT_EQ(ValeurPropVersInteger(v), 2);
  // "B1" belongs between "b" and "c", so it must not simply be appended like the names before it.
  p.Ajouter("B1", IntegerVersValeurProp(3));
  std::string noms, n;
  for (int i = 0; i < p.GetNombre(); ++i) {
    p.GetCouple(i, n, v);
    noms += n + " ";
  }
  // The last entry still reads "c": replacing through "C" changed the value but kept the first
  // spelling.
  EXPECT_EQ(noms, "a b B1 c ");
}

TEST(Proprietes, MissingPathsAndPositions) {
  TProprietes p;
  p.Ajouter("a", IntegerVersValeurProp(1));
  TypeValeurProp v;
  EXPECT_EQ(MessageProprietes<EExceptionProprieteInexistante>([&] { p.GetValeur("b.c", v); }), "Propriété non trouvée : b.c");
  std::string n;
  // With one entry, position 1 is just past the end. A negative position, below, raises another
  // exception class.
  EXPECT_EQ(MessageProprietes<EExceptionProprieteInexistante>([&] { p.GetCouple(1, n, v); }), "Index propriété hors limites (1)");
  EXPECT_THROW(p.GetCouple(-1, n, v), EStringListError);
}

TEST(Proprietes, CheckedConversions) {
  EXPECT_EQ(MessageProprietes<EExceptionProprieteTypeMismatch>([] { ValeurPropVersChaine(IntegerVersValeurProp(3)); }),
            "Type mismatch : 4 attendu 0 trouvé");
  // The kind must match exactly: 3 would fit a cardinal, but no conversion between number kinds is
  // made.
  EXPECT_THROW(ValeurPropVersCardinal(IntegerVersValeurProp(3)), EExceptionProprieteTypeMismatch);
  EXPECT_THROW(ValeurPropVersDateTime(ExtendedVersValeurProp(3)), EExceptionProprieteTypeMismatch);
  EXPECT_EQ(ValeurPropVersCardinal(CardinalVersValeurProp(0xFFFFFFFFu)), 0xFFFFFFFFu);
  // The value is minus 2 to the power 40, so a cut to 32 bits would show.
  EXPECT_EQ(ValeurPropVersInt64(Int64VersValeurProp(-(int64_t(1) << 40))), -(int64_t(1) << 40));
  EXPECT_EQ(ValeurPropVersExtended(ExtendedVersValeurProp(1.0L / 3)), 1.0L / 3);
  EXPECT_EQ(ValeurPropVersDateTime(DateTimeVersValeurProp(45000.25)), 45000.25);
  EXPECT_TRUE(ValeurPropVersBooleen(BooleenVersValeurProp(true)));
  EXPECT_EQ(BooleenVersValeurProp(true).Contenu[0], 1);
}

TEST(Proprietes, ValuesCompare) {
  struct Cas {
    TypeValeurProp a, b;
    bool egales;
  };
  uint8_t bloc[3] = {1, 2, 3};
  // The auto return type makes this return the record by value, not a reference into the value
  // just created.
  auto set = [&](size_t n) { return TProprietes::TValeurProp::CreateBloc(bloc, n)->Valeur(); };
  std::vector<Cas> cas;
  cas.push_back({IntegerVersValeurProp(1), IntegerVersValeurProp(1), true});
  // The same number under two kinds is not equal.
  cas.push_back({IntegerVersValeurProp(1), CardinalVersValeurProp(1), false});
  cas.push_back({Int64VersValeurProp(5), Int64VersValeurProp(6), false});
  // Extended values compare with a tolerance: near 1 a gap of 1E-18 is ignored and one of 1E-15 is
  // not. Near zero, 5E-17 still equals 0.
  cas.push_back({ExtendedVersValeurProp(1.0L), ExtendedVersValeurProp(1.0L + 1E-18L), true});
  cas.push_back({ExtendedVersValeurProp(1.0L), ExtendedVersValeurProp(1.0L + 1E-15L), false});
  cas.push_back({ExtendedVersValeurProp(0), ExtendedVersValeurProp(5E-17L), true});
  cas.push_back({ChaineVersValeurProp("abc"), ChaineVersValeurProp("abc"), true});
  cas.push_back({ChaineVersValeurProp("abc"), ChaineVersValeurProp("ABC"), false});  // byte equality
  cas.push_back({BooleenVersValeurProp(true), BooleenVersValeurProp(false), false});
  cas.push_back({set(3), set(3), true});
  // The bytes agree as far as they go; the length alone makes the difference.
  cas.push_back({set(3), set(2), false});
  cas.push_back({DateTimeVersValeurProp(2.5), DateTimeVersValeurProp(2.5), true});
  for (size_t i = 0; i < cas.size(); ++i) EXPECT_EQ(ValeursPropEgales(cas[i].a, cas[i].b), cas[i].egales) << i;

  TProprietes p;
  p.Placer("b1", TProprietes::TValeurProp::CreateBlob(bloc, 3), false);
  p.Placer("b2", TProprietes::TValeurProp::CreateBlob(bloc, 2), false);
  TypeValeurProp x, y;
  p.GetValeur("b1", x);
  p.GetValeur("b2", y);
  EXPECT_FALSE(ValeursPropEgales(x, y));
  EXPECT_TRUE(ValeursPropEgales(x, x));
  EXPECT_EQ(x.Blob.size(), 3u);  // owned copies are not released
  // Temporary sub-trees are released by the comparison (no leak under ASan).
  EXPECT_FALSE(ValeursPropEgales(ProprietesVersValeurProp(std::make_unique<TProprietes>()),
                                 ProprietesVersValeurProp(std::make_unique<TProprietes>())));
}

TEST(Proprietes, ReplaceFreesOldValueAndAddKeepsIt) {
  TProprietes p;
  auto sous = std::make_unique<TProprietes>();
  sous->Ajouter("x", IntegerVersValeurProp(1));
  p.Ajouter("s", ProprietesVersValeurProp(std::move(sous)));
  // The refused add must leave the old sub-tree whole, which the read of "s.x" then proves.
  EXPECT_THROW(p.Ajouter("s", IntegerVersValeurProp(2)), EStringListError);
  EXPECT_EQ(Entier(p, "s.x"), 1);
  p.Remplacer("s", IntegerVersValeurProp(2));  // the old sub-tree is freed (ASan)
  EXPECT_EQ(Entier(p, "s"), 2);
}

TEST(Proprietes, SubTreeRecordFromAnotherTreeIsCopied) {
  TProprietes source, cible;
  source.Ajouter("s.x", IntegerVersValeurProp(1));
  TypeValeurProp v;
  source.GetValeur("s", v);
  // The record comes from source, which keeps its sub-tree, so cible has to store a copy. With a
  // shared one, the 9 written next would show up under "t.x".
  cible.Ajouter("t", v);
  source.Remplacer("s.x", IntegerVersValeurProp(9));
  EXPECT_EQ(Entier(cible, "t.x"), 1);
  EXPECT_NE(cible.GetSousProprietes("t"), source.GetSousProprietes("s"));
}

TEST(Proprietes, DuplicateIsDeep) {
  TProprietes p;
  uint8_t octets[4] = {9, 8, 7, 6};
  p.Placer("g.blob", TProprietes::TValeurProp::CreateBlob(octets, 4), false);
  p.Ajouter("g.texte", ChaineVersValeurProp("é"));
  p.Ajouter("n", IntegerVersValeurProp(4));
  auto copie = p.Dupliquer();
  p.Vider();  // the copy shares nothing (ASan would see a use after free)
  TypeValeurProp v;
  copie->GetValeur("g.blob", v);
  EXPECT_EQ(v.Blob, std::string("\x09\x08\x07\x06", 4));
  copie->GetValeur("g.texte", v);
  EXPECT_EQ(ValeurPropVersChaine(v), "é");
  EXPECT_EQ(Entier(*copie, "n"), 4);
  // Two entries at the top level, "g" and "n"; the blob and the text count inside "g".
  EXPECT_EQ(copie->GetNombre(), 2);
}

TEST(Proprietes, EnumeratorYieldsLeavesDepthFirst) {
  TProprietes p;
  p.Ajouter("a", IntegerVersValeurProp(1));
  p.Ajouter("b.c", IntegerVersValeurProp(2));
  // An empty sub-tree has no leaf, so neither "b.d" nor "vide" shows up in the enumeration.
  p.Ajouter("b.d", ProprietesVersValeurProp(std::make_unique<TProprietes>()));
  p.Ajouter("b.f.g", IntegerVersValeurProp(4));
  p.Ajouter("e", IntegerVersValeurProp(3));
  p.Ajouter("vide", ProprietesVersValeurProp(std::make_unique<TProprietes>()));
  auto en = p.CreerEnumerateur();
  std::vector<std::pair<std::string, int>> vus;
  // Suivant comes before the first Courant: it moves to the next leaf and answers false when none
  // is left.
  while (en->Suivant()) {
    TProprietes::TypeCoupleEnumere c;
    en->Courant(c);
    vus.emplace_back(c.Nom, ValeurPropVersInteger(c.Valeur));
  }
  // Names are full paths, in sorted order and not in order of insertion: "e" was added last among
  // the leaves' names after "b.f.g" and follows the whole of "b".
  EXPECT_EQ(vus, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b.c", 2}, {"b.f.g", 4}, {"e", 3}}));
  TProprietes vide;
  EXPECT_FALSE(vide.CreerEnumerateur()->Suivant());
}

TEST(Proprietes, ExtractSubTree) {
  TProprietes p;
  p.Ajouter("b.c", IntegerVersValeurProp(2));
  p.Ajouter("n", IntegerVersValeurProp(1));
  // The sub-tree leaves the tree with its contents: "c" is still readable through b while "b" is
  // gone from p.
  auto b = p.ExtraireSousProprietes("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Entier(*b, "c"), 2);
  EXPECT_FALSE(p.Existe("b"));
  EXPECT_EQ(p.ExtraireSousProprietes("absent"), nullptr);
  // A leaf is not a sub-tree: refused, and kept.
  EXPECT_EQ(p.ExtraireSousProprietes("n"), nullptr);
  EXPECT_EQ(Entier(p, "n"), 1);
  // A leaf at the end of the path gives null, but a leaf in the middle of it throws.
  EXPECT_THROW(p.ExtraireSousProprietes("n.x"), EExceptionProprietePathInvalide);
}

TEST(Proprietes, Exchanges) {
  TProprietes p;
  int32_t i = 5;
  uint32_t c = 6;
  int64_t l = -7;
  Extended x = 1.5L;
  TDateTime d = 40000.5;
  std::string s = "texte";
  bool b = true;
  uint8_t e = 200;
  uint8_t bloc[4] = {1, 2, 3, 4};
  // The last argument sets the direction: 1 writes the variable into the tree, 0 reads the tree
  // into the variable.
  p.EchangerInteger("g.i", i, 1);
  p.EchangerCardinal("g.c", c, 1);
  p.EchangerInt64("g.l", l, 1);
  p.EchangerExtended("g.x", x, 1);
  p.EchangerDateTime("g.d", d, 1);
  p.EchangerChaine("g.s", s, 1);
  p.EchangerBooleen("g.b", b, 1);
  p.EchangerEnumere("g.e", e, 1);
  p.EchangerBloc("g.bloc", bloc, 1, sizeof bloc);
  // Writing adds and does not replace, so a second write to the same path is refused as a
  // duplicate.
  EXPECT_THROW(p.EchangerInteger("g.i", i, 1), EStringListError);

  // 42 is there to be left alone: neither the read of a missing path nor mode 2 may change it.
  int32_t i2 = 0, absent = 42;
  uint32_t c2 = 0;
  int64_t l2 = 0;
  Extended x2 = 0;
  TDateTime d2 = 0;
  std::string s2;
  bool b2 = false;
  uint8_t e2 = 0, bloc2[4] = {};
  p.EchangerInteger("g.i", i2, 0);
  p.EchangerCardinal("g.c", c2, 0);
  p.EchangerInt64("g.l", l2, 0);
  p.EchangerExtended("g.x", x2, 0);
  p.EchangerDateTime("g.d", d2, 0);
  p.EchangerChaine("g.s", s2, 0);
  p.EchangerBooleen("g.b", b2, 0);
  p.EchangerEnumere("g.e", e2, 0);
  p.EchangerBloc("g.bloc", bloc2, 0, sizeof bloc2);
  p.EchangerInteger("g.absent", absent, 0);
  p.EchangerInteger("g.i", absent, 2);  // other modes do nothing
  EXPECT_EQ(i2, 5);
  EXPECT_EQ(c2, 6u);
  EXPECT_EQ(l2, -7);
  EXPECT_EQ(x2, 1.5L);
  EXPECT_EQ(d2, 40000.5);
  EXPECT_EQ(s2, "texte");
  EXPECT_TRUE(b2);
  EXPECT_EQ(e2, 200);
  EXPECT_EQ(std::memcmp(bloc, bloc2, 4), 0);
  EXPECT_EQ(absent, 42);
  TypeValeurProp v;
  p.GetValeur("g.e", v);
  // An enumerated value has no kind of its own; its byte is stored as an integer.
  EXPECT_EQ(v.Genre, tvInteger);
  // A missing path is passed over in silence, but an entry of the wrong kind throws.
  EXPECT_THROW(p.EchangerChaine("g.i", s2, 0), EExceptionProprieteTypeMismatch);
  // Reading a block never copies beyond the 32-byte area.
  uint8_t grand[40];
  // The fill marks the bytes that the read leaves alone. Of the 40 asked for, the first 4 are the
  // block, byte 4 is a zero from the rest of the area, and byte 32 still holds 0xAA.
  std::memset(grand, 0xAA, sizeof grand);
  EXPECT_TRUE(p.LireBloc("g.bloc", grand, sizeof grand));
  EXPECT_EQ(grand[3], 4);
  EXPECT_EQ(grand[4], 0);
  EXPECT_EQ(grand[32], 0xAA);
  EXPECT_FALSE(p.LireBloc("g.rien", grand, 4));
}

}  // namespace
}  // namespace tq
