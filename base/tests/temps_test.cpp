/*
 * Tests durations held as a Double counted in days, and the conversion of times to and from text.
 * The Duree and FormateurDuree tests cover comparison with a tolerance, the 8-byte stream image,
 * and a debug text that can be parsed back to the same value. The CustomTime tests turn whole
 * seconds, minutes or hundredths of an hour into masked strings, with the rounding on each path.
 * NaN stands for an empty duration, and the infinities are valid values throughout the duration
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/trace/traceur.h"
#include "base/temps/custom_time.h"
#include "base/temps/duree.h"
#include "base/temps/formateur_duree.h"

namespace tq {
namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double InfTemps = std::numeric_limits<double>::infinity();

// The tolerance grows with the operands but does not shrink below 1e-12 near zero: a gap of 1e-7
// is ignored at 1e6, while 1e-11 counts at 1. NaN equals itself and sorts below everything, even
// minus infinity, which gives a total order that plain Double comparison lacks.
TEST(Duree, ComparaisonAvecTolerance) {
  struct Cas {
    double a, b;
    int attendu;
  } cas[] = {
      {1, 1 + 1e-13, 0},   {1, 1 + 1e-11, -1}, {0, 1e-12, 0},  {0, 2e-12, -1},
      {1e6, 1e6 + 1e-7, 0}, {2, 1, 1},         {InfTemps, InfTemps, 0},  {-InfTemps, InfTemps, -1},
      {Nan, Nan, 0},        {1e308, InfTemps, -1},        {Nan, -InfTemps, -1},   {5, Nan, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    EXPECT_EQ(ComparerDoubles(c.a, c.b), c.attendu);
    // Swapping the operands must flip the sign, so no pair can be ordered both ways.
    EXPECT_EQ(ComparerDoubles(c.b, c.a), -c.attendu);
  }
  TypeDureeStockee d;
  d.Affecter(1.5);
  // 1.5 days times 24 gives 36 hours.
  EXPECT_EQ(d.Fois(24), 36);
  EXPECT_TRUE(d == 1.5);
  EXPECT_TRUE(d > 1.0);
  EXPECT_FALSE(d.EstVide());
  d.Affecter(Nan);
  EXPECT_TRUE(d.EstVide());
  d.Affecter(-InfTemps);
  EXPECT_TRUE(d.EstInfinie());
}

TEST(Duree, FluxEtTrace) {
  auto* flux = new TMemoryStream;
  // A formatter is freed by its owner, not at its last release.
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  TypeDureeStockee d;
  d.Affecter(1.5);
  EXPECT_EQ(EcrireDuree(f.get(), d), 8);
  d.Affecter(-InfTemps);
  EXPECT_EQ(EcrireDuree(f.get(), d), 8);
  // The value alone: the little-endian image of the Double.
  EXPECT_EQ(std::string(flux->Contenu()).substr(0, 8), std::string("\0\0\0\0\0\0\xF8\x3F", 8));
  flux->SetPosition(0);
  TypeDureeStockee lu;
  EXPECT_EQ(LireDuree(f.get(), lu), 8);
  EXPECT_EQ(lu.Valeur, 1.5);
  EXPECT_EQ(LireDuree(f.get(), lu), 8);
  EXPECT_EQ(lu.Valeur, -InfTemps);
  // At the end of the stream the result is -1 instead of a byte count, and the variable keeps its
  // former value.
  EXPECT_EQ(LireDuree(f.get(), lu), -1);  // nothing left
  EXPECT_EQ(lu.Valeur, -InfTemps);

  TCustomTraceur traceur;
  d.Affecter(0.5);
  EXPECT_EQ(TracerDuree(d, &traceur), "TypeDureeStockee\r\nValeur = 0.5 soit 12 heures\r\n");
}

// The number is followed by its split into days, hours, minutes, seconds and milliseconds, with
// zero parts left out. 1/1024 of a day is 84.375 seconds, hence 1 minute 24 seconds 375. 1e-8 of a
// day is 0.864 milliseconds, too small for any part, so nothing follows "soit". A negative value
// puts its sign after "soit" and splits the absolute value.
TEST(FormateurDuree, TextesDeDebogage) {
  struct Cas {
    double v;
    const char* texte;
  } cas[] = {
      {Nan, "NAN"},
      {InfTemps, "+ infini"},
      {-InfTemps, "- infini"},
      {0, "0"},
      {1.0, "1 soit 1 jour"},
      {1.5, "1.5 soit 1 jour 12 heures"},
      {0.5, "0.5 soit 12 heures"},
      {-0.5, "-0.5 soit-  12 heures"},
      {2.25, "2.25 soit 2 jours 6 heures"},
      {1 + 1.0 / 1024, "1.0009765625 soit 1 jour 1 minute 24 secondes 375 milli-secondes"},
      {0.0001, "0.0001 soit 8 secondes 640 milli-secondes"},
      {1e-8, "1E-8 soit"},
      {1e20, "1E20 soit 100000000000000000000 jours"},
  };
  for (const auto& c : cas) EXPECT_EQ(FormateurDureePourDebogage().VersChaine(c.v), c.texte);
}

TEST(FormateurDuree, LectureAllerRetourEtErreurs) {
  const auto& f = FormateurDureePourDebogage();
  // The comparison below is exact, so the text has to carry enough digits to restore the same
  // Double. The part from "soit" onwards must be accepted by the parser.
  for (double v : {1.0, 0.5, -0.5, 2.25, 1e-8, 1e20, -123456.789, InfTemps, -InfTemps}) {
    double lu = 0;
    ASSERT_TRUE(f.DepuisChaine(f.VersChaine(v), lu)) << v;
    EXPECT_EQ(lu, v);
  }
  double lu = 0;
  EXPECT_TRUE(f.DepuisChaine("NAN", lu));
  EXPECT_TRUE(std::isnan(lu));
  EXPECT_TRUE(f.DepuisChaine("2.25 soit 2 jours 6 heures", lu));
  EXPECT_EQ(lu, 2.25);
  EXPECT_TRUE(f.DepuisChaine("+3", lu));
  EXPECT_EQ(lu, 3);
  EXPECT_TRUE(f.DepuisChaine("1.5E+2", lu));
  EXPECT_EQ(lu, 150);

  // Parsing is strict: words are case-sensitive, the decimal separator is a point, leading blanks
  // and trailing characters are refused, and so is 1e999, which exceeds a Double.
  for (const char* mauvais : {"abc", "", " 1", "1,5", "1.5x", "nan", "+ INFINI", "1e", "-", ".", "1e999",
                              "0x10", "1..2"}) {
    // Reset on each pass, so that the NaN checked below comes from this call and not from the
    // previous text.
    lu = 0;
    EXPECT_FALSE(f.DepuisChaine(mauvais, lu)) << mauvais;
    EXPECT_TRUE(std::isnan(lu));
  }
  EXPECT_EQ(MessageChaineEnDuree("abc"), "Impossible de convertir en durée la chaîne \"abc\".");
  // The faulty text is inserted as it stands: "%s" is not taken as a format. The second argument
  // is added after a space.
  EXPECT_EQ(MessageChaineEnDuree("%s", "(ligne 3)"),
            "Impossible de convertir en durée la chaîne \"%s\". (ligne 3)");
}

// A 0 pads with a zero and a # with a blank, but extra digits are not cut: mask "0" shows 123
// whole. An empty mask or "*" shows nothing for zero. A bracketed part disappears when no digits
// are left for it, so "[(0)]" gives "(7)" for 7 and nothing for 0.
TEST(CustomTime, Masques) {
  struct Cas {
    const char* masque;
    uint64_t v;
    const char* texte;
  } cas[] = {
      {"00", 7, "07"},  {"0", 123, "123"}, {"#0", 5, " 5"},  {"00", 0, "00"}, {"0", 0, "0"},
      {"", 42, "42"},   {"", 0, ""},       {"*", 0, ""},     {"*", 305, "305"}, {"h0", 4, "h4"},
      {"0*", 123, "0123"}, {"[(0)]", 0, ""}, {"[(0)]", 7, "(7)"}, {"x[a[b]]0", 5, "x5"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TCustomTime::FormaterEntierSelonMasque(c.masque, c.v), c.texte) << c.masque;
}

// SecondesEnChaine truncates: 5999 seconds are 1.6664 hours, shown as 1.66.
// SecondesEnChaineHeuresMinutes without the suffix rounds to the nearest minute with halves going
// down: 90 seconds give 0.01 and 91 give 0.02. In hundredths, the "h" separator and the suffix
// have no effect and a comma is used. INT64_MIN is included because its absolute value does not
// fit in an int64_t.
TEST(CustomTime, TextesDeDurees) {
  using T = TCustomTime;
  struct Cas {
    std::string obtenu, attendu;
  } cas[] = {
      {T::SecondesEnChaine(TModeSecondes::HeuresMinutes, "h", 5400, "", "", ""), "1h30"},
      {T::SecondesEnChaine(TModeSecondes::HeuresDecimales, "", 5400, "", "", ""), "1,50"},
      {T::SecondesEnChaine(TModeSecondes::HeuresMinutesSecondes, ":", -3725, "00", "", ""),
       "-01:02:05"},
      {T::SecondesEnChaine(TModeSecondes::HeuresMinutes, "", 9000, "0", "00", ""), "230"},
      {T::SecondesEnChaine(TModeSecondes::HeuresDecimales, ".", 5999, "#0", "00", ""), " 1.66"},
      {T::SecondesEnChaineHeuresMinutes(9000, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                        TSeparateurHeures("h"), TGroupesMilliers::Sans,
                                        TPrefixeHeures("0")),
       "02h30"},
      {T::SecondesEnChaineHeuresMinutes(9000, TMinutesEn::Minutes, TSuffixeMn::Avec,
                                        TSeparateurHeures("h"), TGroupesMilliers::Sans,
                                        TPrefixeHeures("0")),
       "02h30mn00s"},
      {T::SecondesEnChaineHeuresMinutes(9000, TMinutesEn::Centiemes, TSuffixeMn::Avec,
                                        TSeparateurHeures("h"), TGroupesMilliers::Sans,
                                        TPrefixeHeures("0")),
       "02,50"},
      {T::SecondesEnChaineHeuresMinutes(90, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                        TSeparateurHeures(), TGroupesMilliers::Sans,
                                        TPrefixeHeures()),
       "0.01"},
      {T::SecondesEnChaineHeuresMinutes(91, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                        TSeparateurHeures(), TGroupesMilliers::Sans,
                                        TPrefixeHeures()),
       "0.02"},
      {T::SecondesEnChaineHeuresMinutes(-(1234 * 3600 + 300), TMinutesEn::Minutes,
                                        TSuffixeMn::Sans, TSeparateurHeures("h"),
                                        TGroupesMilliers::Avec, TPrefixeHeures(" ")),
       "- 1 234h05"},
      {T::SecondesEnChaineHeuresMinutes(1000005LL * 3600, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                        TSeparateurHeures("h"), TGroupesMilliers::Avec,
                                        TPrefixeHeures()),
       "1 000 005h00"},
      {T::SecondesEnChaineHeuresMinutes(12 * 3600, TMinutesEn::Minutes, TSuffixeMn::Sans,
                                        TSeparateurHeures("h"), TGroupesMilliers::Sans,
                                        TPrefixeHeures("0")),
       "12h00"},
      {T::SecondesEnChaine(TModeSecondes::HeuresMinutes, "h", INT64_MIN, "", "", ""),
       "-2562047788015215h30"},
      {T::MinutesEnChaine(-65), "-1.05"},
      {T::MinutesEnChaine(5), "0.05"},
      {T::MinutesEnChaine(600), "10.00"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu);
}

// Hundredths of an hour become minutes by a factor of 60/100, rounded to the nearest: 1 gives 0.6,
// so 1. The other way, 1 minute is 1.67 hundredths, so 2, and 20 minutes are 33.3, so 33.
TEST(CustomTime, CentiemesMinutesEtHeures) {
  EXPECT_EQ(TCustomTime::CentiemesEnMinutes(150), 90);
  EXPECT_EQ(TCustomTime::CentiemesEnMinutes(-150), -90);
  EXPECT_EQ(TCustomTime::CentiemesEnMinutes(1), 1);
  EXPECT_EQ(TCustomTime::MinutesEnCentiemes(90), 150);
  EXPECT_EQ(TCustomTime::MinutesEnCentiemes(1), 2);
  EXPECT_EQ(TCustomTime::MinutesEnCentiemes(20), 33);
  EXPECT_EQ(TCustomTime::MinutesEnCentiemes(-90), -150);
  // Times 100/60, the smallest int32_t no longer fits in 32 bits, so the result has to be wider.
  EXPECT_EQ(TCustomTime::MinutesEnCentiemes(INT32_MIN), -3579139413LL);

  // The result is a fraction of a day. Hour 24 is accepted and gives a full day, whereas minute 60
  // throws.
  EXPECT_EQ(TCustomTime::EncoderHeure(24, 0), 1.0);
  EXPECT_DOUBLE_EQ(TCustomTime::EncoderHeure(18, 0), 0.75);
  EXPECT_DOUBLE_EQ(TCustomTime::EncoderHeure(0, 30), 30.0 / 1440);
  EXPECT_THROW(TCustomTime::EncoderHeure(8, 60), EConvertError);
}

}  // namespace
}  // namespace tq
