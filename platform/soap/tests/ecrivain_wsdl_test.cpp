/*
 * Checks the WSDL text written for two small ports, in encoded and literal form. The fixture fills
 * a type registry, an interface registry and the parameters; each test then writes the description
 * and examines it as text, as parsed XML or by the same kind of scan that other code applies to
 * it. The last test changes one input at a time and expects an exception. The port methods are
 * never called: their signatures supply the parts and types.
 */
#include "platform/soap/ecrivain_wsdl.h"

#include <gtest/gtest.h>

#include <map>

#include "base/core/exception.h"
#include "platform/xml/document_xml.h"

namespace tq {
namespace {

enum class TCle : uint32_t {};
// Restrictions take their XML Schema base from the underlying integer, here uint16_t and so
// unsignedShort.
enum class TSemaine : uint16_t {};
// uint8_t is allowed because an enumeration travels by name; RegistrerRestriction would reject it
// at compile time.
enum class TSorte : uint8_t { Un, Deux };
struct TPaire {
  TCle Cle{};
  std::vector<TCle> Cles;
  TDateHeureXsd Debut;
};

class TPortW : public TInvokableClass {
 public:
  std::vector<TCle> Cles(int32_t n) { return std::vector<TCle>(static_cast<size_t>(n)); }
  // R is a non-const reference and therefore an output part: 17 and 5 would answer return 3, then
  // R 2. This is the one operation here with both a result and an output part.
  int32_t Diviser(int32_t A, int32_t B, int32_t& R) { R = A % B; return A / B; }
  void Rien() {}
  std::vector<TPaire> Paires(TSemaine S, TSorte T) { return {}; }
};
class TAdminW : public TInvokableClass {
 public:
  std::string Version() { return "1"; }
};

constexpr const char* kNs = "urn:Essai";

class EcrivainWsdl : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so a test may change p or the registries
  // without affecting the others.
  void SetUp() override {
    types.Desenregistrer<double>();
    types.RegistrerRestriction<TCle>("TCle", kNs);
    // The names are matched by ordinal: Un is 0 and travels as mcUn, Deux is 1 and travels as
    // mcDeux.
    types.RegistrerEnumeration<TSorte>("TSorte", kNs, {"mcUn", "mcDeux"});
    types.RegistrerBase<double>("TDuree", kNs);
    types.RegistrerRestriction<TSemaine>("TSemaine", kNs);
    types.RegistrerTableau<std::vector<TCle>>("ArrayOfTCle", kNs);
    // The order of the Champ calls is the order in which the fields are expected in the
    // description.
    types.RegistrerStructure<TPaire>("TPaire", kNs)
        .Champ("Cle", &TPaire::Cle)
        .Champ("Cles", &TPaire::Cles)
        .Champ("Debut", &TPaire::Debut);
    types.RegistrerTableau<std::vector<TPaire>>("ArrayOfTPaire", kNs);
    TDescriptionInterface& i = invocables.RegistrerInterface("IPortW", "urn:Essai-PortW", "iso-8859-1");
    TQ_OPERATION_SOAP(i, TPortW, Cles, "n");
    // The names must follow the parameters in number and order; whether R is input or output comes
    // from the signature and not from this list.
    TQ_OPERATION_SOAP(i, TPortW, Diviser, "A", "B", "R");
    // The empty list agrees with a method without parameters; any name in it would throw when the
    // operation is added.
    i.AjouterOperation("Rien", &TPortW::Rien, {});
    TQ_OPERATION_SOAP(i, TPortW, Paires, "S", "T");
    TDescriptionInterface& a = invocables.RegistrerInterface("IAdminW", "urn:Admin-PortAdmin", "iso-8859-1");
    a.AjouterOperation("Version", &TAdminW::Version, {});
    p.Nom = "EssaiFR";
    p.EspaceDeNoms = kNs;
    p.Commentaire = "Copyright";
    p.Version = "V2009";
    // Each port pairs a short name with an interface. From "W" come the expected PortW, BindingW
    // and the address ending in /W.
    p.Services = {{"Donnees", "Service d'accès aux données", {{"W", "IPortW"}}},
                  {"Admin", "Service d'administration", {{"Admin", "IAdminW"}}}};
    // An empty operation name attaches the text to the port type itself, a filled one to that
    // operation. Byte 80 must come out as &#8364;, because ISO-8859-1 has no euro.
    p.Documentations = {{"IPortW", "", "Le port <W> & \x80"}, {"IPortW", "Rien", "Ne fait rien"}};
    // Gives TSemaine its minInclusive 1 and maxInclusive 52. TCle has no bounds, so its
    // restriction is expected as an empty element.
    p.Bornes = {{"TSemaine", 1, 52}};
  }
  // Leaves the chosen form in p, so a later copy of p carries it as well.
  std::string Ecrire(bool litteral) {
    p.Litteral = litteral;
    return TEcrivainWsdl(types, invocables).Ecrire(p);
  }

  TRegistreTypes types;
  TRegistreInvocables invocables;
  TParametresWsdl p;
};

size_t Occurrences(const std::string& texte, std::string_view motif) {
  size_t n = 0;
  // Searching again from i + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

TEST_F(EcrivainWsdl, EncodedDescriptionHasTheLayoutTheHostAndTheReducerRelyOn) {
  const std::string w = Ecrire(false);
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  // {DateCopyright} is expected to stay in the text as it stands, like {RequestHost} in the
  // addresses below.
  EXPECT_EQ(w.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Copyright {DateCopyright} -->\r\n"
                    "<wsdl:definitions name=\"EssaiFR\" targetNamespace=\"urn:Essai\"\r\n",
                    0),
            0u);
  // Every line ends with CR LF.
  EXPECT_EQ(Occurrences(w, "\n"), Occurrences(w, "\r\n"));
  // Equal counts above rule out a bare LF; this adds that the last line is ended too.
  EXPECT_EQ(w.substr(w.size() - 2), "\r\n");
  // Each fragment may stand anywhere, but most run over several lines and so fix the indentation
  // and the neighbouring lines as well. The accented service text is split after the escape E9,
  // since the e that follows would be read as another hex digit.
  for (const char* attendu : {
           "                  xmlns:tq=\"urn:Essai\"\r\n",
           "                  xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n",
           "  <!-- Types -->\r\n  <wsdl:types>\r\n    <xsd:schema targetNamespace=\"urn:Essai\">\r\n",
           "      <xsd:simpleType name=\"TCle\">\r\n        <xsd:restriction base=\"xsd:unsignedInt\"/>\r\n",
           "      <xsd:simpleType name=\"TDuree\">\r\n        <xsd:restriction base=\"xsd:double\"/>\r\n",
           "        <xsd:restriction base=\"xsd:unsignedShort\">\r\n          <xsd:minInclusive value=\"1\"/>\r\n"
           "          <xsd:maxInclusive value=\"52\"/>\r\n",
           "        <xsd:restriction base=\"xsd:NMTOKEN\">\r\n          <xsd:enumeration value=\"mcUn\"/>\r\n"
           "          <xsd:enumeration value=\"mcDeux\"/>\r\n",
           // The encoding's schema from beside the description, never from its namespace's address.
           "    <xsd:schema targetNamespace=\"urn:Essai\">\r\n"
           "      <xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\" schemaLocation=\"soapenc.xsd\"/>\r\n",
           "          <xsd:restriction base=\"soapenc:Array\">\r\n            <xsd:sequence>\r\n"
           "              <xsd:element name=\"item\" type=\"tq:TPaire\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\r\n"
           "            </xsd:sequence>\r\n"
           "            <xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"tq:TPaire[]\"/>\r\n",
           "        <xsd:all>\r\n          <xsd:element name=\"Cle\" type=\"tq:TCle\"/>\r\n"
           "          <xsd:element name=\"Cles\" type=\"tq:ArrayOfTCle\"/>\r\n"
           "          <xsd:element name=\"Debut\" type=\"xsd:dateTime\"/>\r\n        </xsd:all>\r\n",
           // The out part follows "return"; an operation without parts has empty messages.
           "  <wsdl:message name=\"RequeteDiviser\">\r\n    <wsdl:part name=\"A\" type=\"xsd:int\"/>\r\n"
           "    <wsdl:part name=\"B\" type=\"xsd:int\"/>\r\n  </wsdl:message>\r\n"
           "  <wsdl:message name=\"ReponseDiviser\">\r\n    <wsdl:part name=\"return\" type=\"xsd:int\"/>\r\n"
           "    <wsdl:part name=\"R\" type=\"xsd:int\"/>\r\n  </wsdl:message>\r\n",
           "  <wsdl:message name=\"RequeteRien\"/>\r\n  <wsdl:message name=\"ReponseRien\"/>\r\n",
           "    <wsdl:part name=\"return\" type=\"tq:ArrayOfTPaire\"/>\r\n",
           "  <wsdl:portType name=\"IPortW\">\r\n"
           "    <wsdl:documentation>Le port &lt;W&gt; &amp; &#8364;</wsdl:documentation>\r\n",
           "    <wsdl:operation name=\"Rien\">\r\n      <wsdl:documentation>Ne fait rien</wsdl:documentation>\r\n"
           "      <wsdl:input message=\"tq:RequeteRien\"/>\r\n      <wsdl:output message=\"tq:ReponseRien\"/>\r\n",
           "  <wsdl:binding name=\"BindingW\" type=\"tq:IPortW\">\r\n"
           "    <soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\r\n",
           "      <soap:operation soapAction=\"urn:V2009:Essai-PortW#Cles\" style=\"rpc\"/>\r\n      <wsdl:input>\r\n"
           "        <soap:body use=\"encoded\" encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"\r\n"
           "                   namespace=\"urn:Essai-PortW\"/>\r\n      </wsdl:input>\r\n",
           "soapAction=\"urn:V2009:Admin-PortAdmin#Version\"",
           "  <wsdl:service name=\"Donnees\">\r\n"
           "    <wsdl:documentation>Service d'acc\xE8s aux donn\xE9"
           "es</wsdl:documentation>\r\n"
           "    <wsdl:port name=\"PortW\" binding=\"tq:BindingW\">\r\n"
           "      <soap:address location=\"http://{RequestHost}/W\"/>\r\n",
           "      <soap:address location=\"http://{RequestHost}/Admin\"/>\r\n",
       })
    EXPECT_NE(w.find(attendu), std::string::npos) << attendu;
  // The fragments say nothing about their order in the file, so the section headings are compared
  // pair by pair.
  const std::string sections[] = {"<!-- Types -->", "<!-- Messages -->", "<!-- Port types -->", "<!-- Bindings -->",
                                  "<!-- Services -->"};
  for (size_t i = 1; i < std::size(sections); ++i) EXPECT_LT(w.find(sections[i - 1]), w.find(sections[i]));
  EXPECT_EQ(Occurrences(w, "<soap:body use=\"encoded\""), 10u);  // input and output of 5 operations

  TDocumentXml doc;
  std::string erreur;
  // Fragments could all be found in text that is not well-formed; loading it as XML settles that.
  ASSERT_TRUE(doc.Charger(w, &erreur)) << erreur;
  // Five operations, four of IPortW and one of IAdminW, have a request and a response each.
  // local-name() lets the query work without declaring the wsdl prefix.
  EXPECT_EQ(doc.Selectionner("//*[local-name()='message']").Nombre(), 10u);
  EXPECT_EQ(doc.Selectionner("//*[local-name()='portType']/*[local-name()='operation']").Nombre(), 5u);

  // With a version, it is inserted after "urn:", giving urn:V2009:Essai-PortW#Cles; without one,
  // the port's namespace stands unchanged before the "#".
  p.Version.clear();
  EXPECT_NE(Ecrire(false).find("soapAction=\"urn:Essai-PortW#Cles\""), std::string::npos);
}

// The host derives the literal form from the encoded text; it must be the
// one written directly, byte for byte.
TEST_F(EcrivainWsdl, LiteralFormIsTheEncodedOneWithoutEncodingStyle) {
  const std::string litteral = Ecrire(true);
  EXPECT_EQ(DescriptionLitterale(Ecrire(false)), litteral);
  // The equality above would also hold if both texts kept the attribute, so its absence is checked
  // on its own.
  EXPECT_EQ(litteral.find("encodingStyle"), std::string::npos);
}

// The reduction to base types reads each simple type's base by scanning the
// text for " <xsd:restriction base=\"xsd:" after the type's name.
TEST_F(EcrivainWsdl, EverySimpleTypeIsFoundWithItsBaseByTheTextScan) {
  const std::string w = Ecrire(false);
  std::map<std::string, std::string> bases;
  // Array types restrict soapenc:Array, so the xsd prefix in the pattern passes over them.
  const std::string type = "<xsd:simpleType name=\"", restriction = " <xsd:restriction base=\"xsd:";
  // The body moves i past each match, so the loop's own search starts from i and not from i + 1.
  for (size_t i = w.find(type); i != std::string::npos; i = w.find(type, i)) {
    i += type.size();
    const std::string nom = w.substr(i, w.find('"', i) - i);
    // Starts at the name just read and takes the first xsd base after it: TCle leads to
    // unsignedInt.
    i = w.find(restriction, i) + restriction.size();
    bases[nom] = w.substr(i, w.find('"', i) - i);
  }
  // Comparing whole maps also shows that no other simple type is written. TSorte has NMTOKEN
  // because its values travel as names, whatever its underlying integer.
  const std::map<std::string, std::string> attendu = {
      {"TCle", "unsignedInt"}, {"TSorte", "NMTOKEN"}, {"TDuree", "double"}, {"TSemaine", "unsignedShort"}};
  EXPECT_EQ(bases, attendu);
}

TEST_F(EcrivainWsdl, RefusesWhatTheDescriptionCannotSay) {
  {
    // A copy, so that p stays valid for the cases that follow.
    TParametresWsdl q = p;
    q.Services[1].Ports.clear();  // IAdminW without a port
    EXPECT_THROW(TEcrivainWsdl(types, invocables).Ecrire(q), Exception);
    // An interface must have exactly one port: none was refused above, and two are refused here.
    q.Services[1].Ports = {{"Admin", "IAdminW"}, {"Admin2", "IAdminW"}};
    EXPECT_THROW(TEcrivainWsdl(types, invocables).Ecrire(q), Exception);
    q.Services[1].Ports = {{"Admin", "IInconnue"}};
    EXPECT_THROW(TEcrivainWsdl(types, invocables).Ecrire(q), Exception);
    // Goes back to valid ports; otherwise the unknown interface would still throw and hide the
    // effect of the comment.
    q = p;
    // XML forbids "--" inside a comment, and this text is written into one at the head of the
    // description.
    q.Commentaire = "a -- b";
    EXPECT_THROW(TEcrivainWsdl(types, invocables).Ecrire(q), Exception);
  }
  // Replaces the entry of TCle, whose namespace then differs from that of the description,
  // urn:Essai.
  types.RegistrerRestriction<TCle>("TCle", "urn:Autre");
  EXPECT_THROW(Ecrire(false), Exception);
  // ArrayOfTCle and the Cle field of TPaire still refer to the C++ type, which now has no entry to
  // name it.
  types.Desenregistrer<TCle>();
  EXPECT_THROW(Ecrire(false), Exception);  // a part's type is not registered
}

}  // namespace
}  // namespace tq
