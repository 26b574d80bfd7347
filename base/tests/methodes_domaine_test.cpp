/*
 * Checks text trimming and splitting, then sets of weeks held in a 64-bit mask where week n is bit
 * n and the valid weeks are 1 to 52. De builds both inputs and expected masks, so a test can name
 * weeks instead of bits. Many methods write to an output argument, and reusing one variable
 * between calls also shows that the old content is replaced.
 */
#include "base/domaines/methodes_domaine.h"

#include <gtest/gtest.h>

#include "base/chaines/methodes_chaine.h"

namespace tq {
namespace {

// Sets one bit per number, so De({1, 3}) is 2 + 8 = 10 and duplicates merge. Numbers must lie in 0
// to 63, the width of the shift. Those outside 1 to 52 are allowed, to test how the methods treat
// them.
TypeDomaine De(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.Bits |= uint64_t{1} << s;
  return d;
}

TEST(MethodesChaine, BlanksTabsAndCharacters) {
  std::string t = "  \tx ";
  // The result is the number of characters removed: two spaces and a tab in front, one space
  // behind.
  EXPECT_EQ(TMethodesChaine::SupprimerEspaces(t), 4);
  EXPECT_EQ(t, "x");
  t = "\t\t";
  EXPECT_EQ(TMethodesChaine::SupprimerEspacesFin(t), 2);
  EXPECT_EQ(t, "");
  t = " a b ";
  EXPECT_EQ(TMethodesChaine::SupprimerEspacesDebut(t), 1);
  EXPECT_EQ(t, "a b ");
  TypeJeuCaracteres jeu;
  // é is named by its one-byte code 0xE9, and must still match the é of the text.
  jeu.set('-').set(0xE9);
  t = "é-t-é ok";
  TMethodesChaine::SupprimerCaracteres(t, jeu);
  EXPECT_EQ(t, "t ok");
}

TEST(MethodesChaine, ExtractUpToTheSeparator) {
  std::string t = "a;b;c", tete;
  for (const char* attendu : {"a", "b", "c"}) {
    // The head goes to tete, the separator is dropped and t keeps the rest: "b;c", then "c". With
    // no separator left, the whole text is the head and t becomes empty.
    TMethodesChaine::ExtraireJusqua(t, ";", tete);
    EXPECT_EQ(tete, attendu);
  }
  EXPECT_EQ(t, "");
  t = "x::y";
  TMethodesChaine::ExtraireJusqua(t, "::", tete);
  EXPECT_EQ(tete, "x");
  EXPECT_EQ(t, "y");
  TMethodesChaine::ExtraireJusqua(t, ";", tete);
  EXPECT_EQ(tete, "y");
  // Empty input overwrites tete, which held "y".
  TMethodesChaine::ExtraireJusqua(t, ";", tete);
  EXPECT_EQ(tete, "");
}

TEST(MethodesDomaine, Scans) {
  const TypeDomaine d = De({3, 7, 9});
  EXPECT_EQ(TMethodesDomaine::PremiereSemaine(d), 3);
  EXPECT_EQ(TMethodesDomaine::DerniereSemaine(d), 9);
  EXPECT_EQ(TMethodesDomaine::NiemeSemaine(d, 2), 7);
  // Ranks start at 1. A rank of 0 or beyond the count gives 0, which is no week.
  EXPECT_EQ(TMethodesDomaine::NiemeSemaine(d, 4), 0);
  EXPECT_EQ(TMethodesDomaine::NiemeSemaine(d, 0), 0);
  EXPECT_EQ(TMethodesDomaine::NombreSemaines(d), 3);
  // Bits outside 1 to 52: the first-week scan reaches 55, the others do not.
  const TypeDomaine hors = De({0, 54, 60});
  EXPECT_EQ(TMethodesDomaine::PremiereSemaine(hors), 54);
  EXPECT_EQ(TMethodesDomaine::DerniereSemaine(hors), 0);
  EXPECT_EQ(TMethodesDomaine::NombreSemaines(hors), 0);
  EXPECT_EQ(TMethodesDomaine::NombreSemaines(De({1, 52, 53})), 2);
  TypeDomaine r;
  TMethodesDomaine::PremieresSemaines(De({2, 5, 8, 52, 53}), 2, r);
  EXPECT_EQ(r.Bits, De({2, 5}).Bits);
  // Asking for more weeks than exist gives those available up to 52, so 53 is left out.
  TMethodesDomaine::PremieresSemaines(De({2, 52, 53}), 5, r);
  EXPECT_EQ(r.Bits, De({2, 52}).Bits);
  EXPECT_EQ(TMethodesDomaine::EnInt64(De({1})), 2);
}

TEST(MethodesDomaine, Dates) {
  const TDateDebut debut{EncoderDate(2024, 9, 2)};
  // 10 days make one full week and 3 days, so the date falls in week 2. The first flag takes the
  // weeks before it, the second that week itself.
  const TDateTime d10 = debut.Date + 10;
  TypeDomaine r;
  TMethodesDomaine::DomaineDepuisDate(true, true, d10, debut, r);
  EXPECT_EQ(r.Bits, De({1, 2}).Bits);
  TMethodesDomaine::DomaineDepuisDate(true, false, d10, debut, r);
  EXPECT_EQ(r.Bits, De({1}).Bits);
  TMethodesDomaine::DomaineDepuisDate(false, true, d10, debut, r);
  EXPECT_EQ(r.Bits, De({2}).Bits);
  // Day 400 falls in week 58. The earlier weeks stop at 52, and the week itself does not exist.
  TMethodesDomaine::DomaineDepuisDate(true, true, debut.Date + 400, debut, r);
  EXPECT_EQ(TMethodesDomaine::NombreSemaines(r), 52);
  TMethodesDomaine::DomaineDepuisDate(false, true, debut.Date + 400, debut, r);
  EXPECT_EQ(r.Bits, 0u);
  TMethodesDomaine::DomaineDepuisDate(true, true, debut.Date - 1, debut, r);
  EXPECT_EQ(r.Bits, 0u);

  // The dates come in reverse order and are still accepted: 14 / 7 gives week 3 and 29 / 7 gives
  // week 5.
  TMethodesDomaine::DomaineEntreDates(r, debut.Date + 29, debut.Date + 14, debut);
  EXPECT_EQ(r.Bits, De({3, 4, 5}).Bits);
  // One date before the start empties the whole result.
  TMethodesDomaine::DomaineEntreDates(r, debut.Date - 3, debut.Date + 14, debut);
  EXPECT_EQ(r.Bits, 0u);
}

TEST(MethodesDomaine, Months) {
  const TDateDebut debut{EncoderDate(2024, 9, 1)};
  // Months count from that of the start date, with month n on bit n. Week 1 is in September, bit
  // 1, and week 6 starts on 6 October, bit 2.
  EXPECT_EQ(TMethodesDomaine::MoisDuDomaine(De({1, 5, 6}), debut), (1u << 1) | (1u << 2));
  // Week 52 in the month of the start date counts as month 13.
  const TDateDebut tard{EncoderDate(2024, 1, 1)};
  EXPECT_EQ(TMethodesDomaine::MoisDuDomaine(De({52}), tard), 1u << 12);
  EXPECT_EQ(TMethodesDomaine::MoisDuDomaine(De({}), debut), 0u);
}

}  // namespace
}  // namespace tq
