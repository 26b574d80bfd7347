/*
 * Checks the week numbering of TMethodesCalendrier against Python's ISO weeks, then against
 * hand-worked weeks counted from a first date. The static assertions fix the argument types at
 * compile time, so swapping the first date and the date does not build. The remaining test feeds
 * dates that cannot be converted and expects EConvertError.
 */
#include "base/domaines/calendrier.h"

#include <gtest/gtest.h>

#include "base/tests/reference_python.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "base/core/exception.h"

namespace tq {
namespace {

// The first date cannot take the place of the date, nor the reverse.
static_assert(std::is_invocable_v<decltype(&TMethodesCalendrier::NumeroSemaine), bool, TDateDebut, TDateTime>);
static_assert(!std::is_invocable_v<decltype(&TMethodesCalendrier::NumeroSemaine), bool, TDateTime, TDateDebut>);
static_assert(!std::is_invocable_v<decltype(&TMethodesCalendrier::NumeroSemaine), bool, TDateTime, TDateTime>);
static_assert(!std::is_invocable_v<decltype(&TMethodesCalendrier::SemaineEtJour), TDateTime, TDateDebut>);

TEST(Calendrier, IsoWeeksAgreeWithPython) {
  long jour;
  int a, m, j, semaine, lignes = 0;
  for (const std::string& ligne : LignesPython("iso_weeks.py")) {
    ASSERT_EQ(std::sscanf(ligne.c_str(), "%ld %d %d %d %d", &jour, &a, &m, &j, &semaine), 5) << ligne;
    ++lignes;
    // 18:00 of that day; before the origin the fraction carries the sign.
    const TDateTime soir = jour < 0 ? jour - 0.75 : jour + 0.75;
    ASSERT_EQ(TMethodesCalendrier::NumeroSemaine(true, TDateDebut{0}, soir), semaine)
        << a << "-" << m << "-" << j;
  }
  // Without this floor, a script that printed nothing would let the loop, and so the test, pass
  // with no comparison made.
  EXPECT_GT(lignes, 18000);
}

TEST(Calendrier, UnreadableDatesRaise) {
  EXPECT_THROW(TMethodesCalendrier::NumeroSemaine(false, TDateDebut{0}, 0.0 / 0.0), EConvertError);
  EXPECT_THROW(TMethodesCalendrier::SemaineEtJour(TDateDebut{1e300}, 0), EConvertError);
  EXPECT_THROW(TMethodesCalendrier::NumeroSemaine(true, TDateDebut{0}, -1e7), EConvertError);
}

TEST(Calendrier, RelativeWeeksCountFromTheFirstDate) {
  const TDateTime debut = EncoderDate(2024, 9, 2) + 0.6;  // the time of day plays no part
  const TDateDebut d{debut};
  struct Cas {
    double decalage;
    int semaine;
    int jour;
  };
  // The week is the day offset divided by 7, rounded down, plus 1. For -8 that is -2 + 1 = -1, and
  // the day is -8 + 14 = 6. For 364 it is 52 + 1 = 53, day 0.
  const Cas cas[] = {{0, 1, 0},  {6, 1, 6},   {7, 2, 0},    {-1, 0, 6},
                     {-7, 0, 0}, {-8, -1, 6}, {-14, -1, 0}, {364, 53, 0}};
  for (const Cas& c : cas) {
    // The first date is at 0.6 of its day and this one at 0.1, so subtracting before dropping the
    // fractions would put offset 0 in the previous week.
    const TDateTime date = EncoderDate(2024, 9, 2) + c.decalage + 0.1;
    EXPECT_EQ(TMethodesCalendrier::NumeroSemaine(false, d, date), c.semaine) << c.decalage;
    const TSemaineEtJour sj = TMethodesCalendrier::SemaineEtJour(d, date);
    EXPECT_EQ(sj.Semaine, c.semaine) << c.decalage;
    EXPECT_EQ(sj.Jour, c.jour) << c.decalage;
  }
}

}  // namespace
}  // namespace tq
