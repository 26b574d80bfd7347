// The sources are UTF-8 and the system's text is code page 1252: literals
// must reach the binary as code page 1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "base/text/casse.h"
#include "base/text/conversion.h"

namespace tq {
namespace {

TEST(Texte1252, LiteralsAreCodePage1252) {
  std::string s = "Application déjà lancée";
  ASSERT_EQ(s.size(), 23u);
  EXPECT_EQ(static_cast<uint8_t>(s[13]), 0xE9);  // é
  EXPECT_EQ(static_cast<uint8_t>(s[15]), 0xE0);  // à
  EXPECT_EQ(static_cast<uint8_t>(std::string("€")[0]), 0x80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u8"é")), "\xC3\xA9");
}

TEST(Texte1252, UpperAndLowerCaseIncludeAccents) {
  EXPECT_EQ(MajusculesAnsi("déjà œuvre ÿ šž ß µ ÷"), "DÉJÀ ŒUVRE Ÿ ŠŽ ß µ ÷");
  EXPECT_EQ(MinusculesAnsi("ÉCOLE ŒIL Ÿ"), "école œil ÿ");
}

TEST(Texte1252, Utf8RoundTripAndUnmappable) {
  std::string t = "Élève € œ ‰";
  std::string u = Cp1252VersUtf8(t);
  EXPECT_EQ(u, reinterpret_cast<const char*>(u8"Élève € œ ‰"));
  EXPECT_EQ(Utf8VersCp1252(u), t);
  EXPECT_EQ(Utf8VersCp1252(reinterpret_cast<const char*>(u8"a\u4E2Db\U0001F600")), "a?b?");
  EXPECT_EQ(Utf8VersCp1252("a\xC3"), "a?");
  EXPECT_EQ(Utf8VersCp1252("\xED\xA0\x80x"), "???x");  // surrogate half, byte by byte
  for (int b = 0; b < 256; ++b) {
    std::string un(1, static_cast<char>(b));
    EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(un)), un) << b;
  }
}

// Long texts are converted run by run: the result is the character-by-character
// decoding, at every position of a non-ASCII byte and every length.
TEST(Texte1252, Utf8OfAnyLengthReadsAsCharacterByCharacter) {
  const std::string morceaux[] = {"a",        "bcdefgh",  "\xC3\xA9",      "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                  "\xC3",     "\x80",     "\xED\xA0\x80", "\xC2\x81",     "<&>",
                                  "\xC5\x93", "\xFF\xFE"};
  uint32_t graine = 12345;
  for (int essai = 0; essai < 2000; ++essai) {
    std::string u;
    const int n = essai % 40;
    for (int k = 0; k < n; ++k) {
      graine = graine * 1103515245u + 12345u;
      u += morceaux[(graine >> 16) % std::size(morceaux)];
    }
    std::string attendu;
    for (size_t i = 0; i < u.size();) {
      const int b = UnicodeVersCp1252(LireUtf8(u, i));
      attendu += b < 0 ? '?' : static_cast<char>(b);
    }
    ASSERT_EQ(Utf8VersCp1252(u), attendu) << u;
  }
}

}  // namespace
}  // namespace tq
