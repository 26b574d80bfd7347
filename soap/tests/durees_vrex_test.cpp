/*
 * Checks the two readers of typed durations: one gives places of a grid, within bounds and for a
 * number of places per hour, the other signed minutes. Both return a code and write the value
 * through a reference, which a blank text or a lone sign leaves untouched with code 0.
 * Hand-written rows fix the edge cases, then generated texts are compared with a Python reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "soap/messages/durees_vrex.h"

namespace tq {
namespace {

// No row expects this value as a result, so finding it afterwards means the reader did not write
// its output.
constexpr int32_t Inchange = -777;

TEST(DureesVrex, PlacesOfHalfHours) {
  struct Cas {
    const char* texte;
    int32_t minimum, maximum;
    uint8_t code;
    int32_t places;
  };
  // At two places per hour, "1h15" is 75 minutes, two places and a remainder: code 4 with 2
  // places. Past a bound the value is clamped to it, so "10" is 20 places but gives 19 under a
  // maximum of 19, with code 2.
  for (const Cas& k : std::vector<Cas>{
           {"1h30", 0, 20, 0, 3},        {"1,5", 0, 20, 0, 3},       {"1.5", 0, 20, 0, 3},
           {"1,05", 0, 20, 4, 2},        {"1,25", 0, 20, 4, 2},      {" 2 ", 0, 20, 0, 4},
           {"1h15", 0, 20, 4, 2},        {"1h60", 0, 20, 3, 2},      {"1h30m", 0, 20, 3, 3},
           {"2,999", 0, 20, 3, 5},       {"", 0, 20, 0, Inchange},   {"+", 0, 20, 0, Inchange},
           {" \t\r\n", 0, 20, 0, Inchange}, {"-", 0, 20, 0, Inchange}, {"-1h", 0, 20, 1, 0},
           {"25", 0, 20, 2, 20},         {"250000000000000", 0, 20, 2, 20},
           {"-3", -4, 20, 1, -4},        {"-2", -4, 20, 0, -4},      {"+1:", 0, 20, 0, 2},
           {"h", 0, 20, 0, 0},           {"1x2x", 0, 20, 3, 2},      {"10", 0, 19, 2, 19},
           {"-99999999999999999999", std::numeric_limits<int32_t>::min(), 0, 1, std::numeric_limits<int32_t>::min()},
       }) {
    int32_t places = Inchange;
    EXPECT_EQ(LireDureeEnPlacesGrille(k.texte, k.minimum, k.maximum, places, 2), k.code) << k.texte;
    EXPECT_EQ(places, k.places) << k.texte;
  }
  // The bounds stop the text at its first character beyond them: "25" at its
  // second, so "25x" is not malformed; a text under the minimum is only
  // clamped at its last character when positive.
  int32_t places = 0;
  EXPECT_EQ(LireDureeEnPlacesGrille("25xx", 0, 20, places, 2), DureeAuDessusMaximum);
  EXPECT_EQ(LireDureeEnPlacesGrille("1", 5, 20, places, 2), DureeSousMinimum);
  EXPECT_EQ(places, 5);
  // Places of a quarter and of an hour.
  EXPECT_EQ(LireDureeEnPlacesGrille("1h15", 0, 100, places, 4), DureeLue);
  EXPECT_EQ(places, 5);
  EXPECT_EQ(LireDureeEnPlacesGrille("1h30", 0, 100, places, 1), DureeNonEntiere);
  EXPECT_EQ(places, 1);
}

TEST(DureesVrex, SignedMinutes) {
  struct Cas {
    const char* texte;
    uint8_t code;
    int32_t minutes;
  };
  // A bare number is in hours, so "90" gives 5400. Code 3 keeps what was read before the refused
  // character: "1h60" stops at 1h6, or 66 minutes. Hours are held to 32 bits too: 35791394 hours
  // and 7 minutes reach 2147483647 exactly, and an eighth minute fits only below zero.
  for (const Cas& k : std::vector<Cas>{
           {"1:30", 0, 90},     {"-0h45", 0, -45},      {"1,5", 0, 65},    {"1h60", 3, 66},
           {"", 0, Inchange},   {" - ", 0, Inchange},   {"90", 0, 5400},   {"1h2h", 3, 62},
           {":59", 0, 59},      {"35791394", 0, 2147483640}, {"35791394h7", 0, 2147483647},
           {"35791394h8", 3, 2147483640}, {"-35791394h8", 0, -2147483648}, {"99999999999", 3, 599999940},
       }) {
    int32_t minutes = Inchange;
    EXPECT_EQ(LireDureeEnMinutes(k.texte, minutes), k.code) << k.texte;
    EXPECT_EQ(minutes, k.minutes) << k.texte;
  }
}

std::string Hexa(const std::string& s) {
  static const char* chiffres = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) h += {chiffres[c >> 4], chiffres[c & 15]};
  // Hexadecimal keeps blanks and tabs inside one word of the space-separated request line; "-"
  // stands for the empty text, which would otherwise vanish.
  return s.empty() ? "-" : h;
}

// Generated texts of digits, separators, signs and blanks, against the
// reference written from the readers' description.
TEST(DureesVrex, AgreeWithReference) {
  // The seed is fixed, so a failing text comes back on the next run.
  std::mt19937 aleatoire(1789);
  const std::string alphabet = "0123456789012345678901234567890123456789,.h:m+- \tx";
  std::ostringstream entree;
  struct Lecture {
    std::string texte;
    int32_t minimum, maximum, pph;
  };
  std::vector<Lecture> lectures;
  for (int i = 0; i < 3000; ++i) {
    std::string t;
    for (int n = aleatoire() % 9; n > 0; --n) t += alphabet[aleatoire() % alphabet.size()];
    // Every fourth text gets up to twelve leading nines, to reach the bounds and the overflow.
    if (i % 4 == 0) t = std::string(1 + aleatoire() % 12, '9') + t;
    const int32_t pph[] = {1, 2, 3, 4, 6, 12};
    Lecture l{t, -static_cast<int32_t>(aleatoire() % 200), static_cast<int32_t>(aleatoire() % 200),
              pph[aleatoire() % 6]};
    if (i % 10 == 0) l.maximum = std::numeric_limits<int32_t>::max();
    if (i % 10 == 1) l.minimum = std::numeric_limits<int32_t>::min();
    entree << "places " << Hexa(t) << " " << l.minimum << " " << l.maximum << " " << Inchange << " " << l.pph
           << "\nminutes " << Hexa(t) << " " << Inchange << "\n";
    lectures.push_back(l);
  }
  const std::vector<std::string> attendu = LignesPython("durees.py", "", entree.str(), "soap/tests/tools");
  // Each text sent two lines, so its answers are at 2i and 2i + 1; the size is asserted before
  // anything is indexed.
  ASSERT_EQ(attendu.size(), 2 * lectures.size());
  for (size_t i = 0; i < lectures.size(); ++i) {
    const Lecture& l = lectures[i];
    int32_t places = Inchange, minutes = Inchange;
    const int code = LireDureeEnPlacesGrille(l.texte, l.minimum, l.maximum, places, l.pph);
    EXPECT_EQ(std::to_string(code) + " " + std::to_string(places), attendu[2 * i]) << "[" << l.texte << "]";
    const int codeMinutes = LireDureeEnMinutes(l.texte, minutes);
    EXPECT_EQ(std::to_string(codeMinutes) + " " + std::to_string(minutes), attendu[2 * i + 1])
        << "[" << l.texte << "]";
  }
}

}  // namespace
}  // namespace tq
