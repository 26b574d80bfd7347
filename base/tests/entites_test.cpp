/*
 * Checks the conversion of SGML and XML character references: between names and numbers, between
 * encoded fragments and Unicode, and between plain and escaped text. A fragment stays markup when
 * decoded, so references to characters such as & and < are kept as references, while reading it as
 * text resolves them. Python and libxml2 serve as outside references for the entity table and for
 * the escaping. The last tests cover character replacement in a string and the text form of a set
 * of byte values.
 */
#include "base/text/entites.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "base/tests/reference_python.h"
#include "base/text/conversion.h"
#include "platform/xml/document_xml.h"

namespace tq {
namespace {

std::string MessageEntites(const std::function<void()>& f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  // Reached only when nothing was thrown. The failure is recorded and an empty message returned,
  // so the calling test goes on.
  ADD_FAILURE() << "no EConvertError";
  return {};
}

const TEntitesSgml& Html() { return TEntitesHtmlParDefaut::Instance(); }

TEST(Entites, HtmlTableMatchesTheReference) {
  std::vector<std::string> obtenu;
  for (const auto& [code, entite] : Html().Entrees()) {
    ASSERT_EQ(entite.front(), '&');
    ASSERT_EQ(entite.back(), ';');
    // Drops the & and the ; to match the reference lines, so &eacute; of 8 characters gives the 6
    // from position 1.
    obtenu.push_back(std::to_string(code) + " " + entite.substr(1, entite.size() - 2));
  }
  EXPECT_EQ(obtenu, LignesPython("entites_html.py"));
  EXPECT_EQ(Html().Nombre(), 252);
  EXPECT_EQ(TEntitesSgml().Nombre(), 4);
  EXPECT_EQ(&TEntitesHtmlParDefaut::Instance(), &TEntitesHtmlParDefaut::Instance());
}

TEST(Entites, NamedAndNumericReferences) {
  EXPECT_EQ(Html().NommeesVersNumeriques("a&eacute;b&#65;&amp;"), "a&#233;b&#65;&#38;");
  // A reference whose code has no name in the table is left as it was.
  EXPECT_EQ(Html().NumeriquesVersNommees("&#233;&#65;&#8364;&#128512;x"), "&eacute;&#65;&euro;&#128512;x");
  EXPECT_EQ(TEntitesSgml().NommeesVersNumeriques("&lt;&#70000;"), "&#60;&#70000;");
  // Only references are rewritten; the bare character stays.
  EXPECT_EQ(Html().NumeriquesVersNommeesUnicode(u"\u00E9&#233;"), u"\u00E9&eacute;");

  EXPECT_EQ(MessageEntites([] { Html().NommeesVersNumeriques("x &inconnu; y"); }), "L'entité '&inconnu;' est inconnue");
  // Positions in messages count from 1: the & is the third character.
  EXPECT_EQ(MessageEntites([] { Html().NommeesVersNumeriques("ab&eacute"); }),
            "Une entité n'est pas terminée dans la chaîne 'ab&eacute' à la position 3");
  // 1114112 is 0x110000, one past the last Unicode code point.
  EXPECT_EQ(MessageEntites([] { Html().NommeesVersNumeriques("&#1114112;"); }),
            "L'entité '&#1114112;' est invalide, chaîne '&#1114112;', position 1");
  EXPECT_EQ(MessageEntites([] { Html().NumeriquesVersNommees("a&#12a;"); }),
            "L'entité '&#12a;' est invalide, chaîne 'a&#12a;', position 2");
  EXPECT_THROW(Html().NumeriquesVersNommees("&#12"), EConvertError);
  EXPECT_THROW(Html().NommeesVersNumeriques("&#;"), EConvertError);
  EXPECT_THROW(Html().NommeesVersNumeriques("&EACUTE;"), EConvertError);  // names are case-sensitive
}

TEST(Entites, DecodingFragments) {
  EXPECT_EQ(DecoderFragmentVersUnicode(&Html(), "&eacute; &amp;", 1252), u"\u00E9 &amp;");
  // Byte 0x80 is the euro sign in page 1252. &#38; and &#60; change to their named form instead of
  // becoming bare markup characters.
  EXPECT_EQ(DecoderFragmentVersUnicode(&Html(), "\x80&#8364;&#65;&#38;&#60;", 1252), u"\u20AC\u20AC&#65;&amp;&lt;");
  // The two halves of a surrogate pair written as separate references are joined into one
  // character, and a half left alone becomes U+FFFD.
  EXPECT_EQ(DecoderFragmentVersUnicode(&Html(), "&#128512;|&#55357;&#56832;|&#55357;x", 0),
            u"\U0001F600|\U0001F600|\uFFFDx");
  // Without an entity table, numeric references are still resolved.
  EXPECT_EQ(DecoderFragmentVersUnicode(nullptr, "\xE9&lt;&#233;", 28591), u"\u00E9&lt;\u00E9");
  EXPECT_THROW(DecoderFragmentVersUnicode(nullptr, "a & b", 1252), EConvertError);
  EXPECT_EQ(DecoderFragmentVersUtf8(&Html(), "&Ccedil;a", 1252), reinterpret_cast<const char*>(u8"Ça"));
  EXPECT_THROW(DecoderFragmentVersUnicode(&Html(), "&#1114112;", 1252), EConvertError);
}

TEST(Entites, EncodingFragments) {
  // The euro sign is missing from page 28591, so it is written by name; page 1252 below has a byte
  // for it.
  EXPECT_EQ(EncoderFragmentDepuisUnicode(&Html(), u"\u20ACx", 28591), "&euro;x");
  EXPECT_EQ(EncoderFragmentDepuisUnicode(&Html(), u"\u20ACx\u00E9", 1252), "\x80x\xE9");
  // Page 20127 is plain ASCII. A character with a name takes it, and one without gets its number.
  EXPECT_EQ(EncoderFragmentDepuisUnicode(&Html(), u"\u00E9\u4E2D\u00E9", 20127), "&eacute;&#20013;&eacute;");
  // A supplementary character is one reference, never a surrogate pair.
  EXPECT_EQ(EncoderFragmentDepuisUnicode(&Html(), u"a\U0001F600", 1252), "a&#128512;");
  EXPECT_EQ(EncoderFragmentDepuisUtf8(nullptr, reinterpret_cast<const char*>(u8"€&amp;"), 28591), "&#8364;&amp;");
  std::u16string w = u"\u00E9t\u00E9 \U0001F600 \u4E2D&lt;";
  EXPECT_EQ(DecoderFragmentVersUnicode(&Html(), EncoderFragmentDepuisUnicode(&Html(), w, 28591), 28591), w);
}

TEST(Entites, FragmentsAndTextNodes) {
  // The flag marks an attribute value, where the double quote has to be escaped as well.
  TNoeudTexteSgml attribut(&Html(), true), texte(&Html(), false);
  attribut.DefinirTexte(1252, "a<é\"&");
  texte.DefinirTexte(1252, "a<é\"&");
  EXPECT_EQ(attribut.GetChaine(1252), "a&lt;é&quot;&amp;");
  EXPECT_EQ(texte.GetChaine(1252), "a&lt;é\"&amp;");
  EXPECT_EQ(attribut.GetUtf8(), reinterpret_cast<const char*>(u8"a&lt;é&quot;&amp;"));
  EXPECT_EQ(attribut.LireTexteSgml(), reinterpret_cast<const char*>(u8"a<é\"&"));
  EXPECT_EQ(attribut.LireTexte(1252), "a<é\"&");
  TFragmentSgml f(&Html());
  // This takes text that is already a fragment, whereas DefinirTexte above takes plain text and
  // escapes it.
  f.SetUtf8(reinterpret_cast<const char*>(u8"€é&lt;"));
  EXPECT_EQ(f.GetChaine(28591), "&euro;\xE9&lt;");
  EXPECT_EQ(f.LireTexte(1252), "€é<");
  f.SetChaine(1252, "&eacute;&#8364;");
  EXPECT_EQ(f.GetUtf8(), reinterpret_cast<const char*>(u8"é€"));
}

TEST(Entites, EscapingXml) {
  // Existing references are escaped again, so applying the function twice changes the text twice.
  EXPECT_EQ(EchapperXml("<a href=\"x\">&amp;</a>", true), "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;");
  EXPECT_EQ(EchapperXml("\"&\"", false), "\"&amp;\"");
  // Decoding is a single pass: the &lt; it produces is not decoded in turn.
  EXPECT_EQ(DesechapperXml("&amp;lt;"), "&lt;");
  EXPECT_EQ(DesechapperXml("&lt;&gt;&quot;&amp;&eacute;&"), "<>\"&&eacute;&");

  // libxml2 reads back the original from an escaped text and attribute.
  std::mt19937 alea(28591);
  for (int essai = 0; essai < 200; ++essai) {
    std::string t;
    int n = alea() % 24;
    while (static_cast<int>(t.size()) < n) {
      static const char speciaux[] = "<>&\"'; #x";
      // About two draws in three come from the nine special characters, the rest from 0x20 to
      // 0xFF. Control characters are left out because XML forbids most of them and turns line
      // feeds in attributes into blanks.
      char c = alea() % 3 ? speciaux[alea() % 9] : static_cast<char>(0x20 + alea() % 224);
      t += c;
    }
    std::string u = Cp1252VersUtf8(t);
    std::string xml = "<a v=\"" + EchapperXml(u, true) + "\">" + EchapperXml(u, false) + "</a>";
    TDocumentXml doc;
    std::string erreur;
    ASSERT_TRUE(doc.Charger(xml, &erreur)) << xml << " " << erreur;
    EXPECT_EQ(doc.Racine().Attribut("v"), u);
    EXPECT_EQ(doc.Racine().Texte(), u);
    EXPECT_EQ(DesechapperXml(EchapperXml(t, essai % 2)), t);
  }
}

TEST(Entites, ReplacingCharacters) {
  std::u16string t = u"a\u00E9b\u00E9";
  // The search starts at index 2, counted from 0, so the first é at index 1 is kept.
  RemplacerParEntiteNumerique(u'\u00E9', t, 2);
  EXPECT_EQ(t, u"a\u00E9b&#233;");
  RemplacerCaractere(u'a', u"xy", 0, t);
  EXPECT_EQ(t, u"xy\u00E9b&#233;");
  // A start beyond the end of the string replaces nothing.
  RemplacerCaractere(u'b', u"z", 99, t);
  EXPECT_EQ(t, u"xy\u00E9b&#233;");
}

TEST(Entites, SetTexts) {
  auto ensemble = [](std::initializer_list<int> membres) {
    TEncodageSetOf::Ensemble e{};
    // Member m is bit m % 8 of byte m / 8, so 255 is the top bit of byte 31.
    for (int m : membres) e[m >> 3] |= uint8_t(1 << (m & 7));
    return e;
  };
  struct Cas {
    TEncodageSetOf::Ensemble e;
    const char* texte;
  };
  const Cas cas[] = {
      {ensemble({}), "[]"},
      {ensemble({1, 3, 4, 5}), "[1,3..5]"},
      {ensemble({254, 255}), "[254..255]"},
      {ensemble({0, 2, 7, 8, 255}), "[0,2,7..8,255]"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TEncodageSetOf::VersTexte(c.e), c.texte);
    TEncodageSetOf::Ensemble lu;
    ASSERT_TRUE(TEncodageSetOf::DepuisTexte(c.texte, lu)) << c.texte;
    EXPECT_EQ(lu, c.e) << c.texte;
  }
  TEncodageSetOf::Ensemble lu;
  // A range whose end comes before its start is valid and empty, and blanks around the brackets
  // are accepted.
  EXPECT_TRUE(TEncodageSetOf::DepuisTexte(" [2..1] ", lu));
  EXPECT_EQ(lu, ensemble({}));
  EXPECT_TRUE(TEncodageSetOf::DepuisTexte("[ 1, 257, -1 ]", lu));
  // Numbers are reduced modulo 256: 257 gives 1 and -1 gives 255.
  EXPECT_EQ(lu, ensemble({1, 255}));
  EXPECT_TRUE(TEncodageSetOf::DepuisTexte("[ ]", lu));
  EXPECT_TRUE(TEncodageSetOf::DepuisTexte("[3 , 4.. 5]", lu));
  EXPECT_EQ(lu, ensemble({3, 4, 5}));
  for (const char* faux : {"1,2", "[", "[1..2..3]", "[a]", "[1,,2]", "[1 2]", "(1)"})
    EXPECT_FALSE(TEncodageSetOf::DepuisTexte(faux, lu)) << faux;
  std::vector<std::string> parties;
  TEncodageSetOf::Decouper("  a , b,c  ", ",", parties);
  // Blanks at both ends of the whole text and after a separator are removed, but the one before a
  // separator stays.
  EXPECT_EQ(parties, (std::vector<std::string>{"a ", "b", "c"}));
  TEncodageSetOf::Decouper("   ", ",", parties);
  // A blank text gives no part at all, and the parts of the previous call are cleared.
  EXPECT_TRUE(parties.empty());
}

}  // namespace
}  // namespace tq
