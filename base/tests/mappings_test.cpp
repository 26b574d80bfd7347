/*
 * Checks maps that keep their keys sorted, then a variant that holds a list of integers for each
 * key. Associer adds a pair or replaces the value of an existing key, and looking up a missing key
 * gives a zero or null value. Copies and iterators must go on showing what they held when taken,
 * whatever is written to the map later. Couples turns a map into a vector of pairs, so that order
 * and values are compared together.
 */
#include "base/containers/mappings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tq {
namespace {

// Moves the key and value iterators in step and fails if one ends before the other. An iterator
// starts before the first pair, so Suivant has to succeed before the key or value is read.
template <class M>
std::vector<std::pair<typename M::TypeClef, typename M::TypeValeur>> Couples(const M& m) {
  std::vector<std::pair<typename M::TypeClef, typename M::TypeValeur>> r;
  auto clefs = m.IterateurClefs();
  auto valeurs = m.IterateurValeurs();
  while (clefs->Suivant()) {
    EXPECT_TRUE(valeurs->Suivant());
    r.emplace_back(clefs->GetClef(), valeurs->GetValeur());
  }
  EXPECT_FALSE(valeurs->Suivant());
  return r;
}

std::vector<int32_t> Valeurs(const ListeInteger& l) { return {l.Elements().begin(), l.Elements().end()}; }

std::vector<int32_t> ParcourirMappings(TIterateurListeFwd<int32_t>& it) {
  std::vector<int32_t> r;
  while (it.EncoreDesElements()) r.push_back(it.ElementSuivant());
  return r;
}

using VC = std::vector<std::pair<uint32_t, uint32_t>>;

TEST(Mapping, ZeroInitialisedIsEmpty) {
  MappingCardinalCardinal m;
  EXPECT_EQ(m.GetNombre(), 0);
  EXPECT_EQ(m.GetValeur(12), 0u);
  EXPECT_FALSE(m.Contient(0));
  auto it = m.IterateurClefs();
  EXPECT_FALSE(it->Suivant());
  // Reading the key after a failed Suivant gives the zero key.
  EXPECT_EQ(it->GetClef(), 0u);
  MappingStringObject o;
  EXPECT_EQ(o.GetValeur("x"), nullptr);
}

TEST(Mapping, KeysInOrderAndValuesReplaced) {
  MappingCardinalCardinal m;
  m.Associer(3, 30);
  m.Associer(1, 10);
  m.Associer(2, 20);
  m.Associer(3, 33);
  m.Associer(2, 20);
  EXPECT_EQ(m.GetNombre(), 3);
  EXPECT_EQ(Couples(m), (VC{{1, 10}, {2, 20}, {3, 33}}));
  // The 99 shows that a failed search leaves the caller's variable alone.
  uint32_t v = 99;
  EXPECT_FALSE(m.ChercherValeur(4, v));
  EXPECT_EQ(v, 99u);
  EXPECT_TRUE(m.ChercherValeur(3, v));
  EXPECT_EQ(v, 33u);
  m.Vider();
  EXPECT_EQ(m.GetNombre(), 0);
  EXPECT_FALSE(m.Contient(3));
  m.Associer(5, 50);
  EXPECT_EQ(Couples(m), (VC{{5, 50}}));
}

TEST(Mapping, KeyOrderOfEachInstance) {
  MappingCardinalCardinal c;
  c.Associer(0x80000000u, 2);
  c.Associer(1, 1);
  EXPECT_EQ(Couples(c), (VC{{1, 1}, {0x80000000u, 2}}));
  MappingIntegerInteger e;
  e.Associer(1, 1);
  e.Associer(INT32_MIN, 2);
  EXPECT_EQ(Couples(e), (std::vector<std::pair<int32_t, int32_t>>{{INT32_MIN, 2}, {1, 1}}));
  MappingStringObject s;
  TObject a, b, x;
  s.Associer("a", &a);
  s.Associer("é", &x);  // byte E9, after every ASCII letter
  s.Associer("B", &b);
  // Keys compare as unsigned bytes: B is 42 in hexadecimal, a is 61, and E9 comes last. With
  // signed bytes E9 would be negative and come first.
  EXPECT_EQ(Couples(s), (std::vector<std::pair<std::string, TObject*>>{{"B", &b}, {"a", &a}, {"é", &x}}));
  EXPECT_EQ(s.GetValeur("A"), nullptr);  // case counts
}

TEST(Mapping, CopiesDivergeOnWrite) {
  MappingCardinalInteger a;
  a.Associer(1, -1);
  MappingCardinalInteger b = a;
  b.Associer(2, -2);
  b.Associer(1, 7);
  EXPECT_EQ(a.GetNombre(), 1);
  EXPECT_EQ(a.GetValeur(1), -1);
  EXPECT_EQ(b.GetValeur(1), 7);
  EXPECT_EQ(b.GetValeur(2), -2);
  a = b;
  // Emptying the map that was assigned to must not touch the pairs of the one it was assigned
  // from.
  a.Vider();
  a.Associer(9, 9);
  EXPECT_EQ(b.GetNombre(), 2);
  EXPECT_FALSE(b.Contient(9));
}

TEST(Mapping, IteratorsWalkASnapshot) {
  MappingCardinalCardinal m;
  m.Associer(2, 20);
  m.Associer(4, 40);
  auto clefs = m.IterateurClefs();
  auto valeurs = m.IterateurValeurs();
  // An insertion between the two keys, a replacement, an emptying and a refill all come after the
  // iterators were taken. They must still give 2, 4 and 20, 40, not 44 or the new pair.
  m.Associer(3, 30);
  m.Associer(4, 44);
  m.Vider();
  m.Associer(1, 10);
  std::vector<uint32_t> vus;
  while (clefs->Suivant()) vus.push_back(clefs->GetClef());
  EXPECT_EQ(vus, (std::vector<uint32_t>{2, 4}));
  vus.clear();
  while (valeurs->Suivant()) vus.push_back(valeurs->GetValeur());
  EXPECT_EQ(vus, (std::vector<uint32_t>{20, 40}));
  EXPECT_EQ(Couples(m), (VC{{1, 10}}));
}

TEST(Mapping, ArraysGrowByTen) {
  MappingCardinalCardinal m;
  // Keys arrive in descending order, so each one goes in front of all the others. The eleventh no
  // longer fits in ten places, which gives a capacity of 20.
  for (uint32_t k = 11; k >= 1; --k) m.Associer(k, k);
  EXPECT_EQ(m.CapaciteCouples(), 20);
  VC attendu;
  for (uint32_t k = 1; k <= 11; ++k) attendu.emplace_back(k, k);
  EXPECT_EQ(Couples(m), attendu);
}

TEST(MappingInt64ListeInteger, AppendsToTheListOfAKey) {
  MappingInt64ListeInteger m;
  m.AjouterValeur(-5, 1);
  m.AjouterValeur(7, 3);
  m.AjouterValeur(-5, 2);
  EXPECT_EQ(m.GetNombre(), 2);
  EXPECT_EQ(Valeurs(m.GetValeur(-5)), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Valeurs(m.GetValeur(7)), (std::vector<int32_t>{3}));
  // A missing key gives a null iterator, so a caller has to test it before use.
  EXPECT_EQ(m.IterateurListe(0), nullptr);
  auto it = m.IterateurListe(-5);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(ParcourirMappings(*it), (std::vector<int32_t>{1, 2}));
  auto clefs = m.IterateurClefs();
  std::vector<int64_t> vues;
  while (clefs->Suivant()) vues.push_back(clefs->GetClef());
  EXPECT_EQ(vues, (std::vector<int64_t>{-5, 7}));
}

TEST(MappingInt64ListeInteger, AppendingLeavesSharedCopiesAlone) {
  MappingInt64ListeInteger m;
  for (int32_t v = 0; v < 30; ++v) m.AjouterValeur(1, v);  // grows the list in place
  const MappingInt64ListeInteger copie = m;
  const ListeInteger liste = m.GetValeur(1);
  auto iterateurListe = m.IterateurListe(1);
  auto valeurs = m.IterateurValeurs();
  // The list of key 1 is now also held by a copied map, a copied list and two iterators. Appending
  // must detach from them first, or the 100 would show up in what they read.
  m.AjouterValeur(1, 100);
  m.AjouterValeur(2, 200);
  std::vector<int32_t> trente;
  for (int32_t v = 0; v < 30; ++v) trente.push_back(v);
  EXPECT_EQ(Valeurs(copie.GetValeur(1)), trente);
  EXPECT_FALSE(copie.Contient(2));
  EXPECT_EQ(Valeurs(liste), trente);
  EXPECT_EQ(ParcourirMappings(*iterateurListe), trente);
  ASSERT_TRUE(valeurs->Suivant());
  EXPECT_EQ(Valeurs(valeurs->GetValeur()), trente);
  // Key 2 was added after this iterator was taken, so it sees a single value.
  EXPECT_FALSE(valeurs->Suivant());
  std::vector<int32_t> plus = trente;
  plus.push_back(100);
  EXPECT_EQ(Valeurs(m.GetValeur(1)), plus);
  // The copy appends on its own side.
  MappingInt64ListeInteger autre = copie;
  autre.AjouterValeur(1, -1);
  EXPECT_EQ(Valeurs(copie.GetValeur(1)), trente);
  EXPECT_EQ(Valeurs(m.GetValeur(1)), plus);
  // Both maps added a 31st value to the same thirty. If they still shared storage, the -1 would
  // overwrite the 100 checked just above.
  EXPECT_EQ(autre.GetValeur(1).GetElement(-1), -1);
}

}  // namespace
}  // namespace tq
