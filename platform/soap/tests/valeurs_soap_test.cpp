/*
 * Exercises the conversions between XML Schema text and C++ values, in both directions. Tables of
 * accepted and refused texts drive the readers, and written values are compared with exact text or
 * read back. The tests of dates with a time run in a fixture that fixes the process time zone,
 * since their results depend on the local offset.
 */
#include "platform/soap/valeurs_soap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace tq {
namespace {

// One row of the integer table; valeur is compared only when accepte is true.
struct CasEntier {
  const char* texte;
  int64_t minimum, maximum;
  bool accepte;
  int64_t valeur;
};

TEST(ValeursSoap, IntegersKeepTheirTypeRangeWithoutWrapping) {
  const CasEntier cas[] = {
      {"0", 0, 4294967295LL, true, 0},
      {" 42\n", 0, 4294967295LL, true, 42},
      {"+7", 0, 65535, true, 7},
      {"-0", 0, 65535, true, 0},
      {"007", -10, 10, true, 7},
      {"-1", 0, 4294967295LL, false, 0},
      {"4294967295", 0, 4294967295LL, true, 4294967295LL},
      {"4294967296", 0, 4294967295LL, false, 0},
      {"65536", 0, 65535, false, 0},
      {"-2147483648", -2147483648LL, 2147483647, true, -2147483648LL},
      {"2147483648", -2147483648LL, 2147483647, false, 0},
      {"99999999999999999999999", -2147483648LL, 2147483647, false, 0},
      {"-9223372036854775809", INT64_MIN, INT64_MAX, false, 0},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
      {"", 0, 10, false, 0},
      {"+", 0, 10, false, 0},
      {"1 2", 0, 100, false, 0},
      {"1.0", 0, 100, false, 0},
      {"0x10", 0, 100, false, 0},
  };
  for (const CasEntier& c : cas) {
    // No row expects -99, so a reader that reported success without storing a value would be
    // noticed.
    int64_t v = -99;
    EXPECT_EQ(LireEntierXsd(c.texte, c.minimum, c.maximum, v), c.accepte) << c.texte;
    if (c.accepte) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
  }
}

TEST(ValeursSoap, BooleansAndDoublesInXmlSchemaForm) {
  bool b = false;
  for (const char* vrai : {"true", "1", " true "}) EXPECT_TRUE(LireBooleenXsd(vrai, b) && b) << vrai;
  for (const char* faux : {"false", "0"}) EXPECT_TRUE(LireBooleenXsd(faux, b) && !b) << faux;
  for (const char* non : {"TRUE", "yes", "2", ""}) EXPECT_FALSE(LireBooleenXsd(non, b)) << non;

  double d = 0;
  // These values have exact binary forms, so they can be compared with strict equality.
  const std::pair<const char*, double> reels[] = {{"1.5", 1.5}, {"-0.25", -0.25}, {"+3", 3}, {".5", 0.5},
                                                   {"5.", 5},    {"1e3", 1000},    {"2.5E-1", 0.25}};
  for (const auto& [t, v] : reels) {
    EXPECT_TRUE(LireReelXsd(t, d)) << t;
    EXPECT_EQ(d, v) << t;
  }
  EXPECT_TRUE(LireReelXsd("INF", d) && std::isinf(d) && d > 0);
  EXPECT_TRUE(LireReelXsd("-INF", d) && std::isinf(d) && d < 0);
  EXPECT_TRUE(LireReelXsd("NaN", d) && std::isnan(d));
  // Several of these, such as "inf" and "nan", are forms that from_chars itself would take, so
  // they show that the stricter check comes first.
  for (const char* non : {"1,5", "inf", "nan", "Infinity", "0x1p3", "1e", ".", "", "1.5.2", "- 1"})
    EXPECT_FALSE(LireReelXsd(non, d)) << non;

  // 0.1 and 1/48 have no exact binary form and 5e-324 is the smallest positive double, so equality
  // after the round trip needs enough digits to be written.
  for (double v : {0.1, 1.0 / 48, -1e300, 5e-324, 123456789.0}) {
    std::string s;
    AjouterReelXsd(s, v);
    EXPECT_EQ(s.find(','), std::string::npos);
    EXPECT_TRUE(LireReelXsd(s, d)) << s;
    EXPECT_EQ(d, v) << s;
  }
  std::string s;
  AjouterReelXsd(s, std::numeric_limits<double>::quiet_NaN());
  AjouterReelXsd(s, -std::numeric_limits<double>::infinity());
  // Both calls append to the same string and add no separator.
  EXPECT_EQ(s, "NaN-INF");
}

TEST(ValeursSoap, DatesAreTheDatePartAndRefuseImpossibleDays) {
  TDateTime d = 0;
  EXPECT_TRUE(LireDateXsd("2009-09-07", d));
  EXPECT_EQ(d, EncoderDate(2009, 9, 7));
  EXPECT_TRUE(LireDateXsd("2009-09-07+02:00", d));
  EXPECT_EQ(d, EncoderDate(2009, 9, 7));
  // Day 0 is 30/12/1899, so the day before it is -1.
  EXPECT_TRUE(LireDateXsd("1899-12-29Z", d));
  EXPECT_EQ(d, -1);
  for (const char* non : {"2009-02-29", "2009-13-01", "0000-01-01", "09-09-07", "2009-9-7", "2009-09-07T00:00:00"})
    EXPECT_FALSE(LireDateXsd(non, d)) << non;

  std::string s;
  // The 0.75 stands for 18:00, which is dropped and does not round the date up.
  EXPECT_TRUE(AjouterDateXsd(s, EncoderDate(2009, 9, 7) + 0.75));
  EXPECT_EQ(s, "2009-09-07");
  s.clear();
  // The whole part, -1, gives the day and the quarter counts forwards from its midnight; rounding
  // down to -2 would give the 28th.
  EXPECT_TRUE(AjouterDateXsd(s, -1.25));  // 29/12/1899 06:00
  EXPECT_EQ(s, "1899-12-29");
  EXPECT_FALSE(AjouterDateXsd(s, 1e9));
  EXPECT_FALSE(AjouterDateXsd(s, std::numeric_limits<double>::quiet_NaN()));
}

// Runs its tests in the Paris time zone, then restores the zone of the process, which other tests
// share.
class ValeursSoapFuseau : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    ancien_ = tz ? tz : "";
    // Tells an unset TZ from an empty one, so that TearDown can remove the variable instead of
    // leaving it empty.
    avait_ = tz != nullptr;
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
  void TearDown() override {
    if (avait_) setenv("TZ", ancien_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string ancien_;
  bool avait_ = false;
};

TEST_F(ValeursSoapFuseau, DateTimesAreReadAsLocalAndWrittenWithTheLocalOffset) {
  TDateTime d = 0;
  const TDateTime midi = EncoderDate(2009, 1, 15) + 0.5;
  EXPECT_TRUE(LireDateHeureXsd("2009-01-15T12:00:00", d));
  EXPECT_DOUBLE_EQ(d, midi);
  EXPECT_TRUE(LireDateHeureXsd("2009-01-15T11:00:00Z", d));
  EXPECT_DOUBLE_EQ(d, midi);
  // 06:00 at five hours west of UTC is 11:00 UTC, which is 12:00 in Paris in winter.
  EXPECT_TRUE(LireDateHeureXsd("2009-01-15T06:00:00-05:00", d));
  EXPECT_DOUBLE_EQ(d, midi);
  // Summer time: two hours east of UTC.
  EXPECT_TRUE(LireDateHeureXsd("2009-07-15T10:00:00.500Z", d));
  // 10:00:00.5 UTC is 12:00:00.5 local. The tolerance of 1e-9 day is about 0.09 ms, finer than the
  // millisecond being checked.
  EXPECT_NEAR(d, EncoderDate(2009, 7, 15) + 0.5 + 0.5 / 86400, 1e-9);
  EXPECT_TRUE(LireDateHeureXsd("2009-01-15T24:00:00", d));
  // Hour 24 is midnight at the start of the next day.
  EXPECT_DOUBLE_EQ(d, EncoderDate(2009, 1, 16));
  for (const char* non : {"2009-01-15", "2009-01-15T12:00", "2009-01-15T12:60:00", "2009-01-15T12:00:00+25:00",
                          "2009-01-15T24:00:01", "2009-01-15 12:00:00", "2009-01-15T12:00:00."})
    EXPECT_FALSE(LireDateHeureXsd(non, d)) << non;

  std::string s;
  EXPECT_TRUE(AjouterDateHeureXsd(s, midi));
  EXPECT_EQ(s, "2009-01-15T12:00:00+01:00");
  s.clear();
  EXPECT_TRUE(AjouterDateHeureXsd(s, EncoderDate(2009, 7, 15) + 0.5 + 0.25 / 86400));
  EXPECT_EQ(s, "2009-07-15T12:00:00.250+02:00");
  // The text carries +02:00, so reading it back also goes through the conversion from UTC to local
  // time.
  EXPECT_TRUE(LireDateHeureXsd(s, d));
  EXPECT_NEAR(d, EncoderDate(2009, 7, 15) + 0.5 + 0.25 / 86400, 1e-9);
}

}  // namespace
}  // namespace tq
