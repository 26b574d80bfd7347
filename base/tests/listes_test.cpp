/*
 * Checks two families of containers indexed from 0: lists, which keep the order of insertion and
 * accept duplicates, and sets, which stay sorted and hold a value once. Both accept negative
 * indexes counted from the end and raise ERangeError outside the range. Copies and iterators must
 * keep the content they were taken from, so several tests change one holder and read the others
 * back through ContenuListes and Parcourir. Other tests pass a container to itself, where the
 * source could move or be overwritten during the operation.
 */
#include "base/containers/listes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tq {
namespace {

template <class L>
std::vector<typename L::TypeElement> ContenuListes(const L& l) {
  return {l.Elements().begin(), l.Elements().end()};
}

// Uses the iterator up: it starts wherever the iterator stands and leaves it at the end, so a
// second call on the same one returns nothing.
template <class T>
std::vector<T> Parcourir(TIterateurFwd<T>& it) {
  std::vector<T> r;
  while (it.EncoreDesElements()) r.push_back(it.ElementSuivant());
  return r;
}

ListeCardinal Liste(std::initializer_list<uint32_t> v) {
  ListeCardinal l;
  l.AjouterValeurs(v);
  return l;
}

TEST(TemplateListe, IndexesFromTheEndAndRangeErrors) {
  ListeCardinal l = Liste({7, 8, 9});
  // An absent value gives minus the count minus one, here -3 - 1 = -4. That is just below -3, the
  // lowest valid index, so the result can't be mistaken for an element counted from the end.
  EXPECT_EQ(l.IndexDe(4), -4);
  EXPECT_EQ(l.IndexDe(9), 2);
  // The second argument is the index where the search starts; 7 sits at 0 and is missed from 1 on.
  EXPECT_EQ(l.IndexDe(7, 1), -4);
  EXPECT_FALSE(l.Contient(4));
  EXPECT_EQ(l.GetElement(-1), 9u);
  EXPECT_EQ(l.GetElement(-3), 7u);
  // With three elements the valid indexes run from -3 to 2, so 3 and -4 are the first bad ones on
  // each side.
  for (int32_t bad : {3, -4, 100}) {
    try {
      l.GetElement(bad);
      ADD_FAILURE() << bad;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  EXPECT_THROW(ListeCardinal().GetElement(0), ERangeError);
}

TEST(TemplateListe, GrowsFromTwentyByHalfPlusOne) {
  ListeInteger l;
  EXPECT_EQ(l.Capacite(), 0);
  l.Ajouter(1);
  EXPECT_EQ(l.Capacite(), 20);
  // The 21st element finds the 20 places full, and the capacity becomes 20 + 20 / 2 + 1 = 31.
  for (int i = 2; i <= 21; ++i) l.Ajouter(i);
  EXPECT_EQ(l.Capacite(), 31);
  EXPECT_EQ(l.Nombre(), 21);
  // Vider keeps the storage for reuse; Liberer is the one that gives it back.
  l.Vider();
  EXPECT_EQ(l.Nombre(), 0);
  EXPECT_EQ(l.Capacite(), 31);
  l.Liberer();
  EXPECT_EQ(l.Capacite(), 0);
}

TEST(TemplateListe, CopiesAndIteratorsKeepTheirContent) {
  ListeCardinal a = Liste({1, 2, 3});
  auto avant = a.Iterateur();
  ListeCardinal b = a;
  b.Ajouter(4);
  b.Inserer(0, 0);
  EXPECT_EQ(ContenuListes(a), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(ContenuListes(b), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  // The iterator was taken before these changes, so it still walks 1, 2, 3 while the list now
  // reads 1, 3, 9.
  a.Extraire(1);
  a.Ajouter(9);
  EXPECT_EQ(ContenuListes(a), (std::vector<uint32_t>{1, 3, 9}));
  EXPECT_EQ(Parcourir(*avant), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_THROW(avant->ElementSuivant(), ERangeError);
  // A copy that is emptied, then written, leaves the original alone.
  ListeCardinal c = b;
  c.Vider();
  c.Ajouter(42);
  EXPECT_EQ(ContenuListes(b), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ContenuListes(c), (std::vector<uint32_t>{42}));
}

TEST(TemplateListe, TextsAreSharedThenCopied) {
  ListeString a;
  // A string of 100 characters is too long for the usual in-object buffer of std::string, so its
  // text lives on the heap. Copying elements as raw bytes would then leave two lists owning the
  // same text.
  a.AjouterValeurs({"un", "deux", std::string(100, 'x')});
  ListeString b = a;
  b.Extraire(0);
  b.Supprimer("deux");
  b.Ajouter("trois");
  EXPECT_EQ(ContenuListes(a), (std::vector<std::string>{"un", "deux", std::string(100, 'x')}));
  EXPECT_EQ(ContenuListes(b), (std::vector<std::string>{std::string(100, 'x'), "trois"}));
  std::vector<std::string> t;
  b.GetTableau(t);
  EXPECT_EQ(t, ContenuListes(b));
}

TEST(TemplateListe, InsertExtractAndMoveAreChecked) {
  struct Cas {
    const char* quoi;
    void (*operation)(ListeCardinal&);
    std::vector<uint32_t> attendu;  // empty: ERangeError, list unchanged
  };
  // Inserer takes the count itself as the append position, which Extraire refuses. A negative
  // index names the element to insert before, so -1 puts 9 ahead of the 3. For Deplacer the second
  // argument is the final index once the element has been taken out: moving 0 to 2 turns 1, 2, 3
  // into 2, 3, 1. Unlike the others, it refuses negative indexes.
  const Cas cas[] = {
      {"insert at 0", [](ListeCardinal& l) { l.Inserer(0, 9); }, {9, 1, 2, 3}},
      {"insert at count", [](ListeCardinal& l) { l.Inserer(3, 9); }, {1, 2, 3, 9}},
      {"insert before last", [](ListeCardinal& l) { l.Inserer(-1, 9); }, {1, 2, 9, 3}},
      {"insert past count", [](ListeCardinal& l) { l.Inserer(4, 9); }, {}},
      {"insert before start", [](ListeCardinal& l) { l.Inserer(-4, 9); }, {}},
      {"extract last", [](ListeCardinal& l) { EXPECT_EQ(l.Extraire(-1), 3u); }, {1, 2}},
      {"extract count", [](ListeCardinal& l) { l.Extraire(3); }, {}},
      {"move forward", [](ListeCardinal& l) { l.Deplacer(0, 2); }, {2, 3, 1}},
      {"move back", [](ListeCardinal& l) { l.Deplacer(2, 0); }, {3, 1, 2}},
      {"move out", [](ListeCardinal& l) { l.Deplacer(0, 3); }, {}},
      {"move negative", [](ListeCardinal& l) { l.Deplacer(-1, 0); }, {}},
      {"remove present", [](ListeCardinal& l) { EXPECT_EQ(l.Supprimer(2), 1); }, {1, 3}},
      {"remove absent", [](ListeCardinal& l) { EXPECT_LT(l.Supprimer(5), 0); }, {1, 2, 3}},
  };
  for (const Cas& c : cas) {
    ListeCardinal l = Liste({1, 2, 3});
    // An empty expectation means an error, so a row whose operation legitimately empties the list
    // can't be written in this table.
    if (c.attendu.empty()) {
      EXPECT_THROW(c.operation(l), ERangeError) << c.quoi;
      EXPECT_EQ(ContenuListes(l), (std::vector<uint32_t>{1, 2, 3})) << c.quoi;
    } else {
      c.operation(l);
      EXPECT_EQ(ContenuListes(l), c.attendu) << c.quoi;
    }
  }
}

TEST(TemplateListe, AppendsItsOwnContent) {
  ListeCardinal l = Liste({1, 2});
  l.AjouterListe(l);
  EXPECT_EQ(ContenuListes(l), (std::vector<uint32_t>{1, 2, 1, 2}));
  // Each pass doubles the list, from 4 elements to 4 * 1024 = 4096, so the storage has to grow
  // several times with the list as its own source.
  for (int i = 0; i < 10; ++i) l.AjouterValeurs(l.Elements());  // storage moves while reading
  EXPECT_EQ(l.Nombre(), 4 << 10);
  EXPECT_EQ(l.GetElement(-1), 2u);
  ListeObject o;
  TObject x, y;
  o.AffecterValeurs({&x, &y, &x});
  // Source and destination overlap here: the last two of x, y, x must move to the front intact.
  o.AffecterValeurs(o.Elements().subspan(1));
  EXPECT_EQ(ContenuListes(o), (std::vector<TObject*>{&y, &x}));
}

// ------------------------------------------------------------------ sets

TEST(TemplateEnsemble, SortedInsertionInTheElementOrder) {
  EnsembleCardinal c;
  std::vector<bool> ajoutes;
  for (uint32_t v : {5u, 3u, 9u, 3u, 0x80000000u, 1u}) ajoutes.push_back(c.Ajouter(v));
  EXPECT_EQ(ajoutes, (std::vector<bool>{true, true, true, false, true, true}));
  EXPECT_EQ(ContenuListes(c), (std::vector<uint32_t>{1, 3, 5, 9, 0x80000000u}));
  EnsembleInteger e;
  // INT32_MIN must sort first. A comparison made by subtracting would overflow on it.
  e.AjouterValeurs({1, INT32_MIN, -1, 1});
  EXPECT_EQ(ContenuListes(e), (std::vector<int32_t>{INT32_MIN, -1, 1}));
  EXPECT_EQ(e.GetElement(-1), 1);
  EXPECT_EQ(e.IndexDe(-1), 1);
  EXPECT_EQ(e.IndexDe(7), -4);
  int32_t position;
  // For an absent value the position is the insertion index: 0 belongs between -1 at index 1 and 1
  // at index 2, which gives 2.
  EXPECT_FALSE(e.Chercher(0, position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(e.Chercher(INT32_MIN, position, 1));  // searched from position 1 only
  EXPECT_THROW(e.GetElement(3), ERangeError);
  EXPECT_THROW(e.Extraire(-4), ERangeError);
  EXPECT_EQ(e.Extraire(0), INT32_MIN);
  EXPECT_TRUE(e.Supprimer(1));
  EXPECT_FALSE(e.Supprimer(1));
  EXPECT_EQ(ContenuListes(e), (std::vector<int32_t>{-1}));
}

TEST(TemplateEnsemble, AssignSortedCountsEqualNeighboursOnceAndRefusesDisorder) {
  EnsembleCardinal e;
  e.AssignSorted({1, 2, 2, 5});
  EXPECT_EQ(ContenuListes(e), (std::vector<uint32_t>{1, 2, 5}));
  try {
    // The disorder shows only at the third value, yet the previous content 1, 2, 5 must still be
    // there after the exception.
    e.AssignSorted({1, 3, 2});
    ADD_FAILURE();
  } catch (const ERangeError& erreur) {
    EXPECT_STREQ(erreur.what(), "Liste non triée en argument de TEMPLATE_ENSEMBLE.AssignSorted");
  }
  EXPECT_EQ(ContenuListes(e), (std::vector<uint32_t>{1, 2, 5}));
  e.AssignSorted(std::vector<uint32_t>{});
  EXPECT_EQ(e.Nombre(), 0);
}

TEST(TemplateEnsemble, InclusionUnionAndIntersection) {
  EnsembleCardinal vide, a, b;
  a.AjouterValeurs({1, 4, 6});
  b.AjouterValeurs({1, 2, 4, 6, 8});
  EXPECT_TRUE(vide.EstInclusDans(vide));
  EXPECT_TRUE(vide.EstInclusDans(a));
  EXPECT_TRUE(a.EstInclusDans(b));
  EXPECT_FALSE(b.EstInclusDans(a));
  EnsembleCardinal u = a;
  // Union returns how many elements it added: 2 and 8 are new to the set, and a union with itself
  // adds none.
  EXPECT_EQ(u.Union(b), 2);
  EXPECT_EQ(ContenuListes(u), ContenuListes(b));
  EXPECT_EQ(ContenuListes(a), (std::vector<uint32_t>{1, 4, 6}));
  EXPECT_EQ(u.Union(u), 0);
  EnsembleCardinal i = b;
  i.Intersection(a);
  EXPECT_EQ(ContenuListes(i), ContenuListes(a));
  i.Intersection(vide);
  EXPECT_EQ(i.Nombre(), 0);
}

TEST(TemplateEnsemble, MergesMatchAReferenceOnRandomSets) {
  std::mt19937 alea(7);
  for (int essai = 0; essai < 50; ++essai) {
    std::set<int32_t> ra, rb;
    EnsembleInteger a, b;
    // Up to 59 draws from the 80 values -40 to 39 make duplicates and overlaps frequent, and small
    // or empty sets possible. The fixed seed keeps a failure repeatable.
    const int na = alea() % 60, nb = alea() % 60;
    for (int k = 0; k < na; ++k) {
      const int32_t v = static_cast<int32_t>(alea() % 80) - 40;
      EXPECT_EQ(a.Ajouter(v), ra.insert(v).second);
    }
    for (int k = 0; k < nb; ++k) {
      const int32_t v = static_cast<int32_t>(alea() % 80) - 40;
      rb.insert(v);
      b.Ajouter(v);
    }
    std::vector<int32_t> u, n;
    std::set_union(ra.begin(), ra.end(), rb.begin(), rb.end(), std::back_inserter(u));
    std::set_intersection(ra.begin(), ra.end(), rb.begin(), rb.end(), std::back_inserter(n));
    EnsembleInteger r;
    EnsembleInteger::UnionDans(a, b, r);
    EXPECT_EQ(ContenuListes(r), u);
    // The target still holds the union, so the intersection must replace that content, not add to
    // it.
    EnsembleInteger::IntersectionDans(a, b, r);
    EXPECT_EQ(ContenuListes(r), n);
    EnsembleInteger a2 = a;
    EnsembleInteger::UnionDans(a2, b, a2);  // into one of its sources
    EXPECT_EQ(ContenuListes(a2), u);
    // Writing the union into the copy must leave the set it was copied from untouched.
    EXPECT_EQ(ContenuListes(a), std::vector<int32_t>(ra.begin(), ra.end()));
    EXPECT_EQ(a.EstInclusDans(b), std::includes(rb.begin(), rb.end(), ra.begin(), ra.end()));
  }
}

TEST(TemplateEnsemble, CopiesAndIteratorsKeepTheirContent) {
  EnsembleCardinal a;
  a.AjouterValeurs({3, 1, 2});
  auto it = a.Iterateur();
  EnsembleCardinal b;
  b.Affecter(a);
  b.Ajouter(0);
  // The set, its copy and the iterator part ways here: only the set loses 2, and only the copy has
  // gained 0.
  a.Supprimer(2);
  EXPECT_EQ(ContenuListes(a), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(ContenuListes(b), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Parcourir(*it), (std::vector<uint32_t>{1, 2, 3}));
  std::vector<uint32_t> t;
  b.GetTableau(t);
  EXPECT_EQ(t, ContenuListes(b));
}

TEST(TypesUtiles, ConstantCardinalArrays) {
  EXPECT_EQ(TableauCardinaux({4, 0, 4}), (std::vector<uint32_t>{4, 0, 4}));
  EXPECT_TRUE(TableauCardinaux({}).empty());
}

}  // namespace
}  // namespace tq
