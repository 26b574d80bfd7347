/*
 * Checks TTableauIndices, a growable array of 32-bit unsigned values with positions counted from 1
 * and a capacity that moves in whole steps. The first tests edit arrays in memory and compare
 * contents and capacity. The later ones pass them through a formatter over a stream, provided by
 * Banc, and then feed in hand-built bytes to see how reading fails. Arrays are held in a
 * unique_ptr, so they are freed even when an assertion ends a test early.
 */
#include "base/containers/tableau_indices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"

namespace tq {
namespace {

std::vector<uint32_t> ContenuTableauIndices(const TTableauIndices& t) { return {t.Valeurs().begin(), t.Valeurs().end()}; }

// Deletes through the base type, which relies on TObject having a virtual destructor.
struct LiberateurTableauIndices {
  void operator()(TObject* o) const { delete o; }
};
using Tableau = std::unique_ptr<TTableauIndices, LiberateurTableauIndices>;

Tableau CreerTableauIndices(int32_t pas = 16) { return Tableau(TTableauIndices::Create(pas)); }

// Builds the expected stream bytes, low byte first whatever the host order: 0x80000001 becomes 01
// 00 00 80.
std::string Le32(std::initializer_list<uint32_t> mots) {
  std::string s;
  for (uint32_t m : mots)
    for (int i = 0; i < 4; ++i) s += static_cast<char>(m >> (8 * i));
  return s;
}

TEST(TableauIndices, CreatedEmptyNotTemporaryNotFreedAtZero) {
  // A step of 0 is replaced by 16.
  Tableau t = CreerTableauIndices(0);
  EXPECT_EQ(t->Pas(), 16);
  EXPECT_EQ(t->Nombre(), 0);
  EXPECT_FALSE(t->GetTemporaire());
  EXPECT_FALSE(t->LibererAZero());
  EXPECT_EQ(t->Conteneur(), nullptr);
}

TEST(TableauIndices, InsertBeyondTheCountFillsWithZeros) {
  Tableau t = CreerTableauIndices();
  EXPECT_FALSE(t->Inserer(7, 0));
  EXPECT_TRUE(t->Inserer(7, 5));
  EXPECT_EQ(ContenuTableauIndices(*t), (std::vector<uint32_t>{0, 0, 0, 0, 7}));
  EXPECT_EQ(t->Capacite(), 16);
  EXPECT_TRUE(t->Inserer(8, 1));
  EXPECT_EQ(ContenuTableauIndices(*t), (std::vector<uint32_t>{8, 0, 0, 0, 0, 7}));
  // The count jumps from 6 to 40, and 40 rounded up to a multiple of 16 gives a capacity of 48.
  EXPECT_TRUE(t->Inserer(9, 40));
  EXPECT_EQ(t->Nombre(), 40);
  EXPECT_EQ(t->Capacite(), 48);
  EXPECT_EQ(t->Element(40), 9u);
  EXPECT_EQ(t->Element(39), 0u);
}

TEST(TableauIndices, SortedAddsRemovalsAndSteps) {
  Tableau t = CreerTableauIndices(4);
  // The second 5 is dropped, and the comparison is unsigned: as a signed number 0xFFFFFFF0 would
  // come first.
  for (uint32_t v : {5u, 0xFFFFFFF0u, 1u, 5u, 3u}) t->AjouterTrie(v);
  EXPECT_EQ(ContenuTableauIndices(*t), (std::vector<uint32_t>{1, 3, 5, 0xFFFFFFF0u}));
  EXPECT_EQ(t->Capacite(), 4);
  int32_t position;
  EXPECT_TRUE(t->Chercher(5, position));
  EXPECT_EQ(position, 3);
  // When the value is absent, the position is where it would go: 4 belongs at 3, before the 5.
  // Past the largest value this is the count plus one.
  EXPECT_FALSE(t->Chercher(4, position));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(t->ChercherPosition(0xFFFFFFFFu), 5);
  // Ajouter appends without sorting, so 2 lands after 0xFFFFFFF0, and the fifth value takes a
  // second step of 4.
  t->Ajouter(2);
  EXPECT_EQ(t->Capacite(), 8);
  EXPECT_TRUE(t->SupprimerValeur(3));
  EXPECT_FALSE(t->SupprimerValeur(3));
  EXPECT_EQ(t->Capacite(), 4);  // a whole step free
  t->SupprimerALaPosition(1);
  EXPECT_EQ(ContenuTableauIndices(*t), (std::vector<uint32_t>{5, 0xFFFFFFF0u, 2}));
  EXPECT_EQ(t->Capacite(), 4);
  // Only three values are left, so position 4 is out of range and nothing changes.
  t->SupprimerALaPosition(4);
  EXPECT_EQ(t->Nombre(), 3);
  Tableau copie = CreerTableauIndices(2);
  copie->Assigner(*t);
  EXPECT_EQ(ContenuTableauIndices(*copie), ContenuTableauIndices(*t));
  // The copy keeps its own step: 3 values rounded up to a multiple of 2 give 4.
  EXPECT_EQ(copie->Capacite(), 4);
  EXPECT_EQ(copie->Pas(), 2);
  t->Vider();
  EXPECT_EQ(t->Capacite(), 0);
  EXPECT_EQ(ContenuTableauIndices(*copie), (std::vector<uint32_t>{5, 0xFFFFFFF0u, 2}));
}

TEST(TableauIndices, StreamHoldsTheCountAndValuesOnly) {
  Banc b;
  Tableau t = CreerTableauIndices(4);
  for (uint32_t v : {7u, 0x80000001u, 0u}) t->Ajouter(v);
  t->Serialiser(b.f, TFSComplet::Format());
  EXPECT_EQ(b.Octets(), Le32({3, 7, 0x80000001u, 0}));
}

TEST(TableauIndices, RoundTripThroughTheBinaryFormatter) {
  Banc b;
  Tableau t = CreerTableauIndices(4);
  // The multiplier fills both high and low bits; the last product, 16 times 0x10000001, wraps to
  // 0x10.
  for (uint32_t v = 0; v < 17; ++v) t->Ajouter(v * 0x10000001u);
  b.f->EcrireObjet(t.get(), TFSComplet::Format());
  b.flux->SetPosition(0);
  Tableau lu(dynamic_cast<TTableauIndices*>(b.f->LireObjetNatif(TFSComplet::Format())));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(b.flux->Position(), b.flux->Size());
  EXPECT_EQ(ContenuTableauIndices(*lu), ContenuTableauIndices(*t));
  // The step is not stored, so the array read back has the default 16 instead of 4, and its 17
  // values need a capacity of 32.
  EXPECT_EQ(lu->Pas(), 16);
  EXPECT_EQ(lu->Capacite(), 32);
  EXPECT_FALSE(lu->LibererAZero());
  EXPECT_FALSE(lu->GetTemporaire());
}

TEST(TableauIndices, DamagedCountsLeaveAnEmptyArray) {
  struct Cas {
    const char* quoi;
    std::string octets;
    bool endommage;  // EFluxEndommage, else EReadError
  };
  const Cas cas[] = {
      {"negative count", Le32({0xFFFFFFFFu, 1}), true},
      {"count beyond the stream", Le32({1000000000u, 1, 2}), true},
      {"count of the largest integer", Le32({0x7FFFFFFFu}), true},
      {"a value cut short", Le32({3, 1, 2}) + std::string(2, '\0'), false},
      {"no count", std::string(3, '\0'), false},
  };
  for (const Cas& c : cas) {
    Banc b;
    Tableau t = CreerTableauIndices();
    // Gives the array a value beforehand, to show that a failed read also discards the old
    // content.
    t->Ajouter(5);
    b.Remplacer(c.octets);
    if (c.endommage) EXPECT_THROW(t->Deserialiser(b.f, TFSComplet::Format()), EFluxEndommage) << c.quoi;
    else EXPECT_THROW(t->Deserialiser(b.f, TFSComplet::Format()), EReadError) << c.quoi;
    EXPECT_EQ(t->Nombre(), 0) << c.quoi;
    EXPECT_EQ(t->Capacite(), 0) << c.quoi;
  }
  // A well-formed stream goes through the same steps, so the failures above come from the bytes.
  Banc b;
  Tableau t = CreerTableauIndices();
  b.Remplacer(Le32({2, 1, 2}));
  t->Deserialiser(b.f, TFSComplet::Format());
  EXPECT_EQ(ContenuTableauIndices(*t), (std::vector<uint32_t>{1, 2}));
}

}  // namespace
}  // namespace tq
