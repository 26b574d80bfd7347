/*
 * Checks a set of weeks 1 to 52 kept as one bit per week in a byte array, together with its
 * conversions to an integer and to text. Bits outside the weeks can be set by writing the bytes
 * directly, and the tests fix which functions ignore them. Equality, order and text do, while the
 * count ignores bit 0 only.
 */
#include "base/domaines/domaine_hebdomadaire.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tq {
namespace {

TypeDomaineHebdomadaire SemainesDomaineHebdomadaire(std::initializer_list<int> semaines) {
  TypeDomaineHebdomadaire d;
  for (int s : semaines) d.Inclure(s);
  return d;
}

TEST(DomaineHebdomadaire, WeekKIsBitKModEightOfByteKDivEight) {
  const TypeDomaineHebdomadaire d = SemainesDomaineHebdomadaire({1, 8, 52});
  EXPECT_EQ(d.Octets[0], 0x02);
  EXPECT_EQ(d.Octets[1], 0x01);
  // Week 52 lands in byte 52 / 8 = 6 at bit 52 % 8 = 4, which is 0x10.
  EXPECT_EQ(d.Octets[6], 0x10);
  EXPECT_EQ(DomaineVersInt64(d), (1ll << 1) | (1ll << 8) | (1ll << 52));
  EXPECT_EQ(DomaineVersInt64(DOMAINE_COMPLET), MASQUE_SEMAINES_VALIDES);
  // Weeks outside 1 to 52 are never stored.
  TypeDomaineHebdomadaire e;
  e.Inclure(0);
  e.Inclure(53);
  EXPECT_EQ(DomaineVersInt64(e), 0);
  EXPECT_FALSE(d.Contient(0));
  EXPECT_TRUE(d.Contient(52));
}

TEST(DomaineHebdomadaire, EqualityIgnoresBitsOutsideTheWeeks) {
  TypeDomaineHebdomadaire a = SemainesDomaineHebdomadaire({3, 40});
  TypeDomaineHebdomadaire b = a;
  b.Octets[0] |= 0x01;  // bit 0
  b.Octets[6] |= 0xE0;  // bits 53 to 55
  EXPECT_TRUE(DomainesEgaux(a, b));
  EXPECT_FALSE(DomainesDifferents(a, b));
  EXPECT_EQ(ComparerDomaines(a, b), 0);
  // The stray bits are still set in b, so the difference found below comes from week 40 alone.
  b.Exclure(40);
  EXPECT_FALSE(DomainesEgaux(a, b));
  EXPECT_TRUE(DomainesDifferents(a, b));
  TypeDomaineHebdomadaire c;
  CopierDomaine(a, c);
  EXPECT_TRUE(DomainesEgaux(a, c));
  // -1 sets all 64 bits, and only the 52 week bits take part in the comparison.
  EXPECT_TRUE(DomainesEgaux(Int64VersDomaine(-1), DOMAINE_COMPLET));
}

TEST(DomaineHebdomadaire, CountsTheStoredWeeks) {
  EXPECT_EQ(NombreSemainesDomaine(DOMAINE_COMPLET), 52);
  EXPECT_EQ(NombreSemainesDomaine(DOMAINE_VIDE), 0);
  TypeDomaineHebdomadaire d = SemainesDomaineHebdomadaire({5});
  d.Octets[0] |= 0x01;
  EXPECT_EQ(NombreSemainesDomaine(d), 1);  // bit 0 is not counted
  // 0x20 is bit 5 of byte 6, so 6 * 8 + 5 = 53.
  d.Octets[6] |= 0x20;
  EXPECT_EQ(NombreSemainesDomaine(d), 2);  // bit 53 is
}

TEST(DomaineHebdomadaire, TextGivesRunsOfWeeks) {
  struct Cas {
    std::initializer_list<int> semaines;
    const char* texte;
  };
  // Two neighbouring weeks already form a run, so 7 and 8 give 7..8.
  const Cas cas[] = {
      {{1, 2, 3, 5}, "[1..3,5]"}, {{7, 8}, "[7..8]"}, {{7}, "[7]"}, {{}, "[]"},
      {{52}, "[52]"},             {{1, 3, 50, 51, 52}, "[1,3,50..52]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(DomaineVersChaine(SemainesDomaineHebdomadaire(c.semaines)), c.texte);
  EXPECT_EQ(DomaineVersChaine(DOMAINE_COMPLET), "[1..52]");
  TypeDomaineHebdomadaire horsSemaines;
  // Sets bits 53 to 55 only, and none of them may appear in the text.
  horsSemaines.Octets[6] = 0xE0;
  EXPECT_EQ(DomaineVersChaine(horsSemaines), "[]");
}

TEST(DomaineHebdomadaire, OrderPutsTheHolderOfTheFirstDifferingWeekFirst) {
  EXPECT_EQ(ComparerDomaines(SemainesDomaineHebdomadaire({2}), SemainesDomaineHebdomadaire({3})), -1);
  EXPECT_EQ(ComparerDomaines(SemainesDomaineHebdomadaire({3}), SemainesDomaineHebdomadaire({2})), 1);
  EXPECT_EQ(ComparerDomaines(SemainesDomaineHebdomadaire({2, 9}), SemainesDomaineHebdomadaire({2, 10})), -1);
  // The holder of the differing week comes first, so an empty set sorts after any other.
  EXPECT_EQ(ComparerDomaines(SemainesDomaineHebdomadaire({2}), SemainesDomaineHebdomadaire({})), -1);
  // The first difference is week 1, held by the second set, although both contain 52.
  EXPECT_EQ(ComparerDomaines(SemainesDomaineHebdomadaire({52}), SemainesDomaineHebdomadaire({1, 52})), 1);
}

}  // namespace
}  // namespace tq
