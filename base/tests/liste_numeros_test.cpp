/*
 * Checks a list of unsigned 32-bit numbers with positions counted from 1 and a capacity that moves
 * in steps of five. Ajouter inserts in order and refuses duplicates, while AjouterALaFin appends
 * as is and leaves the ordering to a later Trier. The tests build lists through Numeros or by
 * adding values, then compare the content and often the capacity, since growing and shrinking are
 * part of the contract.
 */
#include "base/containers/liste_numeros.h"

#include "base/containers/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace tq {
namespace {

std::vector<uint32_t> ContenuListeNumeros(const TypeListeNumeros& l) { return {l.Valeurs().begin(), l.Valeurs().end()}; }

TypeListeNumeros Numeros(std::initializer_list<uint32_t> v) {
  TypeListeNumeros l;
  l.InitialiserAvecValeurs(v);
  return l;
}

TEST(TypeListeNumeros, AddsInOrderAndGrowsByFive) {
  TypeListeNumeros l;
  l.Initialiser();
  EXPECT_EQ(l.Capacite(), 5);
  std::vector<bool> ajoutes;
  for (uint32_t v : {5u, 3u, 9u, 3u}) ajoutes.push_back(l.Ajouter(v));
  EXPECT_EQ(ajoutes, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{3, 5, 9}));
  EXPECT_EQ(l.Capacite(), 5);
  // The sixth value no longer fits in five places, so the capacity takes one step to 10.
  // 0x80000000 must end up last; a signed comparison would put it first.
  for (uint32_t v : {0x80000000u, 1u, 7u}) l.Ajouter(v);
  EXPECT_EQ(l.Capacite(), 10);
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{1, 3, 5, 7, 9, 0x80000000u}));
  EXPECT_EQ(l.GetElement(1), 1u);
  EXPECT_EQ(l.GetElement(6), 0x80000000u);
  // A record never initialised grows from nothing.
  TypeListeNumeros z;
  EXPECT_TRUE(z.Ajouter(4));
  EXPECT_EQ(z.Capacite(), 5);
}

TEST(TypeListeNumeros, BisectionPositions) {
  const TypeListeNumeros l = Numeros({10, 20, 30});
  struct Cas {
    uint32_t valeur;
    int32_t position;
    bool trouve;
  };
  // A value that is found gives its own position, and an absent one the position where it would be
  // inserted: 15 gives 2, and 31 gives 4, one past the last.
  for (const Cas& c : {Cas{5, 1, false}, Cas{10, 1, true}, Cas{15, 2, false}, Cas{30, 3, true}, Cas{31, 4, false}}) {
    int32_t position = -1;
    EXPECT_EQ(l.Chercher(c.valeur, position), c.trouve) << c.valeur;
    EXPECT_EQ(position, c.position) << c.valeur;
    EXPECT_EQ(l.ChercherPosition(c.valeur), c.position) << c.valeur;
    EXPECT_EQ(l.Contient(c.valeur), c.trouve);
  }
  // Starting from -1 shows that the search writes the position even when the list is empty.
  int32_t position = -1;
  EXPECT_FALSE(TypeListeNumeros().Chercher(3, position));
  EXPECT_EQ(position, 1);
}

TEST(TypeListeNumeros, RemovalsShrinkByFive) {
  TypeListeNumeros l;
  for (uint32_t v = 1; v <= 10; ++v) l.Ajouter(v);
  EXPECT_EQ(l.Capacite(), 10);
  EXPECT_TRUE(l.Supprimer(4));
  EXPECT_FALSE(l.Supprimer(4));
  EXPECT_EQ(l.Capacite(), 10);
  // Nine values are left here, still too many for a capacity of 5. Removing the head four times
  // takes 1, 2, 3 and 5, and the five that remain allow the step down.
  for (int k = 0; k < 4; ++k) l.SupprimerALaPosition(1);
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{6, 7, 8, 9, 10}));
  EXPECT_EQ(l.Capacite(), 5);
  // Positions 0 and 6 lie just outside 1 to 5 and change nothing.
  l.SupprimerALaPosition(0);
  l.SupprimerALaPosition(6);
  EXPECT_EQ(l.Nombre(), 5);
  l.Reinitialiser();
  EXPECT_EQ(l.Nombre(), 0);
  EXPECT_EQ(l.Capacite(), 5);
  l.Liberer();
  EXPECT_EQ(l.Capacite(), 0);
}

TEST(TypeListeNumeros, CompareCountFirstThenUnsignedValues) {
  struct Cas {
    TypeListeNumeros a, b;
    int attendu;
  };
  const Cas cas[] = {
      {Numeros({1, 2}), Numeros({1, 2, 0}), -1},
      {Numeros({1, 3}), Numeros({1, 2}), 1},
      {Numeros({1, 2}), Numeros({1, 2}), 0},
      {Numeros({0x80000000u}), Numeros({1}), 1},
      {Numeros({}), TypeListeNumeros(), 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TypeListeNumeros::Comparer(c.a, c.b), c.attendu);
    // Swapping the arguments must flip the sign, so each row covers both directions.
    EXPECT_EQ(TypeListeNumeros::Comparer(c.b, c.a), -c.attendu);
  }
}

TEST(TypeListeNumeros, SortsLargeOrderedAndUnorderedInput) {
  std::mt19937 alea(3);
  std::vector<uint32_t> aleatoires(100000);
  for (auto& v : aleatoires) v = alea() % 5000;  // many equal values
  std::vector<uint32_t> croissants(100000), decroissants(100000);
  // Ordered input and long runs of equal values are the classic slow cases of a naive quicksort,
  // hence the large size.
  for (uint32_t i = 0; i < 100000; ++i) croissants[i] = i * 3, decroissants[i] = 0xFFFFFFFFu - i;
  for (const auto* entree : {&croissants, &decroissants, &aleatoires}) {
    TypeListeNumeros l;
    for (uint32_t v : *entree) l.AjouterALaFin(v);
    EXPECT_EQ(l.Capacite(), 100000);
    l.Trier();
    std::vector<uint32_t> attendu = *entree;
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(ContenuListeNumeros(l), attendu);
  }
}

TEST(TypeListeNumeros, IntersectionKeepsCommonValues) {
  TypeListeNumeros l = Numeros({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_EQ(l.Capacite(), 15);
  EXPECT_TRUE(l.Intersection(Numeros({0, 2, 3, 11, 12})));
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{2, 3, 11}));
  EXPECT_EQ(l.Capacite(), 5);
  // The result tells whether any value is left: 2, 3 and 11 share nothing with 4, so it is false.
  EXPECT_FALSE(l.Intersection(Numeros({4})));
  EXPECT_EQ(l.Nombre(), 0);
}

TEST(TypeListeNumeros, CopiesAreDeep) {
  TypeListeNumeros a = Numeros({4, 8});
  TypeListeNumeros b;
  TypeListeNumeros::Copier(a, b);
  b.Ajouter(6);
  TypeListeNumeros c = b;
  c.Supprimer(4);
  EXPECT_EQ(ContenuListeNumeros(a), (std::vector<uint32_t>{4, 8}));
  EXPECT_EQ(ContenuListeNumeros(b), (std::vector<uint32_t>{4, 6, 8}));
  EXPECT_EQ(ContenuListeNumeros(c), (std::vector<uint32_t>{6, 8}));
  EXPECT_EQ(c.Capacite(), b.Capacite());
  // The argument is a view of the list's own storage, so the values must survive the
  // reinitialisation that reads them.
  a.InitialiserAvecValeurs(a.Valeurs().subspan(1));
  EXPECT_EQ(ContenuListeNumeros(a), (std::vector<uint32_t>{8}));
  std::vector<uint32_t> t;
  b.GetTableau(t);
  EXPECT_EQ(t, ContenuListeNumeros(b));
}

TEST(TypeListeNumeros, ToAndFromArticleNumberArrays) {
  std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecTaille(0, 100));
  for (uint32_t v : {9u, 2u, 9u, 4u, 1u, 8u, 7u}) tableau->Ajouter(v);
  TypeListeNumeros l = Numeros({3});
  l.DepuisArrayOfNumero(*tableau);
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{9, 2, 9, 4, 1, 8, 7}));
  EXPECT_EQ(l.Capacite(), 10);
  l.Trier();
  EXPECT_EQ(ContenuListeNumeros(l), (std::vector<uint32_t>{1, 2, 4, 7, 8, 9, 9}));
  std::unique_ptr<TArrayOfNumero> trie(TArrayOfNumero::CreateAvecOptions(false, true));
  trie->Ajouter(5);
  // The 5 added beforehand is gone afterwards: the transfer replaces the array's content instead
  // of adding to it.
  Numeros({3, 1, 3, 2}).VersArrayOfNumero(*trie);
  std::vector<uint32_t> lus;
  trie->GetTableau(lus);
  EXPECT_EQ(lus, (std::vector<uint32_t>{1, 2, 3}));  // the array's own options apply
  // Loading an empty array still leaves one step of capacity.
  tableau->Vider();
  l.DepuisArrayOfNumero(*tableau);
  EXPECT_EQ(l.Nombre(), 0);
  EXPECT_EQ(l.Capacite(), 5);
}

}  // namespace
}  // namespace tq
