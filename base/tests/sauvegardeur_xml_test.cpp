/*
 * Checks the XML form of a property tree in both directions. Helpers turn a tree into text and
 * text into a tree through an XML document, and the tests compare the result with literal XML,
 * with a dump made by a Python script and with the tree read back. One tree covers the value kinds
 * with their extreme values, random texts cover escaping, and the remaining tests feed bad values,
 * deep nesting and characters that XML cannot carry. Files are written to the temporary directory
 * and removed again.
 */
#include "base/proprietes/sauvegardeur_xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/tests/reference_python.h"
#include "base/tests/vidage_arbre.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {
namespace {

// Gives an empty string on success and the command itself on failure, so that a failed comparison
// prints what was run.
std::string Executer(const std::string& commande) {
  int code = std::system(commande.c_str());
  return code == 0 ? "" : "failed: " + commande;
}

std::vector<std::string> Vidage(const TProprietes& p) { return VidageArbre(p, true); }

std::string Fichier(const std::string& nom) {
  return (std::filesystem::temp_directory_path() / ("tq_xml_" + std::to_string(getpid()) + "_" + nom)).string();
}

// The root is named "Options" here but "r" in the hand-written inputs; the reader accepts both.
std::string EnXml(const TProprietes& p, bool indente) {
  TDocumentXml doc;
  TSauvegardeurXML::Ecrire(p, doc.CreerRacine("Options"));
  return doc.Texte(indente);
}

void DepuisXml(TProprietes& p, const std::string& xml) {
  TDocumentXml doc;
  std::string erreur;
  // A fatal assertion leaves only this helper, not the test that called it, which goes on with an
  // unfilled tree.
  ASSERT_TRUE(doc.Charger(xml, &erreur)) << erreur;
  TSauvegardeurXML::Lire(p, doc.Racine());
}

TEST(SauvegardeurXml, WritesOneElementPerEntry) {
  TProprietes p;
  p.Ajouter("a", IntegerVersValeurProp(5));
  // The dotted name becomes a "Proprietes" element holding "c". Strings are stored as element
  // text, integers in the val attribute.
  p.Ajouter("b.c", ChaineVersValeurProp("x"));
  EXPECT_EQ(EnXml(p, false),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options><Integer nom=\"a\" val=\"5\"/>"
            "<Proprietes nom=\"b\"><String nom=\"c\">x</String></Proprietes></Options>\n");
}

// The same file goes through three readers: xmllint for well-formedness, the Python script for the
// values, and the program's own reader for the round trip.
TEST(SauvegardeurXml, EveryKindRoundTripsThroughAnIndentedFile) {
  TProprietes p;
  // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
  // spelled as one negated int literal.
  p.Ajouter("entier", IntegerVersValeurProp(-2147483647 - 1));
  p.Ajouter("cardinal", CardinalVersValeurProp(4294967295u));
  // The magnitude is 2^53 + 1, the first integer that a double cannot hold. A detour through
  // floating point would change the last digit.
  p.Ajouter("i64", Int64VersValeurProp(-9007199254740993LL));
  p.Ajouter("reel", ExtendedVersValeurProp(-2.25L));
  p.Ajouter("tiers", ExtendedVersValeurProp(1.0L / 3));
  p.Ajouter("date", DateTimeVersValeurProp(45123.75));
  p.Ajouter("vrai", BooleenVersValeurProp(true));
  p.Ajouter("faux", BooleenVersValeurProp(false));
  // Mixes markup characters with a line end, a tab and trailing spaces. An XML parser turns a raw
  // CR LF into a single LF, so the exact text returns only if the carriage return is escaped.
  p.Ajouter("groupe.texte", ChaineVersValeurProp("Élève < \"€\" & 'œ'\r\n\tfin  "));
  p.Ajouter("groupe.vide", ChaineVersValeurProp(""));
  p.Ajouter("groupe.sous.n", IntegerVersValeurProp(1));
  p.Ajouter("groupe.arbre_vide", ProprietesVersValeurProp(std::make_unique<TProprietes>()));
  // Three bytes are given but the dump shows 32: six hex digits followed by 58 zeros.
  uint8_t set[3] = {0x01, 0xA0, 0xFF};
  p.AjouterBloc("ensemble", set, 3);
  // The explicit length is needed because the data starts with a zero byte.
  std::string blob("\x00\x7F\x80\xFF", 4);
  p.Placer("bloc", TProprietes::TValeurProp::CreateBlob(blob.data(), blob.size()), false);
  p.Placer("bloc_vide", TProprietes::TValeurProp::CreateBlob(nullptr, 0), false);
  p.Ajouter("nom é.x", IntegerVersValeurProp(3));

  std::string chemin = Fichier("tous.xml");
  ASSERT_TRUE(EcrireFichierAtomique(chemin, EnXml(p, true)));
  // Needs xmllint on the path; without it the command fails and so does the test.
  EXPECT_EQ(Executer("xmllint --noout '" + chemin + "'"), "");
  std::vector<std::string> python = LignesPython("arbre_xml.py", "'" + chemin + "'");
  TDocumentXml doc;
  std::string erreur;
  ASSERT_TRUE(doc.ChargerFichier(chemin, &erreur)) << erreur;
  // The document and the Python lines are already in memory, so the file can go before the
  // comparisons and does not stay behind if one of them fails.
  std::filesystem::remove(chemin);
  // The dump is ordered by path, not by insertion, and writes spaces and non-ASCII bytes in
  // percent form. The empty sub-tree yields no line, which is why it is checked separately after
  // rereading. "tiers" appears with double precision only.
  EXPECT_EQ(python, (std::vector<std::string>{
                        "bloc Blob 007F80FF",
                        "bloc_vide Blob ",
                        "cardinal Cardinal 4294967295",
                        "date TDateTime 45123.75",
                        "ensemble Set 01A0FF" + std::string(58, '0'),
                        "entier Integer -2147483648",
                        "faux Boolean 0",
                        "groupe.sous.n Integer 1",
                        "groupe.texte String %C3%89l%C3%A8ve%20<%20\"%E2%82%AC\"%20&%20'%C5%93'%0D%0A%09fin%20%20",
                        "groupe.vide String ",
                        "i64 Int64 -9007199254740993",
                        "nom%20%C3%A9.x Integer 3",
                        "reel Extended -2.25",
                        "tiers Extended 0.3333333333333333",
                        "vrai Boolean 1",
                    }));

  TProprietes relu;
  TSauvegardeurXML::Lire(relu, doc.Racine());
  EXPECT_EQ(EnXml(relu, true), EnXml(p, true));
  TypeValeurProp v;
  relu.GetValeur("date", v);
  // The date must come back as a date, not as a plain floating-point value.
  EXPECT_EQ(v.Genre, tvDateTime);
  EXPECT_EQ(ValeurPropVersDateTime(v), 45123.75);
  relu.GetValeur("tiers", v);
  EXPECT_EQ(ValeurPropVersExtended(v), 1.0L / 3);  // exact, all 64 bits
  relu.GetValeur("groupe.arbre_vide", v);
  EXPECT_EQ(v.Genre, tvProprietes);
  relu.GetValeur("bloc", v);
  EXPECT_EQ(v.Blob, blob);
}

TEST(SauvegardeurXml, RandomTextsRoundTrip) {
  std::mt19937 alea(1252);
  for (int essai = 0; essai < 6; ++essai) {
    TProprietes p;
    for (int i = 0; i < 40; ++i) {
      std::string nom, texte;
      int n = 1 + alea() % 8, m = alea() % 20;
      // Any byte that XML can carry: no dots in names (they are paths).
      auto octet = [&] {
        for (;;) {
          char c = static_cast<char>(alea() % 256);
          // Where char is signed, bytes from 0x80 up are negative; without the cast they would be
          // rejected as control characters.
          if (static_cast<uint8_t>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') return c;
        }
      };
      for (int k = 0; k < n; ++k) {
        char c = octet();
        nom += c == '.' ? '_' : c;
      }
      for (int k = 0; k < m; ++k) texte += octet();
      if (!p.Existe(nom)) p.Ajouter(nom, ChaineVersValeurProp(texte));
    }
    std::string chemin = Fichier("alea.xml");
    // Even turns are indented and odd ones compact, since added white space must not leak into the
    // texts.
    ASSERT_TRUE(EcrireFichierAtomique(chemin, EnXml(p, essai % 2 == 0)));
    std::vector<std::string> python = LignesPython("arbre_xml.py", "'" + chemin + "'");
    std::filesystem::remove(chemin);
    EXPECT_EQ(python, Vidage(p));
    TProprietes relu;
    DepuisXml(relu, EnXml(p, essai % 2 == 0));
    EXPECT_EQ(Vidage(relu), Vidage(p));
  }
}

TEST(SauvegardeurXml, ReadingAcceptsBooleanWordsAndRefusesBadInput) {
  TProprietes p;
  // Any non-zero number counts as true, so -1 and 7 both read as 1, and the words are accepted in
  // different cases. The XML comment is skipped, a "String" element without text gives an empty
  // string, and the two set bytes are padded to 32.
  DepuisXml(p, "<r><Boolean nom='a' val='-1'/><Boolean nom='b' val='7'/><Boolean nom='c' val='True'/>"
               "<Boolean nom='d' val='false'/><Boolean nom='e' val='0'/><!-- note --><String nom='s'/>"
               "<Set nom='z' >0102</Set><Cardinal nom='k' val='4294967295'/></r>");
  EXPECT_EQ(Vidage(p), (std::vector<std::string>{"a Boolean 1", "b Boolean 1", "c Boolean 1", "d Boolean 0",
                                                 "e Boolean 0", "k Cardinal 4294967295", "s String ",
                                                 "z Set 0102" + std::string(60, '0')}));

  struct Cas {
    const char* xml;
    const char* message;  // empty: only the exception's type is checked
  };
  // The range cases lie one step outside the limits, such as 2147483648 for an Integer. Text
  // directly under the root is refused as an element named "#text". The two blobs fail on an odd
  // number of digits and on a digit that is not hexadecimal.
  const Cas erreurs[] = {
      {"<r><Integre nom='a' val='1'/></r>", "Tag de type inconnu : Integre"},
      {"<r>texte<Integer nom='a' val='1'/></r>", "Tag de type inconnu : #text"},
      {"<r><Integer nom='a'/></r>", ""},
      {"<r><Integer nom='a' val='1x'/></r>", "'1x' n'est pas une valeur entière correcte"},
      // Out of the type's range, as the binary readers refuse it.
      {"<r><Cardinal nom='k' val='-1'/></r>", "'-1' n'est pas une valeur entière correcte"},
      {"<r><Cardinal nom='k' val='4294967296'/></r>", "'4294967296' n'est pas une valeur entière correcte"},
      {"<r><Integer nom='a' val='2147483648'/></r>", "'2147483648' n'est pas une valeur entière correcte"},
      {"<r><Integer nom='a' val='-2147483649'/></r>", "'-2147483649' n'est pas une valeur entière correcte"},
      {"<r><Extended nom='a' val='1,5'/></r>", "'1,5' n'est pas une valeur en virgule flottante correcte"},
      {"<r><Boolean nom='a' val='oui'/></r>", ""},
      {"<r><Blob nom='a'>ABC</Blob></r>", ""},
      {"<r><Blob nom='a'>GG</Blob></r>", ""},
  };
  // A new tree and document per case keep one failure from affecting the next.
  for (const Cas& c : erreurs) {
    TProprietes q;
    TDocumentXml doc;
    ASSERT_TRUE(doc.Charger(c.xml)) << c.xml;
    try {
      TSauvegardeurXML::Lire(q, doc.Racine());
      ADD_FAILURE() << c.xml;
    } catch (const EConvertError& e) {
      if (*c.message) {
        EXPECT_EQ(e.Message(), c.message);
      }
    } catch (const EExceptionSauvegardeurXML& e) {
      if (*c.message) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
  }
  TProprietes q;
  TDocumentXml doc;
  // The names differ only by case, which is enough to collide.
  ASSERT_TRUE(doc.Charger("<r><Integer nom='a' val='1'/><Integer nom='A' val='2'/></r>"));
  EXPECT_THROW(TSauvegardeurXML::Lire(q, doc.Racine()), EStringListError);
  EXPECT_EQ(q.GetNombre(), 1);  // what was read before stays
}

TEST(SauvegardeurXml, NestingIsBounded) {
  std::string xml = "<r>", fin = "</r>";
  // Opening tags are appended and closing tags put in front of the ending, giving 200 nested
  // elements.
  for (int i = 0; i < 200; ++i) {
    xml += "<Proprietes nom='p'>";
    fin = "</Proprietes>" + fin;
  }
  TProprietes p;
  TDocumentXml doc;
  // The XML parser accepts this depth; the refusal must come from the tree reader.
  ASSERT_TRUE(doc.Charger(xml + fin));
  EXPECT_THROW(TSauvegardeurXML::Lire(p, doc.Racine()), EExceptionSauvegardeurXML);
  std::string nom;
  // One element is enough to nest deeply, because each dot in its name opens another level.
  for (int i = 0; i < 5000; ++i) nom += "a.";
  ASSERT_TRUE(doc.Charger("<r><Integer nom='" + nom + "' val='1'/></r>"));
  EXPECT_THROW(TSauvegardeurXML::Lire(p, doc.Racine()), EExceptionSauvegardeurXML);
}

TEST(SauvegardeurXml, RefusesTextsThatXmlCannotHold) {
  TProprietes p;
  // The hex escape ends at "y", which is not a hex digit, so the text is x, the control character
  // 1, y. XML 1.0 cannot carry that character even as a reference, so writing must fail rather
  // than lose it.
  p.Ajouter("a", ChaineVersValeurProp("x\x01y"));
  TDocumentXml doc;
  EXPECT_THROW(TSauvegardeurXML::Ecrire(p, doc.CreerRacine("r")), EExceptionSauvegardeurXML);
}

}  // namespace
}  // namespace tq
