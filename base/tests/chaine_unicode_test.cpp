/*
 * Checks conversion between code pages, UTF-8 and UTF-16, the string object that keeps an ANSI and
 * a UTF-8 form side by side, and the functions that rewrite line ends and wrap lines. Python's
 * codecs serve as the reference for the page tables. The string object's tests follow its state:
 * setting one form makes the other stale, and reading a stale form converts it and makes both
 * valid again. Conversions that lose characters are checked for what they leave behind in the
 * other form.
 */
#include "base/text/chaine_unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/text/conversion.h"
#include "base/text/fins_de_ligne.h"
#include "base/tests/reference_python.h"

namespace tq {
namespace {

// Ordinary literals in this file are code page 1252 bytes, while a u8 literal stays UTF-8, so text
// meant as UTF-8 goes through here.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// What Python's codec decodes each byte to; -1 where it leaves it undefined.
std::vector<long> TablePython(const char* codec) {
  std::vector<long> r;
  for (const std::string& l : LignesPython("pages_de_code.py", codec)) r.push_back(l == "-" ? -1 : std::stol(l, nullptr, 16));
  return r;
}

TEST(PagesDeCode, EveryByteAgreesWithPython) {
  const struct {
    uint32_t page;
    const char* codec;
  } pages[] = {{kPage1252, "cp1252"}, {kPageAnsi, "cp1252"}, {kPage850, "cp850"}, {kPageLatin1, "latin-1"}};
  for (const auto& pg : pages) {
    std::vector<long> attendu = TablePython(pg.codec);
    ASSERT_EQ(attendu.size(), 256u) << pg.codec;
    int comparees = 0;
    for (int b = 0; b < 256; ++b) {
      std::string octet(1, static_cast<char>(b));
      std::u16string large = PageVersUtf16(octet, pg.page);
      ASSERT_EQ(large.size(), 1u);
      // Where Python has no character there is nothing to compare with, so only the fallback is
      // checked and the way back is skipped.
      if (attendu[b] < 0) {
        EXPECT_EQ(long(large[0]), b) << "undefined byte decodes to the C1 control of the same value";
        continue;
      }
      ++comparees;
      EXPECT_EQ(long(large[0]), attendu[b]) << pg.codec << " byte " << b;
      // The return trip from UTF-16 must give the same byte, and the lines after it repeat both
      // directions through UTF-8.
      EXPECT_EQ(Utf16VersPage(large, pg.page), octet) << pg.codec << " byte " << b;
      std::string utf8;
      AjouterUtf8(utf8, char32_t(attendu[b]));
      EXPECT_EQ(PageVersUtf8(octet, pg.page), utf8);
      EXPECT_EQ(Utf8VersPage(utf8, pg.page), octet);
    }
    // Page 1252 leaves 5 of its 256 bytes undefined, hence 251. The count shows that the
    // comparisons were really made and not skipped.
    EXPECT_EQ(comparees, pg.page == kPage1252 || pg.page == kPageAnsi ? 251 : 256) << pg.codec;
  }
}

TEST(PagesDeCode, UnmappableCharactersBecomeQuestionMarks) {
  // € is in 1252 only, ¤ in 850 and Latin-1, ─ in 850 only; U+4E2D nowhere.
  std::string texte = U8(u8"é€¤─中😀");
  EXPECT_EQ(Utf8VersPage(texte, kPage1252), "é€¤???");
  EXPECT_EQ(Utf8VersPage(texte, kPage850), "\x82?\xCF\xC4??");
  EXPECT_EQ(Utf8VersPage(texte, kPageLatin1), "\xE9?\xA4???");
  // One mark stands for one character, not for one byte: the text has six characters in 17 bytes
  // of UTF-8.
  EXPECT_EQ(Utf8VersPage(texte, kPageAscii), "??????");
  EXPECT_EQ(Utf8VersPage(texte, kPageUtf8), texte);
  // A surrogate pair is one character; a lone surrogate is one "?".
  EXPECT_EQ(Utf16VersPage(std::u16string{u'a', 0xD83D, 0xDE00, u'b', 0xD800, u'c'}, kPage1252), "a?b?c");
  // Towards UTF-8 a lone surrogate becomes U+FFFD, the bytes EF BF BD, and not the question mark
  // used for code pages.
  EXPECT_EQ(Utf16VersUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  const std::string rire = U8(u8"a😀");  // (outside the macro: its text must fit code page 1252)
  EXPECT_EQ(Utf8VersUtf16(rire), (std::u16string{u'a', 0xD83D, 0xDE00}));
  EXPECT_EQ(PageVersUtf8("A\x80\xFF", kPageAscii), "A??");
}

TEST(PagesDeCode, UnknownPageRaisesUnlessTheTextIsEmpty) {
  EXPECT_FALSE(PageDeCodeInstallee(437));
  EXPECT_TRUE(PageDeCodeInstallee(kPageAnsi));
  // Empty text has nothing to convert, so the page is not questioned.
  EXPECT_EQ(PageVersUtf16("", 437), u"");
  try {
    PageVersUtf8("x", 437);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "La page de code 437 n'est pas installée");
  }
  EXPECT_THROW(Utf8VersPage("x", 1251), EConvertError);
}

TEST(ChaineUnicode, ConvertsOnlyWhenAFormIsStale) {
  TChaineUnicode c;
  // A new object counts both forms as valid, since both are empty, and has page 0 until a text or
  // a page is set.
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);
  EXPECT_EQ(c.PageDeCode(), 0u);
  EXPECT_EQ(c.GetUtf8(), "");
  c.SetChaine(1252, "é");
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatAnsi);
  // The read has a lasting effect: the converted form is kept and the state moves to kEtatLesDeux,
  // so the next read converts nothing.
  EXPECT_EQ(c.GetUtf8(), "\xC3\xA9");
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);
  EXPECT_EQ(c.GetChaine(1252), "é");
  c.SetChaine(1252, "é");  // same text and page: both forms stay valid
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);

  c.SetUtf8(U8(u8"é€"));
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatUtf8);
  // Asking for another page than the current one makes that page the object's own, as the next
  // check shows. The euro sign is missing from 850 and becomes a question mark in the ANSI form.
  EXPECT_EQ(c.GetChaine(850), "\x82?");
  EXPECT_EQ(c.PageDeCode(), 850u);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);
  EXPECT_EQ(c.GetUtf8(), U8(u8"é€"));  // the UTF-8 form keeps what 850 lacks

  c.SetPageDeCode(850);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);
  // A different page makes the ANSI form stale at once, without converting. The next GetChaine
  // starts from UTF-8, so the euro sign lost in 850 comes back.
  c.SetPageDeCode(1252);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatUtf8);
  EXPECT_EQ(c.GetChaine(1252), "é€");

  // From the ANSI form alone, a change of page goes through UTF-8.
  c.SetChaine(850, "\x82");
  // Only the ANSI form is valid here, so it must become UTF-8 under the old page first: byte 82 in
  // 850 is é, which is E9 in Latin-1. Changing the page number alone would give 82 another
  // meaning.
  c.SetPageDeCode(kPageLatin1);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatUtf8);
  EXPECT_EQ(c.GetUtf8(), "\xC3\xA9");
  EXPECT_EQ(c.GetChaine(kPageLatin1), "\xE9");
  c.SetChaine(kPageUtf8, "\xC3\xA9");
  EXPECT_EQ(c.GetUtf8(), "\xC3\xA9");
}

TEST(ChaineUnicode, UnknownPageLeavesTheObjectAsItWas) {
  TChaineUnicode c;
  c.SetChaine(1252, "é");
  // The failed conversion must change neither the state nor the page, so the text can still be
  // read under 1252 afterwards.
  EXPECT_THROW(c.GetChaine(437), EConvertError);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatAnsi);
  EXPECT_EQ(c.PageDeCode(), 1252u);
  EXPECT_EQ(c.GetChaine(1252), "é");

  // Storing text under an unknown page is accepted, because nothing is converted yet; the failure
  // comes with the first call that needs UTF-8.
  c.SetChaine(437, "x");
  EXPECT_THROW(c.GetUtf8(), EConvertError);
  EXPECT_THROW(c.SetPageDeCode(1252), EConvertError);
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatAnsi);
  EXPECT_EQ(c.PageDeCode(), 437u);
}

// A descendant's conversion is the one used.
class TChaineMajuscules : public TChaineUnicode {
 protected:
  std::string WideVersAnsi(std::u16string_view large, uint32_t page) override {
    // The inherited conversion runs first, then the letters a to z are lowered by 32, as 'a' (97)
    // to 'A' (65). Accented letters stay as they are.
    std::string r = TChaineUnicode::WideVersAnsi(large, page);
    for (char& ch : r) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return r;
  }
};

TEST(ChaineUnicode, DescendantReplacesAConversion) {
  TChaineMajuscules c;
  c.SetUtf8("abc");
  EXPECT_EQ(c.GetChaine(1252), "ABC");
  c.SetUtf8("abc");
  EXPECT_EQ(c.GetChaine(kPageUtf8), "abc");  // page 65001 is copied, never converted
}

TEST(ChaineUnicode, LineEndsOfTheValidForms) {
  TChaineUnicode c;
  c.SetUtf8("a\rb\n");
  // Only the UTF-8 form is valid at this point, so it alone is rewritten and the ANSI form is
  // later built from the result.
  c.ConvertirFinsDeLigne(kFinDeLigneCrLf);
  EXPECT_EQ(c.GetUtf8(), "a\r\nb\r\n");
  EXPECT_EQ(c.GetChaine(1252), "a\r\nb\r\n");
  c.ConvertirFinsDeLigne(kFinDeLigneHtml);  // both forms valid: both converted
  EXPECT_EQ(c.Etat(), TChaineUnicode::kEtatLesDeux);
  EXPECT_EQ(c.GetChaine(1252), "a<BR/>b<BR/>");
  EXPECT_EQ(c.GetUtf8(), "a<BR/>b<BR/>");
}

TEST(FinsDeLigne, EveryModeOverTheThreeKindsOfLineEnd) {
  const std::string texte = "un\r\ndeux\rtrois\n\n";
  const struct {
    TypeModeFinDeLigne mode;
    const char* attendu;
    const char* fin;
  } cas[] = {
      {0, "un\r\ndeux\r\ntrois\r\n\r\n", "\r\n"},
      {1, "un\ndeux\ntrois\n\n", "\n"},
      {2, "un\rdeux\rtrois\r\r", "\r"},
      {3, "un<BR/>deux<BR/>trois<BR/><BR/>", "BR"},
      {4, "un\\ndeux\\ntrois\\n\\n", "\\n"},
      {5, "un\r\ndeux\rtrois\n\n", ""},
      {-1, "un\r\ndeux\rtrois\n\n", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ConvertirFinsDeLigne(texte, c.mode), c.attendu) << c.mode;
    EXPECT_EQ(GetTexteFinDeLigne(c.mode), c.fin) << c.mode;
  }
  EXPECT_EQ(ConvertirFinsDeLigne("\n\r", 0), "\r\n\r\n");  // LF then CR: two line ends
}

TEST(FinsDeLigne, CouperLignes) {
  const struct {
    const char* texte;
    const char* separateur;
    int32_t largeur;
    const char* attendu;
  } cas[] = {
      {"abcdefghij", "\r\n", 10, "abcdefghij"},
      {"abcd efgh ijkl", "\r\n", 7, "abcd \r\nefgh \r\nijkl"},
      {"abcdefghijklmnopq", "\r\n", 5, "abcde\r\nfghij\r\nklmno\r\npq"},
      {"abcdefghij", "|", 5, "abcde|fghij"},
      // An existing separator ends a line; each side is wrapped on its own.
      {"ab|cdefghijkl|mn", "|", 5, "ab|cdefg|hijkl|mn"},
      {"abcdef||", "|", 3, "abc|def||"},
      // The blank may sit exactly at the width.
      {"abcd efgh", "\n", 5, "abcd \nefgh"},
      {"abcde fgh", "\n", 5, "abcde\n fgh"},
      {"a bcdefgh", "\n", 5, "a \nbcdef\ngh"},
      {"abc", "\n", 0, "abc"},
      {"", "\n", 3, ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CouperLignes(c.texte, c.separateur, c.largeur), c.attendu) << c.texte << " / " << c.largeur;

  EXPECT_EQ(CouperLignesSelonMode("abcd efgh ijkl", 7, kFinDeLigneCrLf), "abcd \r\nefgh \r\nijkl");
  EXPECT_EQ(CouperLignesSelonMode("abcdef", 3, kFinDeLigneHtml), "abc<BR/>def");
  // A mode with no line end of its own leaves nothing to insert, so the text comes back uncut.
  EXPECT_EQ(CouperLignesSelonMode("abcdef", 3, 9), "abcdef");

  // Long text: iterative, every line within the width (as the mail needs).
  std::string long_(1000000, 'x');
  for (size_t i = 50; i < long_.size(); i += 97) long_[i] = ' ';
  std::string r = CouperLignes(long_, "\r\n", 998);
  size_t debut = 0, plusLongue = 0;
  // Measures the lines that end with a separator. The loop stops at the last separator, so the
  // rest after debut is checked apart.
  for (size_t p; (p = r.find("\r\n", debut)) != std::string::npos; debut = p + 2) plusLongue = std::max(plusLongue, p - debut);
  EXPECT_LE(plusLongue, 998u);
  EXPECT_LE(r.size() - debut, 998u);
}

}  // namespace
}  // namespace tq
