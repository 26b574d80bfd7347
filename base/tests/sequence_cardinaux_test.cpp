/*
 * Compares a sequence of 32-bit values with plain vectors. One test applies random positional
 * changes to both and checks that copies stay independent; the other uses the sequence as a sorted
 * set and searches it by value and by predicate.
 */
#include "base/containers/sequence_cardinaux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace tq;

namespace {
std::vector<uint32_t> ContenuSequenceCardinaux(const TSequenceCardinaux& s) {
  std::vector<uint32_t> v;
  s.Lister(v);
  return v;
}
}  // namespace

// Random inserts and deletes against a vector, with copies taken on the way
// that must keep their content while the original changes.
TEST(SequenceCardinaux, ModeleAleatoireEtCopies) {
  std::mt19937 rng(7);
  TSequenceCardinaux s;
  std::vector<uint32_t> m;
  std::vector<std::pair<TSequenceCardinaux, std::vector<uint32_t>>> copies;
  for (int etape = 0; etape < 60000; ++etape) {
    uint32_t op = rng() % 10;
    // Six draws in ten insert and four delete, so the sequence grows to roughly 12000 values. Draw
    // 0 forces an insertion at the end.
    if (op < 6 || m.empty()) {
      uint32_t p = op == 0 ? static_cast<uint32_t>(m.size()) : rng() % (m.size() + 1);
      uint32_t v = rng();
      s.Inserer(p, v);
      m.insert(m.begin() + p, v);
    } else {
      uint32_t p = rng() % m.size();
      s.Supprimer(p);
      m.erase(m.begin() + p);
    }
    if (etape % 5000 == 0) copies.emplace_back(s, m);
    ASSERT_EQ(s.Taille(), m.size());
    if (!m.empty()) {
      uint32_t p = rng() % m.size();
      ASSERT_EQ(s.A(p), m[p]);
      ASSERT_EQ(s.Dernier(), m.back());
    }
  }
  EXPECT_EQ(ContenuSequenceCardinaux(s), m);
  for (auto& [c, attendu] : copies) EXPECT_EQ(ContenuSequenceCardinaux(c), attendu);
  // Removing from the front down to nothing also covers the change to the empty state.
  while (!m.empty()) {
    s.Supprimer(0);
    m.erase(m.begin());
  }
  EXPECT_TRUE(s.EstVide());
}

TEST(SequenceCardinaux, TrieeEtBorneInf) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < 20000; ++i) v.push_back(i * 3);
  // RangDe counts the values below its argument: 1 gives 1 because only 0 is smaller, and 59998
  // gives the size, 20000.
  TSequenceCardinaux s;
  s.Construire(v);
  EXPECT_EQ(ContenuSequenceCardinaux(s), v);
  EXPECT_EQ(s.RangDe(0), 0u);
  EXPECT_EQ(s.RangDe(1), 1u);
  EXPECT_EQ(s.RangDe(3 * 19999), 19999u);
  EXPECT_EQ(s.RangDe(3 * 19999 + 1), 20000u);
  EXPECT_TRUE(s.Contient(300));
  EXPECT_FALSE(s.Contient(301));
  EXPECT_TRUE(s.InsererTrie(301));
  EXPECT_FALSE(s.InsererTrie(301));
  // 300 stands at position 100, so 301 goes in right after it.
  EXPECT_EQ(s.A(101), 301u);
  EXPECT_TRUE(s.RetirerTrie(301));
  EXPECT_FALSE(s.RetirerTrie(301));
  // A predicate on positions.
  EXPECT_EQ(s.BorneInf([](uint32_t, uint32_t p) { return p < 12345; }), 12345u);
  TSequenceCardinaux vide;
  // An empty sequence gives 0 even for a predicate that is true everywhere.
  EXPECT_EQ(vide.BorneInf([](uint32_t, uint32_t) { return true; }), 0u);
}
