#include "base/temps/date_heure.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "base/core/exception.h"

namespace tq {
namespace {

struct CasDate {
  int annee, mois, jour;
  double valeur;
  int jourIso;
};

TEST(DateHeure, DatesConnues) {
  const CasDate cas[] = {
      {1899, 12, 30, 0, 6},      {1899, 12, 29, -1, 5},   {1900, 1, 1, 2, 1},
      {1900, 3, 1, 61, 4},       {2000, 1, 1, 36526, 6},  {2000, 2, 29, 36585, 2},
      {2024, 12, 30, 45656, 1},  {1, 1, 1, -693593, 1},   {9999, 12, 31, 2958465, 5},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeur);
    EXPECT_EQ(EncoderDate(c.annee, c.mois, c.jour), c.valeur);
    int a, m, j;
    // The fraction is the time of day on either side of the origin.
    DecoderDate(c.valeur + (c.valeur < 0 ? -0.75 : 0.75), a, m, j);
    EXPECT_EQ(a, c.annee);
    EXPECT_EQ(m, c.mois);
    EXPECT_EQ(j, c.jour);
    EXPECT_EQ(JourDeLaSemaineIso(c.valeur), c.jourIso);
  }
}

TEST(DateHeure, DatesInvalides) {
  const int cas[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                        {2024, 4, 31}, {0, 1, 1},     {10000, 1, 1}, {2024, 1, 0}};
  for (const auto& c : cas) {
    TDateTime d = 123;
    EXPECT_FALSE(EssayerEncoderDate(c[0], c[1], c[2], d));
    EXPECT_EQ(d, 123);
    EXPECT_THROW(EncoderDate(c[0], c[1], c[2]), EConvertError);
  }
}

TEST(DateHeure, HeuresEtAvantOrigine) {
  EXPECT_DOUBLE_EQ(EncoderTemps(6, 0, 0, 0), 0.25);
  EXPECT_THROW(EncoderTemps(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncoderTemps(1, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncoderTemps(1, 0, 0, 1000), EConvertError);
  // Before the origin the time of day still counts forwards.
  EXPECT_EQ(DateHeureVersChaine(-1.25), "29/12/1899 06:00:00");
  EXPECT_EQ(DateHeureVersChaine(EncoderDate(2024, 3, 5) + EncoderTemps(13, 7, 9, 400)),
            "05/03/2024 13:07:09");
  // A rounding that reaches midnight carries into the next day.
  EXPECT_EQ(DateHeureVersChaine(EncoderDate(2024, 3, 5) + 0.9999999999), "06/03/2024 00:00:00");
  EXPECT_THROW(DateHeureVersChaine(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

// The local clock's date and time, as the C library writes it (a second may
// pass between the readings).
TEST(DateHeure, MaintenantEstLHeureLocale) {
  auto local = [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char texte[32];
    std::strftime(texte, sizeof texte, "%d/%m/%Y %H:%M:%S", &tm);
    return std::string(texte);
  };
  const std::string avant = local();
  const std::string maintenant = DateHeureVersChaine(Maintenant());
  const std::string apres = local();
  EXPECT_TRUE(maintenant == avant || maintenant == apres) << maintenant;
}

}  // namespace
}  // namespace tq
