/*
 * Checks the typed arrays: growth, keeping sorted, duplicates, searching, sorting, ownership,
 * serialised form, meta-information and trace. Several tests are tables of cases run in a loop;
 * the sort and the batch operations are instead compared with plain models kept here, and the
 * streams with what a separate Python decoder reads. Ownership is followed through gDetruits,
 * which counts destroyed TCle objects and is set to 0 before each test. Written streams go through
 * a Banc, whose bytes can be altered and read back.
 */
#include "base/containers/arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/tests/banc_formatter.h"
#include "base/tests/reference_python.h"
#include "base/valeurs/comparable.h"

namespace tq {
namespace {

// Adds the values one by one, so they stay in the order given: the array is not kept sorted and
// its capacity grows in steps of increment.
Possede<TArrayOfCardinal> Cardinaux(std::vector<uint32_t> valeurs, int32_t increment = 100) {
  Possede<TArrayOfCardinal> a(TArrayOfCardinal::CreateAvecTaille(0, increment));
  for (uint32_t v : valeurs) a->Ajouter(v);
  return a;
}

std::vector<uint32_t> Contenu(const TArrayOfCardinal& a) {
  std::vector<uint32_t> v;
  a.GetTableau(v);
  return v;
}

int gDetruits = 0;

// An object ordered by its key; id tells equal keys apart.
class TCle : public TCustomComparable {
 public:
  TQ_CLASSE(TCle, TCustomComparable)
  TCle(int cle, int id) : TCustomComparable(nullptr, false), cle(cle), id(id) {}
  ~TCle() override { ++gDetruits; }
  int Comparer(TObject* autre, TypeModeComparaison mode) override {
    // autre is cast without a check, so a TCle may only be compared with another TCle.
    // AppliquerMode turns the ascending result into the one the mode asks for; mode 1 gives
    // descending order.
    const int c = cle < static_cast<TCle*>(autre)->cle ? -1 : cle > static_cast<TCle*>(autre)->cle ? 1 : 0;
    return AppliquerMode(c, mode);
  }
  int cle, id;
};

// The array read back from the start of the bench's stream.
template <class A = TCustomArray>
Possede<A> RelireTableau(Banc& banc) {
  banc.Rembobiner();
  return Possede<A>(dynamic_cast<A*>(banc.f->LireObjetNatif(TFSComplet::Format())));
}

class Arrays : public ::testing::Test {
 protected:
  void SetUp() override { gDetruits = 0; }
};

// ---------------------------------------------------------- growth and sizes

TEST_F(Arrays, VisibleCapacityFollowsTheGrowthStep) {
  struct Cas {
    int32_t increment;
    int ajouts;
    int32_t taille;
  };
  // An addition beyond the capacity adds one whole step: 11 values with step 10 give 20. With a
  // step of 0 or below the capacity follows the count, so 2 values with step -5 give 2.
  for (const Cas& c : {Cas{10, 1, 10}, Cas{10, 10, 10}, Cas{10, 11, 20}, Cas{0, 3, 3}, Cas{-5, 2, 2}}) {
    Possede<TArrayOfCardinal> a(TArrayOfCardinal::CreateAvecTaille(0, c.increment));
    for (int i = 0; i < c.ajouts; ++i) a->Ajouter(i);
    EXPECT_EQ(a->GetTaille(), c.taille) << c.increment << " " << c.ajouts;
    EXPECT_EQ(a->GetNombreElements(), c.ajouts);
  }
  Possede<TArrayOfCardinal> a = Cardinaux({1, 2, 3});
  EXPECT_EQ(a->GetTaille(), 100);
  a->AjusterTaille();
  EXPECT_EQ(a->GetTaille(), 3);
  // A capacity below the number of elements is not taken: with 3 elements held, asking for 2
  // leaves 3 and nothing is cut off.
  a->SetTaille(2);
  EXPECT_EQ(a->GetTaille(), 3);
  EXPECT_EQ(Contenu(*a), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(Arrays, OutOfRangeIsNeverAnError) {
  Possede<TArrayOfString> a(TArrayOfString::CreateAvecTaille(0, 100));
  a->Ajouter("a");
  // Index 1 is already out of range with one element. Reading gives the empty value; writing,
  // inserting, deleting and moving leave the array as it is.
  EXPECT_EQ(a->GetElements(1), "");
  EXPECT_EQ(a->GetElements(-1), "");
  EXPECT_TRUE(a->EstElementVide(5));
  a->SetElements(3, "x");
  a->Inserer("x", 2);
  a->SupprimerElement(-1);
  a->Deplacer(0, 4);
  EXPECT_EQ(a->GetNombreElements(), 1);
  EXPECT_EQ(a->GetElements(0), "a");
}

// ------------------------------------------------- kept sorted, duplicates

TEST_F(Arrays, KeptSortedInsertion) {
  // position is what Ajouter returns. A value equal to others goes before them (3 into 1 3 3 5
  // lands at 1); where duplicates are banned nothing is added and the position of the value
  // already there comes back.
  struct Cas {
    std::vector<uint32_t> avant;
    bool doublons;
    int32_t mode;
    uint32_t valeur;
    int32_t position;
    std::vector<uint32_t> apres;
  };
  const Cas cas[] = {
      {{}, true, 0, 5, 0, {5}},
      {{5, 1, 3}, true, 0, 4, 2, {1, 3, 4, 5}},
      {{1, 3, 5}, true, 0, 9, 3, {1, 3, 5, 9}},
      {{1, 3, 5}, true, 0, 0, 0, {0, 1, 3, 5}},
      {{1, 3, 5}, false, 0, 3, 1, {1, 3, 5}},
      {{1, 3, 5}, false, 0, 5, 2, {1, 3, 5}},
      {{1, 3, 3, 5}, true, 0, 3, 1, {1, 3, 3, 3, 5}},
      {{1, 3, 5}, true, 1, 4, 1, {5, 4, 3, 1}},
      {{1, 3, 5}, false, 1, 1, 2, {5, 3, 1}},
  };
  for (const Cas& c : cas) {
    Possede<TArrayOfNumero> a(TArrayOfNumero::CreateAvecOptions(c.doublons, true));
    // Set while the array is empty; mode 1 sorts from high to low, so 4 goes between 5 and 3, at
    // position 1.
    a->SetModeComparaison(c.mode);
    for (uint32_t v : c.avant) a->Ajouter(v);
    EXPECT_EQ(a->Ajouter(c.valeur), c.position) << c.valeur;
    EXPECT_EQ(Contenu(*a), c.apres) << c.valeur;
    EXPECT_TRUE(a->Trie());
  }
}

TEST_F(Arrays, PositionalChangesAreIgnoredWhileKeptSorted) {
  Possede<TArrayOfNumero> a(TArrayOfNumero::CreateAvecOptions(true, true));
  for (uint32_t v : {3, 1, 2}) a->Ajouter(v);
  a->Inserer(9, 0);
  a->SetElements(0, 9);
  a->Deplacer(0, 2);
  EXPECT_EQ(Contenu(*a), (std::vector<uint32_t>{1, 2, 3}));
  a->Echanger(0, 2);  // the sort's own primitive
  EXPECT_EQ(Contenu(*a), (std::vector<uint32_t>{3, 2, 1}));
}

TEST_F(Arrays, DuplicatesCanBeBannedOnlyWhenNoneIsHeld) {
  Possede<TArrayOfCardinal> a = Cardinaux({4, 2, 4});
  // The ban fails because 4 is held twice, but the array becomes kept sorted all the same. Once
  // both are gone (-1 removes every occurrence, 0 none) the ban is accepted.
  a->SetDoublonsAutorises(false);
  EXPECT_TRUE(a->DoublonsAutorises());
  EXPECT_TRUE(a->ToujoursTrie());
  EXPECT_EQ(Contenu(*a), (std::vector<uint32_t>{2, 4, 4}));
  EXPECT_EQ(a->SupprimerOccurrences(4, 0), 0);
  EXPECT_EQ(a->SupprimerOccurrences(4, -1), 2);
  a->SetDoublonsAutorises(false);
  EXPECT_FALSE(a->DoublonsAutorises());
  // Banning duplicates relies on the order, so giving up the order allows them again.
  a->SetToujoursTrie(false);
  EXPECT_TRUE(a->DoublonsAutorises());
}

TEST_F(Arrays, SearchesBothWaysByBisectionAndLinearly) {
  // A missed search also gives a position. By bisection it is the place where the value would go
  // when searching forward, and the one before it when searching backward: 4 gives 4 and 3.
  // Linearly it is just past the end searched towards: 5 or -1. A start outside the array finds
  // nothing.
  struct Cas {
    uint32_t valeur;
    int32_t debut;
    bool versLaFin;
    bool trouve;
    int32_t position;  // by bisection
    int32_t positionLineaire;
  };
  // 1 3 3 3 7
  const Cas cas[] = {
      {3, 0, true, true, 1, 1},    {3, 2, true, true, 2, 2},    {3, 4, false, true, 3, 3},
      {3, 2, false, true, 2, 2},   {4, 0, true, false, 4, 5},   {4, 4, false, false, 3, -1},
      {0, 0, true, false, 0, 5},   {0, 4, false, false, -1, -1}, {9, 0, true, false, 5, 5},
      {9, 4, false, false, 4, -1}, {3, 5, true, false, 5, 5},   {3, -1, false, false, -1, -1},
  };
  Possede<TArrayOfCardinal> a = Cardinaux({7, 3, 1, 3, 3});
  a->Trier();
  ASSERT_EQ(Contenu(*a), (std::vector<uint32_t>{1, 3, 3, 3, 7}));
  for (bool bisection : {true, false}) {
    // InvaliderTri leaves the elements where they are and only takes away the sorted mark, so the
    // same data is now searched linearly.
    if (!bisection) a->InvaliderTri();
    for (const Cas& c : cas) {
      int32_t position = -99;
      EXPECT_EQ(a->Chercher(c.valeur, position, c.debut, c.versLaFin), c.trouve)
          << c.valeur << " " << c.debut << " " << bisection;
      EXPECT_EQ(position, bisection ? c.position : c.positionLineaire) << c.valeur << " " << c.debut;
    }
  }
  // Another mode than the array's searches linearly.
  a->Trier();
  int32_t position = 0;
  // Mode 1 differs from the array's mode 0, so the order cannot be used and the miss gives 5,
  // where bisection would give 4.
  EXPECT_FALSE(a->ChercherSelon(4, 1, nullptr, 0, position, true));
  EXPECT_EQ(position, 5);
  Possede<TArrayOfCardinal> vide = Cardinaux({});
  EXPECT_FALSE(vide->Contient(0));
  EXPECT_FALSE(vide->EstInclusDans(*a));
  EXPECT_TRUE(Cardinaux({7, 1})->EstInclusDans(*a));
  EXPECT_FALSE(Cardinaux({7, 2})->EstInclusDans(*a));
}

// ---------------------------------------------------------------- sorting

// The sort as written, recursion and all, over (key, id) pairs.
void TriLitteral(std::vector<std::pair<int, int>>& v, int premier, int dernier, bool& egalite) {
  if (premier >= dernier) return;
  // The middle element becomes the pivot and waits at premier. In the loop, premier + 1 to gauche
  // hold smaller keys and gauche + 1 to i - 1 the others; the last swap puts the pivot between
  // them, so each call shrinks the range by at least one.
  std::swap(v[premier], v[(premier + dernier) / 2]);
  int gauche = premier;
  for (int i = premier + 1; i <= dernier; ++i) {
    if (v[i].first < v[premier].first) std::swap(v[++gauche], v[i]);
    else if (v[i].first == v[premier].first) egalite = true;
  }
  std::swap(v[premier], v[gauche]);
  // Keys 2 1 2: the pivot 1 moves to the front, nothing is smaller, and the right part 2 2 then
  // meets an equal key and sets egalite.
  TriLitteral(v, premier, gauche - 1, egalite);
  TriLitteral(v, gauche + 1, dernier, egalite);
}

TEST_F(Arrays, SortKeepsTheOrderOfEqualObjectsOfThePartition) {
  // The fixed seed makes every run use the same keys. The sort is not stable, so comparing ids as
  // well as keys shows that the array ends in the very same order as TriLitteral; the cases go
  // from one key for all to mostly different keys.
  std::mt19937 alea(7);
  for (int distinctes : {1, 2, 3, 50, 100000}) {
    const int n = 3000;
    std::vector<std::pair<int, int>> attendu;
    Possede<TArrayOfObject> a(TArrayOfObject::CreateAvecTaille(0, 100));
    a->SetLibererElements(true);
    for (int i = 0; i < n; ++i) {
      const int cle = static_cast<int>(alea() % distinctes);
      attendu.emplace_back(cle, i);
      a->Ajouter(new TCle(cle, i));
    }
    bool egalite = false;
    TriLitteral(attendu, 0, n - 1, egalite);
    a->SetDoublonsAutorises(true);
    a->Trier();
    for (int i = 0; i < n; ++i) {
      auto* c = static_cast<TCle*>(a->GetElements(i));
      ASSERT_EQ(std::make_pair(c->cle, c->id), attendu[i]) << distinctes << " at " << i;
    }
  }
  EXPECT_EQ(gDetruits, 5 * 3000);
}

TEST_F(Arrays, SortOfAMillionEqualKeysCompletes) {
  Possede<TArrayOfCardinal> a(TArrayOfCardinal::CreateAvecTaille(0, 1000000));
  // With equal keys the pivot stays at the left end each time: TriLitteral would nest about a
  // million calls and make some 5E11 comparisons, so the array's sort must take another way to the
  // same result.
  for (int i = 0; i < 1000000; ++i) a->Ajouter(42);
  a->Trier();
  EXPECT_TRUE(a->Trie());
  EXPECT_EQ(a->GetNombreElements(), 1000000);
  EXPECT_EQ(a->GetElements(999999), 42u);
}

TEST_F(Arrays, SortingFindsDuplicates) {
  // Read as unsorted with duplicates banned: only a stream can say so.
  Banc banc;
  banc.f->EcrireObjetNatif(Cardinaux({2, 1, 2}).get(), TFSComplet::Format());
  std::string octets = banc.Octets();
  // The count of elements starts at 45 and the tracable flag lies just before it, at 44, so 43 is
  // the flag for duplicates.
  octets[43] = 0;  // DoublonsAutorises
  banc.Remplacer(octets);
  Possede<TArrayOfCardinal> a = RelireTableau<TArrayOfCardinal>(banc);
  ASSERT_FALSE(a->DoublonsAutorises());
  ASSERT_FALSE(a->Trie());
  // The sort meets the two 2s and lifts the ban rather than drop one of them.
  a->Trier();
  EXPECT_TRUE(a->DoublonsAutorises());
  EXPECT_EQ(Contenu(*a), (std::vector<uint32_t>{1, 2, 2}));

  Possede<TArrayOfString> t(TArrayOfString::CreateAvecTaille(0, 10));
  for (const char* s : {"b", "A", "a", "c"}) t->Ajouter(s);
  t->SetToujoursTrie(true);
  // A and a compare as equal in mode 0, hence the duplicates; which of them comes first is left
  // open, so only b and c are checked.
  EXPECT_TRUE(t->ContientDoublons(0, nullptr));
  EXPECT_EQ(t->GetElements(2), "b");
  EXPECT_EQ(t->GetElements(3), "c");
  t->SetModeComparaison(1);
  EXPECT_EQ(t->GetElements(0), "c");
  EXPECT_EQ(t->GetElements(1), "b");
}

// ------------------------------------------------------------- ownership

TEST_F(Arrays, OwnedObjectsAreReleasedOnceAndOnlyWhenOwned) {
  Possede<TArrayOfObject> a(TArrayOfObject::CreateAvecTaille(0, 100));
  a->SetLibererElements(true);
  auto* x = new TCle(1, 0);
  auto* y = new TCle(2, 1);
  auto* z = new TCle(1, 2);
  a->Ajouter(x);
  a->Ajouter(y);
  a->Ajouter(z);
  // The order becomes y, z, x. z has the same key as x, so removing the occurrences of x further
  // down takes both and leaves y.
  a->Deplacer(0, 2);
  EXPECT_EQ(a->GetElements(2), x);
  EXPECT_EQ(gDetruits, 0);
  a->SetElements(0, y);  // the value already there is not released
  EXPECT_EQ(gDetruits, 0);
  // The value searched for is itself owned: released after the last comparison.
  EXPECT_EQ(a->SupprimerOccurrences(x, -1), 2);
  EXPECT_EQ(gDetruits, 2);

  Possede<TCustomArray> copie(a->Dupliquer());
  EXPECT_FALSE(copie->LibererElements());
  copie.reset();
  EXPECT_EQ(gDetruits, 2);

  Possede<TArrayOfObject> b(TArrayOfObject::CreateAvecTaille(0, 100));
  b->SetLibererElements(true);
  b->Ajouter(new TCle(5, 3));
  // The objects change owner: b is emptied, so its end releases nothing, and a releases y and the
  // new object when it goes, 2 + 2 = 4.
  a->AjouterTableau(*b);
  EXPECT_EQ(a->GetNombreElements(), 2);
  EXPECT_EQ(b->GetNombreElements(), 0);
  b.reset();
  EXPECT_EQ(gDetruits, 2);
  a.reset();
  EXPECT_EQ(gDetruits, 4);
}

// Batches (AjouterTableau, SupprimerTableau) and SupprimerOccurrences end as
// a plain model of one value at a time says, equal keys told apart by id:
// kept sorted or not, with or without duplicates, both orders; owned objects
// are released exactly when they leave or are refused.
TEST_F(Arrays, BatchesEndAsOneValueAtATime) {
  using Paire = std::pair<int, int>;  // key, id
  std::mt19937 alea(11);
  const auto Ids = [](const TArrayOfObject& a) {
    std::vector<Paire> v;
    for (int32_t i = 0; i < a.GetNombreElements(); ++i) {
      auto* c = static_cast<TCle*>(a.GetElements(i));
      v.emplace_back(c->cle, c->id);
    }
    return v;
  };
  for (bool trie : {false, true})
    for (bool doublons : {false, true})
      for (int32_t mode : {0, 1}) {
        if (!trie && !doublons) continue;  // banning duplicates keeps the array sorted
        SCOPED_TRACE(testing::Message() << trie << doublons << mode);
        const auto Comparer = [mode](int x, int y) { return AppliquerMode(x < y ? -1 : x > y ? 1 : 0, static_cast<TypeModeComparaison>(mode)); };
        std::vector<Paire> modele;
        // Ajouter: kept sorted, before the equal ones, refused when one is there.
        const auto AjouterModele = [&](Paire p) {
          if (!trie) {
            modele.push_back(p);
            return true;
          }
          // Stops at the first element that does not come before p, so an equal one, if there is
          // any, is at i and p goes in front of it.
          size_t i = 0;
          while (i < modele.size() && Comparer(p.first, modele[i].first) > 0) ++i;
          if (!doublons && i < modele.size() && Comparer(p.first, modele[i].first) == 0) return false;
          modele.insert(modele.begin() + static_cast<std::ptrdiff_t>(i), p);
          return true;
        };
        // Removes the first nombre elements with this key, or all of them when nombre is negative;
        // i moves on only when nothing was erased, since erasing brings the next element to i.
        const auto RetirerModele = [&](int cle, int nombre) {
          int n = 0;
          for (size_t i = 0; i < modele.size() && (nombre < 0 || n < nombre);)
            if (modele[i].first == cle) {
              modele.erase(modele.begin() + static_cast<std::ptrdiff_t>(i));
              ++n;
            } else {
              ++i;
            }
          return n;
        };

        Possede<TArrayOfObject> a(TArrayOfObject::CreateAvecTaille(0, 7));
        a->SetLibererElements(true);
        a->SetModeComparaison(mode);
        a->SetToujoursTrie(trie);
        a->SetDoublonsAutorises(doublons);
        int refuses = 0;
        for (int i = 0; i < 300; ++i) {
          const Paire p(static_cast<int>(alea() % 40), i);
          auto* c = new TCle(p.first, p.second);
          const int32_t avant = a->GetNombreElements();
          a->Ajouter(c);
          // A refused value is not released by Ajouter and still belongs to the caller; an
          // unchanged count is the sign of it.
          if (a->GetNombreElements() == avant) delete c;
          if (!AjouterModele(p)) ++refuses;
        }
        ASSERT_EQ(Ids(*a), modele);

        Possede<TArrayOfObject> ajout(TArrayOfObject::CreateAvecTaille(0, 7));
        ajout->SetLibererElements(true);
        for (int i = 0; i < 400; ++i) {
          const Paire p(static_cast<int>(alea() % 60), 1000 + i);
          ajout->Ajouter(new TCle(p.first, p.second));
          if (!AjouterModele(p)) ++refuses;
        }
        // Forgets the objects deleted by hand above, so that only those released by AjouterTableau
        // count.
        gDetruits = 0;
        const int32_t nombreAvant = a->GetNombreElements();
        a->AjouterTableau(*ajout);
        EXPECT_EQ(Ids(*a), modele);
        // refuses covers both phases; 300 - nombreAvant were refused in the first. With 40 of 300
        // kept, 260 are taken off and the rest are the refusals of the batch, which AjouterTableau
        // must release itself.
        EXPECT_EQ(gDetruits, refuses - (300 - nombreAvant));
        EXPECT_EQ(ajout->GetNombreElements(), 0);
        // The visible capacity as 700 additions of step 7 make it.
        EXPECT_EQ(a->GetTaille(), (a->GetNombreElements() + 6) / 7 * 7);

        Possede<TArrayOfObject> retrait(TArrayOfObject::CreateAvecTaille(0, 7));
        // retrait does not own its objects, so they are deleted by hand after the checks. 17
        // appears twice and 200 is in no array: neither a repeated nor an unknown key may disturb
        // the removal.
        for (int cle : {3, 17, 17, 59, 200}) retrait->Ajouter(new TCle(cle, -1));
        int retires = 0;
        for (int cle : {3, 17, 59, 200}) retires += RetirerModele(cle, -1);
        gDetruits = 0;
        a->SupprimerTableau(*retrait);
        EXPECT_EQ(gDetruits, retires);
        EXPECT_EQ(Ids(*a), modele);
        for (int32_t i = 0; i < retrait->GetNombreElements(); ++i) delete retrait->GetElements(i);

        TCle cinq(5, -1);
        EXPECT_EQ(a->SupprimerOccurrences(&cinq, 2), RetirerModele(5, 2));
        EXPECT_EQ(Ids(*a), modele);
      }
}

TEST_F(Arrays, CopyTakesTheElementsAndPropertiesWithoutOwnership) {
  Possede<TArrayOfString> a(TArrayOfString::CreateAvecTaille(0, 7));
  a->SetLibererElements(true);
  for (const char* s : {"z", "é", "b"}) a->Ajouter(s);
  // Banning duplicates also sorts: b, é, z. The é stands between b and z although its code page
  // byte is above that of z, so the comparison follows the alphabet.
  a->SetDoublonsAutorises(false);
  Possede<TArrayOfString> b(TArrayOfString::CreateAvecTaille(0, 100));
  b->Ajouter("perdu");
  b->Copier(*a);
  EXPECT_EQ(b->GetNombreElements(), 3);
  EXPECT_EQ(b->GetTaille(), 3);
  EXPECT_EQ(b->IncrementTaille(), 7);
  EXPECT_TRUE(b->ToujoursTrie());
  EXPECT_FALSE(b->DoublonsAutorises());
  EXPECT_FALSE(b->LibererElements());
  EXPECT_EQ(b->GetElements(1), "é");
  Possede<TArrayOfCardinal> c = Cardinaux({1});
  EXPECT_THROW(b->Copier(*c), EInvalidCast);
  EXPECT_EQ(b->GetNombreElements(), 3);
  TParametreCardinal* p = TParametreCardinal::CreateAvecNom("p", false);
  EXPECT_THROW(b->AjouterParametre(p), EInvalidCast);
  p->SetValeur(8);
  // 1 is the position of the new element; GetParametre then overwrites the 8 in p with element 0.
  EXPECT_EQ(c->AjouterParametre(p), 1);
  c->GetParametre(0, p);
  EXPECT_EQ(p->GetValeur(), 1u);
  p->Liberer();
}

TEST_F(Arrays, IteratorWalksTheElements) {
  Possede<TArrayOfCardinal> a = Cardinaux({4, 5});
  auto it = a->CreerIterateur();
  EXPECT_EQ(it->Position(), -1);
  std::vector<uint32_t> vus;
  while (it->Suivant()) vus.push_back(it->Courant());
  EXPECT_EQ(vus, (std::vector<uint32_t>{4, 5}));
  EXPECT_FALSE(it->Suivant());
}

// --------------------------------------------------------- serialised form

std::string Decoder(const std::string& octets) {
  std::string texte;
  for (const std::string& l : LignesPython("flux_objets.py", "", octets)) texte += l + "\n";
  return texte;
}

TEST_F(Arrays, StreamIsWhatTheIndependentDecoderReads) {
  Banc banc;
  Possede<TArrayOfNumero> numeros(TArrayOfNumero::CreateAvecOptions(false, true));
  for (uint32_t v : {30u, 10u, 20u, 4294967295u}) numeros->Ajouter(v);
  banc.f->EcrireObjetNatif(numeros.get(), TFSComplet::Format());

  // Capacity 2 with step 0: the third string raises it to 3, the taille expected below.
  Possede<TArrayOfString> textes(TArrayOfString::CreateAvecTaille(2, 0));
  textes->Ajouter("Été");
  textes->Ajouter("");
  textes->Ajouter("x");
  textes->SetTracable(false);
  banc.f->EcrireObjetNatif(textes.get(), TFSComplet::Format());

  Possede<TArrayOfObject> objets(TArrayOfObject::CreateAvecTaille(0, 100));
  objets->SetLibererElements(true);
  TParametreCardinal* p = TParametreCardinal::CreateAvecNom("n", false);
  p->SetValeur(7);
  objets->Ajouter(p);
  objets->Ajouter(nullptr);
  // release() hands the array to objets, which owns its elements; a Possede kept here would
  // release it a second time.
  objets->Ajouter(Cardinaux({2, 1}, 5).release());
  objets->SetModeComparaison(1);
  banc.f->EcrireObjetNatif(objets.get(), TFSComplet::Format());

  EXPECT_EQ(Decoder(banc.Octets()),
            "TARRAYOFNUMERO(temporaire=0, taille=100, increment=100, liberer=0, trie=1, mode=0, param=NIL, "
            "toujours=1, doublons=0, tracable=1, elements=[10, 20, 30, 4294967295])\n"
            "TARRAYOFSTRING(temporaire=0, taille=3, increment=0, liberer=0, trie=0, mode=0, param=NIL, "
            "toujours=0, doublons=1, tracable=0, elements=['\\xc9t\\xe9', '', 'x'])\n"
            "TARRAYOFOBJECT(temporaire=0, taille=100, increment=100, liberer=1, trie=0, mode=1, param=NIL, "
            "toujours=0, doublons=1, tracable=1, elements=["
            "TPARAMETRECARDINAL(temporaire=0, nom='n', liberer=0, reserve=0, valeur=7), NIL, "
            "TARRAYOFCARDINAL(temporaire=0, taille=5, increment=5, liberer=0, trie=0, mode=0, param=NIL, "
            "toujours=0, doublons=1, tracable=1, elements=[2, 1])])\n");

  banc.flux->SetPosition(0);
  for (TCustomArray* attendu : {static_cast<TCustomArray*>(numeros.get()), static_cast<TCustomArray*>(textes.get()),
                                static_cast<TCustomArray*>(objets.get())}) {
    Possede<TCustomArray> lu(dynamic_cast<TCustomArray*>(banc.f->LireObjetNatif(TFSComplet::Format())));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->ClassType(), attendu->ClassType());
    EXPECT_EQ(lu->GetTaille(), attendu->GetTaille());
    EXPECT_EQ(lu->IncrementTaille(), attendu->IncrementTaille());
    EXPECT_EQ(lu->LibererElements(), attendu->LibererElements());
    EXPECT_EQ(lu->Trie(), attendu->Trie());
    EXPECT_EQ(lu->ModeComparaison(), attendu->ModeComparaison());
    EXPECT_EQ(lu->ToujoursTrie(), attendu->ToujoursTrie());
    EXPECT_EQ(lu->DoublonsAutorises(), attendu->DoublonsAutorises());
    EXPECT_EQ(lu->GetTracable(), attendu->GetTracable());
    EXPECT_EQ(lu->GetNombreElements(), attendu->GetNombreElements());
    // Written again, the same bytes.
    Banc autre;
    // Comparing bytes also covers the elements, which the checks above only count.
    autre.f->EcrireObjetNatif(lu.get(), TFSComplet::Format());
    Banc reference;
    reference.f->EcrireObjetNatif(attendu, TFSComplet::Format());
    EXPECT_EQ(autre.Octets(), reference.Octets());
  }
}

// Readers create only what their caller expects, and an array's comparison
// parameter is a typed parameter whatever the caller allows.
TEST_F(Arrays, ReadersRefuseClassesNobodyExpects) {
  const auto Ecrit = [](TCustomArray* a) {
    Banc banc;
    banc.f->EcrireObjetNatif(a, TFSComplet::Format());
    return banc.Octets();
  };
  const auto Lire = [](const std::string& octets, std::vector<TClasse> racines) {
    Banc banc;
    banc.Remplacer(octets);
    banc.f->SetClassesPermises(std::move(racines));
    return Possede<TCustomArray>(dynamic_cast<TCustomArray*>(banc.f->LireObjetNatif(TFSComplet::Format())));
  };
  Possede<TArrayOfObject> objets(TArrayOfObject::CreateAvecTaille(0, 10));
  objets->SetLibererElements(true);
  objets->Ajouter(TArrayOfCardinal::CreateAvecTaille(0, 10));
  const std::string avecElement = Ecrit(objets.get());
  // The array itself is allowed but its element, a TArrayOfCardinal, is not a TArrayOfObject. With
  // TCustomArray as root both classes pass, being descendants of it.
  EXPECT_THROW(Lire(avecElement, {TArrayOfObject::ClasseStatique()}), EFluxEndommage);
  EXPECT_EQ(Lire(avecElement, {TCustomArray::ClasseStatique()})->GetNombreElements(), 1);

  Possede<TArrayOfCardinal> etranger(TArrayOfCardinal::CreateAvecTaille(0, 10));
  Possede<TArrayOfCardinal> avecParam = Cardinaux({1});
  avecParam->SetParamComparaison(etranger.get());
  const std::string paramEtranger = Ecrit(avecParam.get());
  // TCustomArray allows the class of etranger as such, yet it is refused in the place of the
  // parameter.
  EXPECT_THROW(Lire(paramEtranger, {TCustomArray::ClasseStatique()}), EFluxEndommage);
  Possede<TParametreCardinal> parametre(TParametreCardinal::CreateAvecValeur(3));
  avecParam->SetParamComparaison(parametre.get());
  const std::string paramType = Ecrit(avecParam.get());
  EXPECT_NE(Lire(paramType, {TCustomArray::ClasseStatique(), TCustomParametre::ClasseStatique()})->ParamComparaison(),
            nullptr);
  // parametre is declared after avecParam and so destroyed before it; without this the array would
  // hold a dead pointer for a moment.
  avecParam->SetParamComparaison(nullptr);

  // A reader that said nothing creates nothing.
  Banc muet;
  muet.Remplacer(Ecrit(Cardinaux({1}).get()));
  muet.f->SetClassesPermises({});
  EXPECT_THROW(muet.f->LireObjetNatif(TFSComplet::Format()), EFluxEndommage);
}

TEST_F(Arrays, CopyOfAnOwningArrayIsWrittenAsNotOwning) {
  Possede<TArrayOfObject> a(TArrayOfObject::CreateAvecTaille(0, 100));
  a->SetLibererElements(true);
  a->Ajouter(TParametreCardinal::CreateAvecNom("n", false));
  Possede<TCustomArray> copie(a->Dupliquer());
  Banc banc;
  banc.f->EcrireObjetNatif(copie.get(), TFSComplet::Format());
  EXPECT_NE(Decoder(banc.Octets()).find("taille=1, increment=100, liberer=0,"), std::string::npos);
}

TEST_F(Arrays, DamagedStreamsAreRefused) {
  Banc banc;
  banc.f->EcrireObjetNatif(Cardinaux({5, 6}, 3).get(), TFSComplet::Format());
  const std::string bon = banc.Octets();
  // Offsets after "TARRAYOFCARDINAL" (4 + 16 bytes) and the Temporaire flag.
  const size_t kTaille = 21, kNombre = 45;
  auto Avec = [&](size_t offset, int32_t v, size_t longueur) {
    std::string o = bon;
    // Overwrites four bytes with v, lowest byte first, then cuts the stream to longueur.
    for (int i = 0; i < 4; ++i) o[offset + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return o.substr(0, longueur);
  };
  struct Cas {
    const char* quoi;
    std::string octets;
    bool endommage;  // EFluxEndommage, else EReadError
  };
  // The array written has capacity 3 and count 2, so a count of 4 is too high. The case beyond the
  // stream raises the capacity to the maximum and gives the count bytes 40 42 0F 00, one million,
  // with no element behind it: the count must be refused as damaged, not end as a read error.
  const Cas cas[] = {
      {"count above capacity", Avec(kNombre, 4, bon.size()), true},
      {"negative count", Avec(kNombre, -1, bon.size()), true},
      {"negative capacity", Avec(kTaille, -1, bon.size()), true},
      {"count beyond the stream", Avec(kTaille, 0x7FFFFFFF, kNombre + 4).replace(kNombre, 4, "\x40\x42\x0F\x00", 4),
       true},
      {"truncated elements", bon.substr(0, bon.size() - 4), false},
      {"truncated header", bon.substr(0, kNombre + 2), false},
  };
  for (const Cas& c : cas) {
    banc.Remplacer(c.octets);
    if (c.endommage)
      EXPECT_THROW(RelireTableau(banc), EFluxEndommage) << c.quoi;
    else
      EXPECT_THROW(RelireTableau(banc), EReadError) << c.quoi;
    EXPECT_NE(Decoder(c.octets).find("damaged"), std::string::npos) << c.quoi;
  }
  banc.Remplacer(bon);
  Possede<TArrayOfCardinal> lu = RelireTableau<TArrayOfCardinal>(banc);
  EXPECT_EQ(Contenu(*lu), (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(lu->GetTaille(), 3);
}

// ------------------------------------------------------ meta-information

TEST_F(Arrays, ClassesKnowTheirElementTypeAndMakeEmptyArrays) {
  Ref<IMetaInfoClasse> meta = ObtenirMetaInfo(TArrayOfNumero::ClasseStatique());
  Ref<IAvecMetaInfoTypeElements> type = Interroger<IAvecMetaInfoTypeElements>(meta);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->GetMetaInfoTypeElements()->GetNom(), "CARDINAL");
  // The first array class of the type stays its array class.
  Ref<IAvecClasseArray> lien = Interroger<IAvecClasseArray>(type->GetMetaInfoTypeElements());
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->GetClasseArray()->GetClasse(), TArrayOfCardinal::ClasseStatique());
  // Creation by name gives capacity 0 and the default step of 100; InstancierArray takes both from
  // its arguments.
  Possede<TCustomArray> a(dynamic_cast<TCustomArray*>(CreerObjetDeNom("TArrayOfNumero")));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ClassType(), TArrayOfNumero::ClasseStatique());
  EXPECT_EQ(a->GetTaille(), 0);
  EXPECT_EQ(a->IncrementTaille(), 100);
  Ref<IInstanciateurArray> f = Interroger<IInstanciateurArray>(meta);
  Possede<TCustomArray> b(f->InstancierArray(7, 3));
  EXPECT_EQ(b->GetTaille(), 7);
  EXPECT_EQ(b->IncrementTaille(), 3);
}

// ------------------------------------------------------------------ trace

TEST_F(Arrays, TraceListsPropertiesThenElements) {
  TCustomTraceur traceur;
  Possede<TArrayOfCardinal> a = Cardinaux({8, 9}, 4);
  EXPECT_EQ(a->Tracer(0, &traceur),
            "TArrayOfCardinal\r\n"
            "  NombreElements = 2\r\n  Taille = 4\r\n  IncrementTaille = 4\r\n  LibererElements = 0\r\n"
            "  Trie = 0\r\n  ModeComparaison = 0\r\n  ToujoursTrie = 0\r\n  DoublonsAutorises = 1\r\n"
            "  ParamComparaison\r\n  TOBJECT\r\n  Valeur = $0000000000000000\r\n  NIL\r\n"
            "  Elements\r\n  0\r\n  CARDINAL\r\n  Valeur = 8\r\n  1\r\n  CARDINAL\r\n  Valeur = 9\r\n");
  // An array marked as not traceable gives an empty text from each of the four calls.
  a->SetTracable(false);
  EXPECT_EQ(a->Tracer(0, &traceur), "");
  EXPECT_EQ(a->TracerDonnees(&traceur), "");
  EXPECT_EQ(a->TracerElements(0, &traceur), "");
  EXPECT_EQ(a->GetTrace(), "");
}

}  // namespace
}  // namespace tq
