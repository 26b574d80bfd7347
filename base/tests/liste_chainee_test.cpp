/*
 * Exercises a doubly linked list whose nodes are created apart from it, then linked in at
 * positions counted from 1. Each test moves nodes with the insertion, extraction and destruction
 * calls and compares the resulting order through Avant, which reads the links both ways.
 */
#include "base/containers/liste_chainee.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tq;

namespace {
// A broken back link fails here even when the forward order is right. The list itself must not be
// null.
std::vector<TMaillon*> Avant(const TListeChainee* l) {
  std::vector<TMaillon*> v;
  for (TMaillon* m = l->Tete; m; m = m->Suivant) v.push_back(m);
  // Walking back gives the same nodes.
  std::vector<TMaillon*> r;
  for (TMaillon* m = l->Queue; m; m = m->Precedent) r.insert(r.begin(), m);
  EXPECT_EQ(v, r);
  return v;
}
}  // namespace

TEST(ListeChainee, InsertionsEtPositions) {
  TListeChainee* l = CreerListeChainee();
  TMaillon* a = CreerMaillon();
  TMaillon* b = CreerMaillon();
  TMaillon* c = CreerMaillon();
  TMaillon* d = CreerMaillon();
  InsererMaillon(a, 1, l);
  InsererMaillon(b, 2, l);
  InsererMaillon(c, 5, l);  // past the end: third
  EXPECT_EQ(Avant(l), (std::vector<TMaillon*>{a, b, c}));
  EXPECT_EQ(PositionMaillon(c, l), 3);
  InsererMaillon(d, 2, l);
  EXPECT_EQ(Avant(l), (std::vector<TMaillon*>{a, d, b, c}));
  // Any position below 1 means the head, and a node already linked is unlinked first: a, d, b, c
  // becomes c, a, d, b.
  InsererMaillon(c, 0, l);  // moved to the head
  EXPECT_EQ(Avant(l), (std::vector<TMaillon*>{c, a, d, b}));
  EXPECT_EQ(MaillonALaPosition(-3, l), c);
  EXPECT_EQ(MaillonALaPosition(5, l), nullptr);
  EXPECT_EQ(CompterMaillons(l), 4);
  EXPECT_EQ(ExtraireMaillon(4, l), b);
  EXPECT_EQ(b->Suivant, nullptr);
  EXPECT_EQ(b->Precedent, nullptr);
  EXPECT_EQ(ExtraireMaillon(9, l), nullptr);
  DetruireMaillon(b, nullptr);
  DetruireMaillon(a, l);
  EXPECT_EQ(Avant(l), (std::vector<TMaillon*>{c, d}));
  DetruireListeChainee(l);
  // The destroying call nulls the caller's pointer, so the next call receives null.
  EXPECT_EQ(l, nullptr);
  DetruireListeChainee(l);
}

TEST(ListeChainee, UnSeulMaillonEtAutreListe) {
  TListeChainee* l = CreerListeChainee();
  TListeChainee* autre = CreerListeChainee();
  TMaillon* a = CreerMaillon();
  InsererMaillon(a, 1, l);
  EXPECT_EQ(ExtraireMaillon(1, l), a);
  // Taking out the only node has to clear both ends.
  EXPECT_EQ(l->Tete, nullptr);
  EXPECT_EQ(l->Queue, nullptr);
  EXPECT_EQ(ExtraireMaillon(1, l), nullptr);

  TMaillon* x = CreerMaillon();
  TMaillon* y = CreerMaillon();
  InsererMaillon(x, 1, autre);
  InsererMaillon(y, 2, autre);
  InsererMaillon(a, 1, l);
  RetirerMaillon(y, l);  // not in l: nothing
  DetruireMaillon(y, l);  // linked into autre: left alone
  EXPECT_EQ(Avant(autre), (std::vector<TMaillon*>{x, y}));
  // Positions start at 1, which leaves 0 to mean absent.
  EXPECT_EQ(PositionMaillon(y, l), 0);
  EXPECT_FALSE(EstDansListeChainee(y, l));
  EXPECT_EQ(CompterMaillons(nullptr), 0);
  DetruireListeChainee(l);
  DetruireListeChainee(autre);
}
