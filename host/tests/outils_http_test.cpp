/*
 * Checks HTTP date formatting and reading and Base64 encoding, on fixed values and against answers
 * from a Python script. Both comparison tests take the same path: they write the inputs as one
 * line each, pass them to LignesPython and match answer i to input i. The pairing needs exactly
 * one answer per input, so the sizes are asserted before any indexing. The random generators have
 * fixed seeds, so the inputs are the same on each run.
 */
#include "host/http/outils_http.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"

namespace tq {
namespace {

TDateTime DateHeureHttp(int a, int mo, int j, int h, int mi, int s) {
  return DateEtHeureHttp(EncoderDate(a, mo, j), EncoderTemps(h, mi, s, 0));
}

TEST(OutilsHttp, DateFormattedAndReadBack) {
  TDateTime d = DateHeureHttp(1994, 11, 6, 8, 49, 37);
  EXPECT_EQ(FormaterDateHttp(d), "Sun, 06 Nov 1994 08:49:37");
  // The text after the seconds is ignored rather than applied: "+0200" reads as the same time as
  // no zone. Among the refused months below, "anF" straddles the end of "Jan" and the start of
  // "Feb", so finding the letters somewhere in a joined list of months is not enough.
  for (const char* t : {"Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 +0200"})
    EXPECT_EQ(LireDateHttp(t), d) << t;
  // Impossible dates, lower-case months, garbage.
  for (const char* t : {"Sun, 06 nov 1994 08:49:37", "Sun, 00 Nov 1994 08:49:37", "Thu, 31 Apr 2009 10:00:00",
                        "Sun, 06 Nov 1994 25:00:00", "hier", "", "Sun, 06 Xyz 1994 08:49:37",
                        "Sun, 06 anF 1994 08:49:37", "Sun, 06 ecJ 1994 08:49:37", "Sun, 06 No"})
    EXPECT_THROW(LireDateHttp(t), EConvertError) << t;
  // Before 30/12/1899 the time of day still counts forwards.
  EXPECT_EQ(LireDateHttp("Fri, 29 Dec 1899 06:00:00"), -1.25);
  // A number that does not read counts as 0.
  EXPECT_EQ(LireDateHttp("Sun, 06 Nov 1994 08:4x:37"), DateHeureHttp(1994, 11, 6, 8, 0, 37));
}

TEST(OutilsHttp, DatesAgainstEmailUtils) {
  std::vector<std::vector<int>> dates = {{1994, 11, 6, 8, 49, 37}, {1900, 1, 1, 0, 0, 0}, {2000, 2, 29, 23, 59, 59},
                                         {1894, 11, 6, 9, 0, 0},   {1899, 12, 29, 6, 0, 0}, {1, 1, 1, 23, 59, 59},
                                         {2009, 3, 17, 14, 5, 9},  {9999, 12, 31, 12, 0, 1}};
  std::mt19937 alea(87);
  for (int i = 0; i < 200; ++i) {
    int a = 1800 + static_cast<int>(alea() % 300), mo = 1 + static_cast<int>(alea() % 12);
    // The day is bounded by JoursDuMois for the year and month just drawn, so 31 April or a wrong
    // 29 February cannot arise. Braced lists are evaluated left to right, which keeps the order of
    // the draws fixed.
    dates.push_back({a, mo, 1 + static_cast<int>(alea() % JoursDuMois(a, mo)), static_cast<int>(alea() % 24),
                     static_cast<int>(alea() % 60), static_cast<int>(alea() % 60)});
  }
  std::string entree;
  for (const auto& d : dates)
    entree += std::to_string(d[0]) + " " + std::to_string(d[1]) + " " + std::to_string(d[2]) + " " +
              std::to_string(d[3]) + " " + std::to_string(d[4]) + " " + std::to_string(d[5]) + "\n";
  std::vector<std::string> attendu = LignesPython("reference_http.py", "dates", entree, "host/tests/tools");
  ASSERT_EQ(attendu.size(), dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    const auto& d = dates[i];
    TDateTime t = DateHeureHttp(d[0], d[1], d[2], d[3], d[4], d[5]);
    EXPECT_EQ(FormaterDateHttp(t), attendu[i]);
    EXPECT_EQ(LireDateHttp(attendu[i] + " GMT"), t) << attendu[i];
  }
}

TEST(OutilsHttp, Base64AgainstPython) {
  std::vector<std::string> textes = {"", "f", "fo", "foo", "foob", "fooba", "foobar", "Aladdin:open sesame",
                                     "d\xE9j\xE0:\xFF\x00\x01"};
  // The literal converts only up to its \x00, giving 6 bytes. This adds a real NUL, for a 7-byte
  // input with a zero byte in it.
  textes.back().push_back('\0');
  std::mt19937 alea(12);
  for (int n = 0; n < 40; ++n) {
    std::string s;
    // Lengths run 0, 7, 14 up to 91, then wrap: n = 14 gives 98 % 97 = 1. Every remainder modulo 3
    // occurs, hence every padding.
    for (int i = 0; i < n * 7 % 97; ++i) s += static_cast<char>(alea());
    textes.push_back(s);
  }
  std::string entree;
  // Hex keeps the protocol at one line per text, since a random byte may itself be a line feed.
  for (const std::string& t : textes) entree += Hex(t) + "\n";
  std::vector<std::string> attendu = LignesPython("reference_http.py", "base64", entree, "host/tests/tools");
  ASSERT_EQ(attendu.size(), textes.size());
  for (size_t i = 0; i < textes.size(); ++i) EXPECT_EQ(EncoderBase64(textes[i]), attendu[i]) << Hex(textes[i]);
  EXPECT_EQ(EncoderBase64("Aladdin:open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

}  // namespace
}  // namespace tq
