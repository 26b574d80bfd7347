/*
 * Checks the text of SOAP answers: arrays in encoded and literal form, the escaping of characters,
 * and the fault document. The array test fills both registries, then hands the writer ready-made
 * values together with the operation describing them, so no port method runs. The escaping tests
 * call the static text functions directly, and the fault test compares a whole document.
 */
#include "platform/soap/ecrivain_soap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/soap/remotable_exception.h"

namespace tq {
namespace {

// Without enumerators, it serves as a distinct C++ type over uint32_t, which the registry, keyed
// by C++ type, can name apart from uint32_t itself.
enum class TCleEcrivain : uint32_t {};
enum class TSorteEcrivain { Premiere, Seconde };

// Only the signatures count: each return type becomes the type of the operation's "return" part.
// The bodies are never called here.
class TPortEcrivain : public TInvokableClass {
 public:
  std::vector<std::string> Textes() { return {}; }
  // std::vector<bool> packs its items, so there is no bool object to point at as there is in the
  // other arrays.
  std::vector<bool> Booleens() { return {}; }
  std::vector<TCleEcrivain> Cles() { return {}; }
  std::vector<double> Durees() { return {}; }
  std::vector<TDateXsd> Dates() { return {}; }
  std::vector<TSorteEcrivain> Sortes() { return {}; }
  std::vector<std::vector<int32_t>> Grille() { return {}; }
};

// Encoded: each item of an array of simple values names its type, by the
// name it is registered under; literal: none does.
TEST(EcrivainSoap, ItemsOfSimpleArraysCarryTheirTypeInTheEncodedFormOnly) {
  TRegistreTypes types;
  // The constructor registered double as xsd:double. Under the new entry the items must carry
  // TDuree, which shows that the name comes from the registry and not from the C++ type.
  types.Desenregistrer<double>();
  types.RegistrerBase<double>("TDuree", "urn:t");
  types.RegistrerRestriction<TCleEcrivain>("TCle", "urn:t");
  types.RegistrerEnumeration<TSorteEcrivain>("TSorte", "urn:t", {"premiere", "seconde"});
  types.RegistrerTableau<std::vector<std::string>>("ArrayOfstring", "urn:t");
  types.RegistrerTableau<std::vector<bool>>("ArrayOfboolean", "urn:t");
  types.RegistrerTableau<std::vector<TCleEcrivain>>("ArrayOfTCle", "urn:t");
  types.RegistrerTableau<std::vector<double>>("ArrayOfTDuree", "urn:t");
  types.RegistrerTableau<std::vector<TDateXsd>>("ArrayOfdate", "urn:t");
  types.RegistrerTableau<std::vector<TSorteEcrivain>>("ArrayOfTSorte", "urn:t");
  types.RegistrerTableau<std::vector<int32_t>>("ArrayOfint", "urn:t");
  types.RegistrerTableau<std::vector<std::vector<int32_t>>>("ArrayOfArrayOfint", "urn:t");
  TRegistreInvocables invocables;
  TDescriptionInterface& i = invocables.RegistrerInterface("IPort", "urn:p", "iso-8859-1");
  TQ_OPERATION_SOAP(i, TPortEcrivain, Textes);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Booleens);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Cles);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Durees);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Dates);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Sortes);
  TQ_OPERATION_SOAP(i, TPortEcrivain, Grille);

  // Byte E9 is é in code page 1252 and must come out as &#233;, while "<" must come out as &lt;.
  const std::vector<std::string> textes{"\xE9", "<"};
  const std::vector<bool> booleens{true, false};
  // 4294967295 is the largest uint32_t; a writer passing through a signed 32-bit integer would
  // give -1.
  const std::vector<TCleEcrivain> cles{TCleEcrivain{4294967295u}, TCleEcrivain{1}};
  const std::vector<double> durees{0.5, 2};
  const std::vector<TDateXsd> dates{TDateXsd(EncoderDate(2009, 9, 7)), TDateXsd(EncoderDate(2010, 1, 1))};
  // Seconde has ordinal 1 and so takes the second registered name; putting it first shows that
  // names follow the value and not the position in the array.
  const std::vector<TSorteEcrivain> sortes{TSorteEcrivain::Seconde, TSorteEcrivain::Premiere};
  // One row of two numbers: the outer array is ArrayOfint[1] and the inner one xsd:int[2].
  const std::vector<std::vector<int32_t>> grille{{-1, 2}};
  struct TCas {
    const char* Operation;
    // The type is lost here, so each row must pair an operation with a vector of exactly its
    // return type; nothing checks the match.
    const void* Valeur;
    std::string Encode, Litteral;
  };
  const TCas cas[] = {
      {"Textes", &textes,
       "arrayType=\"xsd:string[2]\"><item xsi:type=\"xsd:string\">&#233;</item>"
       "<item xsi:type=\"xsd:string\">&lt;</item></return>",
       "<return><item>&#233;</item><item>&lt;</item></return>"},
      {"Booleens", &booleens,
       "arrayType=\"xsd:boolean[2]\"><item xsi:type=\"xsd:boolean\">true</item>"
       "<item xsi:type=\"xsd:boolean\">false</item></return>",
       "<return><item>true</item><item>false</item></return>"},
      {"Cles", &cles,
       "arrayType=\"NS2:TCle[2]\"><item xsi:type=\"NS2:TCle\">4294967295</item>"
       "<item xsi:type=\"NS2:TCle\">1</item></return>",
       "<return><item>4294967295</item><item>1</item></return>"},
      {"Durees", &durees,
       "arrayType=\"NS2:TDuree[2]\"><item xsi:type=\"NS2:TDuree\">0.5</item>"
       "<item xsi:type=\"NS2:TDuree\">2</item></return>",
       "<return><item>0.5</item><item>2</item></return>"},
      {"Dates", &dates,
       "arrayType=\"xsd:date[2]\"><item xsi:type=\"xsd:date\">2009-09-07</item>"
       "<item xsi:type=\"xsd:date\">2010-01-01</item></return>",
       "<return><item>2009-09-07</item><item>2010-01-01</item></return>"},
      {"Sortes", &sortes,
       "arrayType=\"NS2:TSorte[2]\"><item xsi:type=\"NS2:TSorte\">seconde</item>"
       "<item xsi:type=\"NS2:TSorte\">premiere</item></return>",
       "<return><item>seconde</item><item>premiere</item></return>"},
      {"Grille", &grille,
       "arrayType=\"NS2:ArrayOfint[1]\"><item xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:int[2]\">"
       "<item xsi:type=\"xsd:int\">-1</item><item xsi:type=\"xsd:int\">2</item></item></return>",
       "<return><item><item>-1</item><item>2</item></item></return>"},
  };
  TEcrivainSoap ecrivain;
  std::string sortie;
  for (const TCas& c : cas) {
    const TDescriptionOperation& op = *i.ChercherOperation(c.Operation);
    // Set again on each round, because the literal pass below leaves ioDocument in the same
    // description.
    i.Options = ioHasNamespace;
    // The null before types stands for the part values: these operations have no parameters, so
    // there is no output part to read.
    ecrivain.Ecrire(sortie, i, op, c.Valeur, nullptr, types, true);
    EXPECT_NE(sortie.find(c.Encode), std::string::npos) << sortie;
    // The document bit alone makes EstLitteral true: 32 + 2 = 34.
    i.Options = ioHasNamespace | ioDocument;
    ecrivain.Ecrire(sortie, i, op, c.Valeur, nullptr, types, true);
    EXPECT_NE(sortie.find(c.Litteral), std::string::npos) << sortie;
  }
}

// Answers are ASCII: a client that decodes them as UTF-8 or as Latin-1 reads
// the same text. The description keeps Latin-1 as it stands.
TEST(EcrivainSoap, TextsAreEscapedToAsciiAndLatin1KeptOnlyForTheDescription) {
  struct TCas {
    std::string Texte, Ascii, Latin1;
  };
  // CR becomes a reference because an XML parser would turn a bare CR LF into LF. Byte 80 is the
  // euro, U+20AC, hence 8364; byte 81 has no character in code page 1252 and keeps its number,
  // 129. Control characters such as 00 and 1F are forbidden in XML 1.0 even as references, so they
  // become "?". The explicit length 5 keeps the text from ending at its NUL.
  const TCas cas[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"\"guillemets\"", "\"guillemets\"", "\"guillemets\""},
      {"ligne\r\nsuite\ttab", "ligne&#13;\nsuite\ttab", "ligne&#13;\nsuite\ttab"},
      {"\x80 \x9C \x85", "&#8364; &#339; &#8230;", "&#8364; &#339; &#8230;"},  // euro, oe, ellipsis
      {"\xE9t\xE9 \xFF\xA0\xAB\xBD", "&#233;t&#233; &#255;&#160;&#171;&#189;", "\xE9t\xE9 \xFF\xA0\xAB\xBD"},
      {std::string("a\0b\x01\x1F", 5), "a?b??", "a?b??"},
      {"\x81", "&#129;", "&#129;"},
      {"", "", ""},
      {"\xE0", "&#224;", "\xE0"},
  };
  for (const TCas& c : cas) {
    // The starting letters must survive, which shows that both functions append to the string
    // instead of replacing it.
    std::string s = "x", l = "y";
    TEcrivainSoap::AjouterTexte(s, c.Texte);
    TEcrivainSoap::AjouterTexteLatin1(l, c.Texte);
    EXPECT_EQ(s, "x" + c.Ascii) << c.Texte;
    EXPECT_EQ(l, "y" + c.Latin1) << c.Texte;
  }
  // Every byte at once, in a long run: no byte above 127 survives.
  std::string tous;
  // 4096 bytes hold each of the 256 values sixteen times.
  for (int i = 0; i < 4096; ++i) tous += static_cast<char>(i & 0xFF);
  std::string s;
  TEcrivainSoap::AjouterTexte(s, tous);
  // The cast is needed where char is signed: E9 would be negative there and pass as less than
  // 0x80.
  for (char c : s) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(s.find('\0'), std::string::npos);
  s.clear();
  // With the third argument true, double quotes are escaped as well; the table above shows them
  // kept by default.
  TEcrivainSoap::AjouterTexte(s, "a\"b\xE9", true);
  EXPECT_EQ(s, "a&quot;b&#233;");
}

TEST(EcrivainSoap, FaultDocumentIsNineLinesWithTheMessageEscaped) {
  // The comparison covers the whole document, so indentation and the missing line end after the
  // last tag count too. The é has to be the single byte E9 at run time: the two UTF-8 bytes C3 A9
  // would give two references.
  EXPECT_EQ(DocumentFauteSoap("Clé <3> & \x80"),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" >\r\n"
            "  <soapenv:Body>\r\n"
            "    <soapenv:Fault>\r\n"
            "      <faultcode>soapenv:Server</faultcode>\r\n"
            "      <faultstring>Cl&#233; &lt;3&gt; &amp; &#8364;</faultstring>\r\n"
            "    </soapenv:Fault>\r\n"
            "  </soapenv:Body>\r\n"
            "</soapenv:Envelope>");
  // The exception keeps the code it is given, whereas DocumentFauteSoap receives only a message
  // and writes soapenv:Server.
  const ERemotableException e("m", "Client", "acteur");
  EXPECT_EQ(e.Message(), "m");
  EXPECT_EQ(e.FaultCode(), "Client");
  EXPECT_EQ(e.FaultActor(), "acteur");
}

}  // namespace
}  // namespace tq
