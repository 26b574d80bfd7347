// The SOAP runtime end to end on the sample ports: requests in the shapes of
// the usual clients, answers of both forms read back by an independent
// reader, the registration algorithm and every refused request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"
#include "base/text/conversion.h"
#include "platform/soap/invocateur_soap.h"
#include "tools/essai_soap/port_essai.h"

namespace tq {
namespace {

// Two lengths are relied on below: the XML declaration is the first 38 characters, which tests
// drop with substr(38) to declare another encoding, and "<soap:Body>" is the last 11, which tests
// cut off to leave out the Body or put a Header before it. Any change to either end must follow
// there.
constexpr const char* kEntete =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tq=\"urn:TqEssai\""
    " xmlns:p=\"urn:TqEssai-PortEssai\"><soap:Body>";
constexpr const char* kFin = "</soap:Body></soap:Envelope>";

// corps is all the content of the Body, so it may hold multiRef elements beside the operation. It
// can use the prefixes p, tq, enc, xsi and xsd without declaring them.
std::string Enveloppe(const std::string& corps) { return kEntete + corps + kFin; }

// A complete runtime with its own registries, so that a test can add ports to one without touching
// another. The invoker is declared last because it is built from the two registries, and members
// are initialised in the order of their declaration.
struct TPorts {
  // The ports are registered after the invoker is built, so it must not depend on what the
  // registries held at its construction. Passing o replaces the whole default: a test that sets
  // only another option also loses EspaceDescription.
  explicit TPorts(TOptionsInvocation options, TOptionsInvocateur o = {.EspaceDescription = kEspaceEssai}) : invocateur(invocables, types, o) {
    EnregistrerPortsEssai(invocables, types, "iso-8859-1", options);
  }
  // A refusal leaves as ERemotableException; tests that expect an answer call this directly, so
  // that a refusal fails them.
  std::string Invoquer(const std::string& requete, const std::string& action = "") {
    std::string reponse;
    invocateur.Invoquer(action, requete, reponse);
    return reponse;
  }
  // The answer, or the fault document of the refusal.
  std::string Repondre(const std::string& requete, const std::string& action = "") {
    // Only ERemotableException counts as a refusal. Any other exception goes through and fails the
    // test.
    try {
      return Invoquer(requete, action);
    } catch (const ERemotableException& e) {
      return DocumentFauteSoap(e.Message());
    }
  }
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TInvocateurSoap invocateur;
};

// One line per answer from the independent reader, in code page 1252.
std::vector<std::string> Lire(const std::vector<std::string>& reponses) {
  // Each answer ends with the byte 0x1E, so one run of the script reads them all and the lines can
  // be compared in the order of the answers. The conversion to code page 1252 is why expected
  // texts write é as \xE9 and the euro sign as \x80.
  std::string entree;
  for (const std::string& r : reponses) entree += r + "\x1e";
  std::vector<std::string> lignes = LignesPython("lire_reponses.py", "", entree, "tools/essai_soap/tests/tools");
  for (std::string& l : lignes) l = Utf8VersCp1252(l);
  return lignes;
}

// Dates are written with the local offset, so the time zone is fixed to Paris: without it,
// expected values such as 2009-09-07T08:00:00+02:00 would depend on the machine. Every test gets
// new ports of both forms, as GoogleTest builds a fixture object per test.
class EssaiSoap : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old value is copied before setenv, which may invalidate the pointer returned by getenv.
    // The flag tells a variable that was not set from one that was empty, so that TearDown
    // restores the right state.
    const char* tz = std::getenv("TZ");
    avaitTz_ = tz != nullptr;
    if (tz) ancienTz_ = tz;
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
  void TearDown() override {
    if (avaitTz_) setenv("TZ", ancienTz_.c_str(), 1);
    else unsetenv("TZ");
    // The C library takes the restored zone into account only after this call.
    tzset();
  }
  // The two forms differ by one option: ioDocument makes the port literal.
  TPorts encode{ioHasNamespace};
  TPorts litteral{ioHasNamespace | ioDocument};
  std::string ancienTz_;
  bool avaitTz_ = false;
};

// The byte order mark FF FE, then each unit with its low byte first: "<" becomes 3C 00. A
// character beyond U+FFFF is two units, each written in the same way.
std::string Utf16Le(const std::string& utf8) {
  std::string r = "\xFF\xFE";
  for (char16_t c : Utf8VersUtf16(utf8)) {
    r += static_cast<char>(c & 0xFF);
    r += static_cast<char>(c >> 8);
  }
  return r;
}

// All requests but the texts to reverse ask for the same thing, the keys of [5, 1, 9] that are at
// least 4. They differ in prefixes, item names, types given or not, order of parameters and
// encoding, and none of this may change a byte of the answer.
TEST_F(EssaiSoap, RequestsOfTheUsualClientsGiveTheSameCall) {
  const std::string gsoap =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope"
      " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
      " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
      " xmlns:ns1=\"urn:TqEssai\" xmlns:ns2=\"urn:TqEssai-PortEssai\">"
      "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
      "<ns2:FiltrerCles><ATableau xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:TTqEssaiCle[3]\">"
      "<item xsi:type=\"ns1:TTqEssaiCle\">5</item><item xsi:type=\"ns1:TTqEssaiCle\">1</item>"
      "<item xsi:type=\"ns1:TTqEssaiCle\">9</item></ATableau>"
      "<AMinimum xsi:type=\"ns1:TTqEssaiCle\">4</AMinimum></ns2:FiltrerCles></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // The parameters come in the reverse order, the array has no arrayType, and the Body binds ns2
  // again, from the encoding to the envelope namespace. A reader that compared prefixes, or took
  // parameters by position, would fail here.
  const std::string suds =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:ns0=\"urn:TqEssai-PortEssai\""
      " xmlns:ns1=\"urn:TqEssai\" xmlns:ns2=\"http://schemas.xmlsoap.org/soap/encoding/\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Header/>"
      "<ns2:Body xmlns:ns2=\"http://schemas.xmlsoap.org/soap/envelope/\"><ns0:FiltrerCles>"
      "<AMinimum xsi:type=\"ns1:TTqEssaiCle\">4</AMinimum>"
      "<ATableau xsi:type=\"ns1:ArrayOfTTqEssaiCle\"><TTqEssaiCle>5</TTqEssaiCle>"
      "<TTqEssaiCle>1</TTqEssaiCle><TTqEssaiCle>9</TTqEssaiCle></ATableau>"
      "</ns0:FiltrerCles></ns2:Body></SOAP-ENV:Envelope>";
  // No XML declaration and no xsi:type: the types can only come from the registered operation.
  const std::string zeep =
      "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
      "<ns0:FiltrerCles xmlns:ns0=\"urn:TqEssai-PortEssai\"><ATableau><item>5</item><item>1</item>"
      "<item>9</item></ATableau><AMinimum>4</AMinimum></ns0:FiltrerCles></soap-env:Body></soap-env:Envelope>";
  // The default namespace puts the parameters and items in the port's namespace, where the other
  // requests leave them in none; both must be found.
  const std::string node =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope"
      " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xmlns:tns=\"urn:TqEssai-PortEssai\"><soap:Body><tns:FiltrerCles xmlns=\"urn:TqEssai-PortEssai\">"
      "<ATableau><TTqEssaiCle>5</TTqEssaiCle><TTqEssaiCle>1</TTqEssaiCle><TTqEssaiCle>9</TTqEssaiCle></ATableau>"
      "<AMinimum>4</AMinimum></tns:FiltrerCles></soap:Body></soap:Envelope>";
  // References to multiRef elements placed after and before the operation.
  const std::string multiRefApres = Enveloppe(
      "<p:FiltrerCles><ATableau href=\"#a\"/><AMinimum href=\"#m\"/></p:FiltrerCles>"
      "<enc:Array id=\"a\" enc:root=\"0\" enc:arrayType=\"tq:TTqEssaiCle[3]\"><item href=\"#c5\"/>"
      "<item>1</item><item href=\"#c9\"/></enc:Array><tq:TTqEssaiCle id=\"c5\">5</tq:TTqEssaiCle>"
      "<tq:TTqEssaiCle id=\"c9\">9</tq:TTqEssaiCle><multiRef id=\"m\" xsi:type=\"tq:TTqEssaiCle\">4</multiRef>");
  // The first child of the Body is not the operation here, and must not be taken for it. The array
  // also has another item type than the parameter, its items have three different names, and an
  // unknown parameter stands between the known ones.
  const std::string multiRefAvant = Enveloppe(
      "<multiRef id=\"a\" enc:root=\"0\" xsi:type=\"enc:Array\" enc:arrayType=\"xsd:unsignedInt[3]\">"
      "<x>5</x><y>1</y><z>9</z></multiRef>"
      "<p:FiltrerCles><AMinimum>4</AMinimum><Inconnu>z</Inconnu><ATableau href=\"#a\"/></p:FiltrerCles>");
  // substr(38) drops the UTF-8 declaration of kEntete, so that the document keeps a single one.
  std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + std::string(kEntete).substr(38) +
      "<p:FiltrerCles><ATableau><i>5</i><i>1</i><i>9</i></ATableau><AMinimum>4</AMinimum></p:FiltrerCles>" + kFin;
  std::string utf16 = zeep;
  utf16 = Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + utf16);

  // The loop only shows that the answers are equal to this one. Its content, [5,9], is checked at
  // the end of the test by the independent reader.
  const std::string attendu = encode.Invoquer(gsoap);
  for (const auto& [client, requete] : std::vector<std::pair<const char*, std::string>>{
           {"suds", suds}, {"zeep", zeep}, {"node", node}, {"multiRef apres", multiRefApres},
           {"multiRef avant", multiRefAvant}, {"latin1", latin1}, {"utf16", utf16}}) {
    EXPECT_EQ(encode.Repondre(requete), attendu) << client;
  }
  // One invoker reads requests of every encoding in turn.
  const std::string ete = Enveloppe("<p:Renverser><ATexte>\xC3\xA9t\xC3\xA9!</ATexte></p:Renverser>");
  // The same text as ete with é as the single byte E9, so both must give the same answer.
  const std::string eteLatin1 = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + std::string(kEntete).substr(38) +
                                "<p:Renverser><ATexte>\xE9t\xE9!</ATexte></p:Renverser>" + kFin;
  const std::string reponseEte = encode.Invoquer(ete);
  // The answer writes é as &#233;, a form that does not depend on the encoding of the document.
  EXPECT_NE(reponseEte.find("<return xsi:type=\"xsd:string\">!&#233;t&#233;</return>"), std::string::npos) << reponseEte;
  // The order matters: it changes the encoding in both directions, passes through UTF-16, and has
  // two Latin-1 requests in a row, so that something kept from the previous request would show.
  // The pointer tells which answer is due.
  for (const std::string* r : std::vector<const std::string*>{&eteLatin1, &ete, &utf16, &ete, &eteLatin1, &eteLatin1, &ete})
    EXPECT_EQ(encode.Repondre(*r), r == &utf16 ? attendu : reponseEte);
  // The action is accepted bare and in quotes by the invoker itself, without the server's own
  // trimming.
  EXPECT_EQ(encode.Invoquer(gsoap, "urn:TqEssai-PortEssai#FiltrerCles"), attendu);
  EXPECT_EQ(encode.Invoquer(gsoap, "\"urn:TqEssai-PortEssai#FiltrerCles\""), attendu);
  EXPECT_EQ(Lire({attendu, litteral.Invoquer(zeep)}),
            (std::vector<std::string>{"FiltrerCles return=[5,9]", "FiltrerCles return=[5,9]"}));
}

// A case with two values gets luLitteral from lu through the default initialiser; a third value is
// given only where the literal answer loses information, as an empty array does.
struct CasOperation {
  std::string corps;
  std::string lu;  // what the independent reader reads back
  std::string luLitteral = lu;  // when the literal form reads otherwise
};

TEST_F(EssaiSoap, EveryOperationAnswersInBothForms) {
  // Some cases rest on an edge. Week 52 is followed by 1. -7 divided by 2 gives -3, remainder -1,
  // as C++ truncates towards zero, and the 99 sent for AReste does not show in the answer. The
  // letter U+0109 has no place in code page 1252 and comes back as "?". Blanks around an
  // enumeration name are ignored, and an absent array counts as empty.
  const std::vector<CasOperation> cas = {
      {"<p:TousLesCles><n xsi:type=\"xsd:int\">3</n></p:TousLesCles>", "TousLesCles return=[1,2,3]"},
      // A literal empty array is an empty element, as an empty text is.
      {"<p:TousLesCles><n>0</n></p:TousLesCles>", "TousLesCles return=[]", "TousLesCles return="},
      {"<p:Renverser><ATexte>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC&lt;&amp;</ATexte></p:Renverser>",
       "Renverser return=&<\x80 \xE9t\xE9"},
      {"<p:Renverser><ATexte>a\xC4\x89&#13;b</ATexte></p:Renverser>", "Renverser return=b\r?a"},
      {"<p:Renverser><ATexte xsi:nil=\"true\"/></p:Renverser>", "Renverser return="},
      {"<p:Additionner><B>-5</B><A>+12</A></p:Additionner>", "Additionner return=7"},
      {"<p:SemaineSuivante><ASemaine>52</ASemaine></p:SemaineSuivante>", "SemaineSuivante return=1"},
      {"<p:Doubler><ADuree>0.0625</ADuree></p:Doubler>", "Doubler return=0.125"},
      {"<p:Doubler><ADuree>-INF</ADuree></p:Doubler>", "Doubler return=-INF"},
      {"<p:Lendemain><ADate>2009-02-28</ADate></p:Lendemain>", "Lendemain return=2009-03-01"},
      {"<p:PlusUneHeure><ADateHeure>2009-03-29T00:30:00Z</ADateHeure></p:PlusUneHeure>",
       "PlusUneHeure return=2009-03-29T02:30:00+02:00"},
      {"<p:Inverser><AValeur>0</AValeur></p:Inverser>", "Inverser return=true"},
      {"<p:PlacementSuivant><APlacement> mcPlaceVariableCumulable </APlacement></p:PlacementSuivant>",
       "PlacementSuivant return=mcPlaceFixe"},
      {"<p:FiltrerCles><AMinimum>1</AMinimum></p:FiltrerCles>", "FiltrerCles return=[]", "FiltrerCles return="},
      {"<p:Seances><n>2</n></p:Seances>",
       "Seances return=[{Matiere:1,Duree:0.020833333333333332,TableauSalle:[100,200],TypeCours:Cours magistral,"
       "JourEtHeureDebut:2009-09-07T08:00:00+02:00},{Matiere:2,Duree:0.041666666666666664,TableauSalle:[101,201],"
       "TypeCours:TD,JourEtHeureDebut:2009-09-08T08:00:00+02:00}]"},
      {"<p:Diviser><ADividende>-7</ADividende><ADiviseur>2</ADiviseur><AReste>99</AReste></p:Diviser>",
       "Diviser return=-3 AReste=-1"},
      {"<p:Rien/>", "Rien"},
      {"<p:CompterTextes><ATextes><s>ab</s><s/><s>c</s></ATextes></p:CompterTextes>", "CompterTextes return=3"},
      {"<a:Version xmlns:a=\"urn:TqEssai-PortAdminEssai\"/>", "Version return=Essai SOAP 1.0"},
  };
  // Both vectors grow in step, the encoded answer then the literal one for each case; the
  // comparison of the whole vectors relies on that order.
  std::vector<std::string> reponses, attendu;
  for (const CasOperation& c : cas) {
    reponses.push_back(encode.Repondre(Enveloppe(c.corps)));
    attendu.push_back(c.lu);
    reponses.push_back(litteral.Repondre(Enveloppe(c.corps)));
    attendu.push_back(c.luLitteral);
  }
  EXPECT_EQ(Lire(reponses), attendu);
}

TEST_F(EssaiSoap, AnswersHaveTheirFormsWireShape) {
  // The whole document is compared, so the order of the namespace declarations, the prefixes and
  // the absence of blanks between elements are all fixed by this test.
  const std::string e = encode.Invoquer(Enveloppe("<p:TousLesCles><n>2</n></p:TousLesCles>"));
  EXPECT_EQ(e,
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><SOAP-ENV:Envelope"
            " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:NS1=\"urn:TqEssai-PortEssai\""
            " xmlns:NS2=\"urn:TqEssai\"><SOAP-ENV:Body"
            " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:TousLesClesResponse>"
            "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:TTqEssaiCle[2]\">"
            "<item xsi:type=\"NS2:TTqEssaiCle\">1</item><item xsi:type=\"NS2:TTqEssaiCle\">2</item></return>"
            "</NS1:TousLesClesResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  // AReste is not in the request, being a result of the operation, and comes after return in the
  // answer. Only the envelope and port namespaces are declared, as the literal form names no type.
  const std::string l = litteral.Invoquer(Enveloppe("<p:Diviser><ADividende>7</ADividende><ADiviseur>2</ADiviseur></p:Diviser>"));
  EXPECT_EQ(l,
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><SOAP-ENV:Envelope"
            " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:NS1=\"urn:TqEssai-PortEssai\">"
            "<SOAP-ENV:Body><NS1:DiviserResponse><return>3</return><AReste>1</AReste></NS1:DiviserResponse>"
            "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
  // A scalar with a registered type of its own travels under that name in NS2, not under an XML
  // Schema name.
  const std::string s = encode.Invoquer(Enveloppe("<p:SemaineSuivante><ASemaine>3</ASemaine></p:SemaineSuivante>"));
  EXPECT_NE(s.find("<return xsi:type=\"NS2:TTqEssaiSemaine\">4</return>"), std::string::npos) << s;
  // The service namespace is declared once, whatever the answer holds.
  const std::string seances = encode.Invoquer(Enveloppe("<p:Seances><n>3</n></p:Seances>"));
  // The first and last positions are equal when the namespace appears once. Two absences would be
  // equal too, but the checks below need the NS2 prefix.
  EXPECT_EQ(seances.find("\"urn:TqEssai\""), seances.rfind("\"urn:TqEssai\""));
  // By default objects are sent apart and the array holds references to them, the third item of
  // three being "#3".
  EXPECT_NE(seances.find("<item href=\"#3\"/></return>"), std::string::npos);
  EXPECT_NE(seances.find("<TableauSalle xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:TTqEssaiCle[2]\">"
                         "<item xsi:type=\"NS2:TTqEssaiCle\">100</item><item xsi:type=\"NS2:TTqEssaiCle\">200</item>"
                         "</TableauSalle>"),
            std::string::npos)
      << seances;
  // The literal form names no type, on items neither.
  EXPECT_NE(litteral.Invoquer(Enveloppe("<p:TousLesCles><n>2</n></p:TousLesCles>"))
                .find("<return><item>1</item><item>2</item></return>"),
            std::string::npos);
  // With the option off, each object is written inside its item. No reference may remain in the
  // document.
  TPorts inline_(ioHasNamespace, TOptionsInvocateur{.EnvoyerObjetsMultiRef = false});
  const std::string enLigne = inline_.Invoquer(Enveloppe("<p:Seances><n>1</n></p:Seances>"));
  EXPECT_EQ(enLigne.find("href="), std::string::npos);
  EXPECT_NE(enLigne.find("<item xsi:type=\"NS2:TTqEssaiSeance\"><Matiere xsi:type=\"NS2:TTqEssaiCle\">1</Matiere>"),
            std::string::npos)
      << enLigne;
  // The first 33 characters end just after "Duree:", so the value of the duration is not compared.
  EXPECT_EQ(Lire({enLigne}).at(0).substr(0, 33), "Seances return=[{Matiere:1,Duree:");
}

// Some clients write the operation element in the description's target
// namespace: it is read there for an operation that only one port has.
TEST_F(EssaiSoap, AnOperationInTheDescriptionNamespaceIsFoundWhenOnlyOnePortHasIt) {
  const std::string cles = "<p:TousLesCles><n>2</n></p:TousLesCles>";
  // The reference answers come from requests in the ports' own namespaces. The same operation
  // written in the description's namespace must give exactly these.
  const std::string attendu = encode.Invoquer(Enveloppe(cles));
  const std::string version = encode.Invoquer(Enveloppe("<a:Version xmlns:a=\"urn:TqEssai-PortAdminEssai\"/>"));
  // Without a description namespace the leniency is off, and the same request is refused.
  TPorts sans(ioHasNamespace, TOptionsInvocateur{});
  TPorts double_(ioHasNamespace);
  // A second port with a Version operation, served by the same class. Version then exists twice,
  // and a request in the description's namespace cannot choose between the ports, while one in
  // urn:Double still can. The port is added after double_ is built.
  TDescriptionInterface& d = double_.invocables.RegistrerInterface("IDouble", "urn:Double", "iso-8859-1");
  d.AjouterOperation("Version", &TPortAdminEssai::Version, {});
  double_.invocables.RegistrerClasse<TPortAdminEssai>("IDouble");
  struct TCas {
    const char* Nom;
    TPorts* Ports;
    std::string Corps, Action;
    std::string Attendu;  // the answer, or part of the refusal's text
  };
  // The action is no way round the rule: when it names a port that lacks the operation, the call
  // is refused, even though the element alone would have been enough.
  const TCas cas[] = {
      {"cles", &encode, "<tq:TousLesCles><n>2</n></tq:TousLesCles>", "", attendu},
      {"cles et action", &encode, "<tq:TousLesCles><n>2</n></tq:TousLesCles>", "urn:TqEssai-PortEssai#TousLesCles",
       attendu},
      {"autre port", &encode, "<tq:Version/>", "\"urn:TqEssai-PortAdminEssai#Version\"", version},
      {"litteral", &litteral, "<tq:TousLesCles><n>2</n></tq:TousLesCles>", "", litteral.Invoquer(Enveloppe(cles))},
      {"action d'un autre port", &encode, "<tq:TousLesCles><n>2</n></tq:TousLesCles>",
       "urn:TqEssai-PortAdminEssai#TousLesCles", "ne désigne pas"},
      {"inconnue", &encode, "<tq:Effacer/>", "", "sans opération"},
      {"autre espace", &encode, "<x:TousLesCles xmlns:x=\"urn:TqEssai-Autre\"><n>2</n></x:TousLesCles>", "",
       "sans opération"},
      {"sans espace de description", &sans, "<tq:TousLesCles><n>2</n></tq:TousLesCles>", "", "sans opération"},
      {"deux ports", &double_, "<tq:Version/>", "", "existe dans plusieurs ports"},
      {"deux ports, l'un nomme", &double_, "<d:Version xmlns:d=\"urn:Double\"/>", "",
       "<NS1:VersionResponse><return xsi:type=\"xsd:string\">Essai SOAP 1.0</return>"},
  };
  for (const TCas& c : cas) {
    std::string r;
    try {
      r = c.Ports->Invoquer(Enveloppe(c.Corps), c.Action);
    } catch (const ERemotableException& e) {
      r = e.Message();
    }
    // For a successful case Attendu is mostly the full answer, so finding it means the whole
    // document is there. A refusal gives a short message in which it cannot be found.
    EXPECT_NE(r.find(c.Attendu), std::string::npos) << c.Nom << ": " << r;
  }
}

struct CasRefus {
  const char* nom;
  std::string requete;
  std::string message;  // part of the refusal's text
  std::string action = "";
};

// The cases go from the outside in: XML that cannot be read, a wrong envelope, an unknown
// operation or a contrary action, values outside their type, array forms not supported, broken
// references, and last the errors raised by the port itself. Each must come out as an
// ERemotableException whose text says what is wrong.
TEST_F(EssaiSoap, BadRequestsAreRefusedWithAClearFault) {
  // 70 nested elements exceed the limit of 64 levels by themselves, before the envelope, Body,
  // operation and parameter are counted. They are all closed, so the document is well formed and
  // only its depth can be refused.
  std::string profond = "<p:Renverser><ATexte>";
  for (int i = 0; i < 70; ++i) profond += "<a>";
  for (int i = 0; i < 70; ++i) profond += "</a>";
  profond += "</ATexte></p:Renverser>";
  // The start tag of ATableau is left open so that each case can add its own attribute, then ">"
  // or "/>".
  const std::string filtrer = "<p:FiltrerCles><AMinimum>1</AMinimum><ATableau";
  // Numbers are taken just past the limit of their type: 65536 for 16 bits, 4294967296 for an
  // unsigned 32 bit key, 2147483648 for an int. Week 53 fits its type, so that refusal comes from
  // the port. The truncated request stops at 150 characters, inside the start tag of the envelope.
  // The DOCTYPE cases are refused for the declaration itself, whatever it contains, in UTF-16 as
  // well.
  const std::vector<CasRefus> cas = {
      {"vide", "", "Requête SOAP incorrecte"},
      {"tronque", Enveloppe("<p:Rien/>").substr(0, 150), "Requête SOAP incorrecte"},
      {"mal forme", Enveloppe("<p:Rien></p:Autre>"), "Requête SOAP incorrecte"},
      {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
                      Enveloppe("<p:Renverser><ATexte>&b;</ATexte></p:Renverser>"),
       "DOCTYPE"},
      {"doctype externe", "<!DOCTYPE x SYSTEM \"file:///etc/passwd\">" + Enveloppe("<p:Rien/>"), "DOCTYPE"},
      {"doctype utf16", Utf16Le("<!DOCTYPE x []>" + Enveloppe("<p:Rien/>")), "DOCTYPE"},
      {"entite inconnue", Enveloppe("<p:Renverser><ATexte>&x;</ATexte></p:Renverser>"), "Requête SOAP incorrecte"},
      {"profondeur", Enveloppe(profond), "plus de 64 niveaux"},
      {"utf8 invalide", Enveloppe("<p:Renverser><ATexte>\xC3\x28</ATexte></p:Renverser>"), "Requête SOAP incorrecte"},
      {"sans enveloppe", "<Envelope><Body><p:Rien xmlns:p=\"urn:TqEssai-PortEssai\"/></Body></Envelope>",
       "l'enveloppe SOAP est absente"},
      {"sans body", std::string(kEntete).substr(0, std::string(kEntete).size() - 11) + "</soap:Envelope>",
       "l'élément Body est absent"},
      {"soap 1.2",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
       "<p:Rien xmlns:p=\"urn:TqEssai-PortEssai\"/></e:Body></e:Envelope>",
       "SOAP 1.2"},
      {"mustUnderstand",
       std::string(kEntete).substr(0, std::string(kEntete).size() - 11) +
           "<soap:Header><s:Securite xmlns:s=\"urn:s\" soap:mustUnderstand=\"1\"/></soap:Header><soap:Body>"
           "<p:Rien/>" + kFin,
       "non compris : Securite"},
      {"aucune operation", Enveloppe("<x:Rien xmlns:x=\"urn:autre\"/>"), "sans opération"},
      {"operation inconnue", Enveloppe("<p:Effacer/>"), "« Effacer » inconnue"},
      {"action differente", Enveloppe("<p:Rien/>"), "ne désigne pas l'opération « urn:TqEssai-PortEssai#Rien »",
       "urn:TqEssai-PortEssai#Renverser"},
      {"action autre port", Enveloppe("<p:Rien/>"), "ne désigne pas", "urn:TqEssai-PortAdminEssai#Rien"},
      {"scalaire absent", Enveloppe("<p:Additionner><A>1</A></p:Additionner>"), "Paramètre B absent"},
      {"moins un", Enveloppe("<p:FiltrerCles><AMinimum>-1</AMinimum></p:FiltrerCles>"),
       "« -1 » n'est pas une valeur du type TTqEssaiCle"},
      {"hors 32 bits", Enveloppe("<p:FiltrerCles><AMinimum>4294967296</AMinimum></p:FiltrerCles>"), "TTqEssaiCle"},
      {"hors 16 bits", Enveloppe("<p:SemaineSuivante><ASemaine>65536</ASemaine></p:SemaineSuivante>"),
       "TTqEssaiSemaine"},
      {"int", Enveloppe("<p:Additionner><A>2147483648</A><B>0</B></p:Additionner>"), "du type int"},
      {"trop de seances", Enveloppe("<p:Seances><n>10001</n></p:Seances>"),
       "Le nombre 10001 n'est pas compris entre 0 et 10000"},
      {"booleen", Enveloppe("<p:Inverser><AValeur>vrai</AValeur></p:Inverser>"), "du type boolean"},
      {"virgule", Enveloppe("<p:Doubler><ADuree>1,5</ADuree></p:Doubler>"), "« 1,5 » n'est pas"},
      {"date", Enveloppe("<p:Lendemain><ADate>2009-02-30</ADate></p:Lendemain>"), "du type date"},
      {"enumeration", Enveloppe("<p:PlacementSuivant><APlacement>mcAutre</APlacement></p:PlacementSuivant>"),
       "TTqEssaiPlacement"},
      {"nul", Enveloppe("<p:Inverser><AValeur xsi:nil=\"true\"/></p:Inverser>"), "valeur nulle"},
      {"multidimensionnel", Enveloppe(filtrer + " enc:arrayType=\"xsd:int[2,1]\"><i>1</i><i>2</i></ATableau></p:FiltrerCles>"),
       "plusieurs dimensions"},
      {"tableau de tableaux", Enveloppe(filtrer + " enc:arrayType=\"xsd:int[][1]\"><i>1</i></ATableau></p:FiltrerCles>"),
       "plusieurs dimensions"},
      {"partiel", Enveloppe(filtrer + " enc:offset=\"[2]\"><i>1</i></ATableau></p:FiltrerCles>"), "partiels"},
      {"position", Enveloppe(filtrer + "><i enc:position=\"[4]\">1</i></ATableau></p:FiltrerCles>"), "partiels"},
      {"reference absente", Enveloppe(filtrer + " href=\"#rien\"/></p:FiltrerCles>"), "« #rien » est introuvable"},
      {"reference cyclique",
       Enveloppe(filtrer + " href=\"#a\"/></p:FiltrerCles><x id=\"a\" href=\"#b\"/><y id=\"b\" href=\"#a\"/>"),
       "références cycliques"},
      {"reference a soi", Enveloppe("<p:Additionner><A id=\"s\" href=\"#s\"/><B>1</B></p:Additionner>"),
       "références cycliques"},
      {"facette du port", Enveloppe("<p:SemaineSuivante><ASemaine>53</ASemaine></p:SemaineSuivante>"),
       "La semaine doit être comprise entre 1 et 52"},
      {"erreur du port", Enveloppe("<p:Echouer><AMessage>Cl\xC3\xA9 &lt;3&gt;</AMessage></p:Echouer>"),
       "Clé <3>"},
  };
  for (const CasRefus& c : cas) {
    // The string starts with a content, so the check that it is empty after the refusal shows that
    // the invoker clears it and leaves no old or partial answer to the caller.
    std::string reponse = "ancienne";
    try {
      encode.invocateur.Invoquer(c.action, c.requete, reponse);
      // Reached only when nothing was thrown: the request was accepted.
      ADD_FAILURE() << c.nom << " accepted: " << reponse;
    } catch (const ERemotableException& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.nom << ": " << e.Message();
      EXPECT_TRUE(reponse.empty()) << c.nom;
    }
  }
  // A declared size far above the items present allocates for the items only.
  EXPECT_EQ(Lire({encode.Invoquer(Enveloppe(filtrer + " enc:arrayType=\"tq:TTqEssaiCle[2147483647]\"><i>7</i>"
                                                      "</ATableau></p:FiltrerCles>"))}),
            std::vector<std::string>{"FiltrerCles return=[7]"});
  // The envelope alone is longer than 100 characters, so the smallest call is already over the
  // limit.
  TPorts petit(ioHasNamespace, TOptionsInvocateur{.TailleMaximale = 100});
  EXPECT_THROW(petit.Invoquer(Enveloppe("<p:Rien/>")), ERemotableException);
  // The port's own message reaches the caller as the fault string, unchanged.
  EXPECT_EQ(Lire({encode.Repondre(Enveloppe("<p:Echouer><AMessage>a &amp; b</AMessage></p:Echouer>"))}),
            std::vector<std::string>{"FAUTE a & b"});
}

// Registration starts from empty registries: what was there before, the sample ports or others,
// disappears. Without that, a second call would leave two entries per type, or keep the options of
// the first.
TEST(EssaiSoapRegistration, RegisteringAgainReplacesEverythingOnce) {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  enum class TAncien : uint32_t {};
  // An interface and a type foreign to the sample ports serve as witnesses; both must be gone
  // afterwards.
  types.RegistrerRestriction<TAncien>("TAncien", "urn:ancien");
  invocables.RegistrerInterface("IAncien", "urn:ancien-port", "utf-8");
  EnregistrerPortsEssai(invocables, types, "iso-8859-1", ioHasNamespace);
  // Taken after the first registration, so the comparison below shows that the second one added
  // nothing.
  const size_t nombreTypes = types.Nombre();
  EnregistrerPortsEssai(invocables, types, "iso-8859-1", ioHasNamespace | ioDocument);
  EXPECT_EQ(types.Nombre(), nombreTypes);
  EXPECT_EQ(types.Chercher(typeid(TAncien)), nullptr);
  EXPECT_EQ(invocables.Chercher("IAncien"), nullptr);
  // An assertion that stops the test, since the loop below describes exactly these two interfaces.
  // Their options must be those of the second call, and each must still have its class.
  ASSERT_EQ(invocables.NombreInterfaces(), 2u);
  for (size_t i = 0; i < invocables.NombreInterfaces(); ++i) {
    EXPECT_EQ(invocables.Interface(i).Options, ioHasNamespace | ioDocument);
    EXPECT_TRUE(invocables.AClasse(invocables.Interface(i).Nom));
  }
  // The XML Schema types stay as they were, but for the double, which now
  // travels under the service's name.
  for (const char* nom : {"string", "boolean", "int", "unsignedInt", "unsignedShort", "date", "dateTime"})
    EXPECT_NE(types.Chercher(nom, kEspaceXsd), nullptr) << nom;
  EXPECT_EQ(types.Chercher("double", kEspaceXsd), nullptr);
  // Searching by the C++ type finds the entry that replaced xsd:double, so every double is written
  // as TTqEssaiDuree.
  EXPECT_EQ(types.Chercher(typeid(double))->Nom, "TTqEssaiDuree");
  size_t cles = 0;
  // Each comparison adds 0 or 1; a total of 1 means that the name was not registered twice.
  for (size_t i = 0; i < types.Nombre(); ++i) cles += types.Entree(i).Nom == "TTqEssaiCle";
  EXPECT_EQ(cles, 1u);
}

// Random damage to valid requests: every outcome is an answer or a refusal.
// One reader serves a long run of requests with names it has not seen,
// across the renewals of its libxml2 reader (after 1 MiB of input, and at
// each change of encoding): every part is still found by its own name.
TEST_F(EssaiSoap, NamesReadStayRightAcrossManyRequests) {
  // Each request brings three new names, z, q and y followed by its number, around the parameters
  // A and B that must still be recognised. The unknown elements are ignored and the sum tells
  // whether A and B were read correctly: for i = 250, 250 + 5 = 255.
  for (int i = 0; i < 3000; ++i) {
    const std::string a = std::to_string(i), b = std::to_string(i % 7);
    std::string corps = "<p:Additionner><z" + a + " xmlns:q" + a + "=\"urn:q" + a + "\">1</z" + a + "><A>" + a +
                        "</A><B>" + b + "</B><y" + a + "/></p:Additionner>";
    std::string requete = Enveloppe(corps);
    // Six requests, 250, 750 and so on up to 2750, are in Latin-1. Each one changes the encoding,
    // and the next request changes it back.
    if (i % 500 == 250)
      requete = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + std::string(kEntete).substr(38) + corps + kFin;
    const std::string r = encode.Invoquer(requete);
    // Stops at the first wrong answer, as the same fault could otherwise be reported thousands of
    // times.
    ASSERT_NE(r.find("<return xsi:type=\"xsd:int\">" + std::to_string(i + i % 7) + "</return>"), std::string::npos)
        << i << ": " << r;
  }
}

TEST_F(EssaiSoap, DamagedRequestsNeverCrash) {
  // The seeds take different paths: references and an array, objects in the answer, character
  // references with a CDATA section, and an operation with two results.
  const std::vector<std::string> graines = {
      Enveloppe("<p:FiltrerCles><ATableau href=\"#a\"/><AMinimum>2</AMinimum></p:FiltrerCles>"
                "<enc:Array id=\"a\" enc:arrayType=\"tq:TTqEssaiCle[2]\"><i>3</i><i href=\"#b\"/></enc:Array>"
                "<x id=\"b\">1</x>"),
      Enveloppe("<p:Seances><n>2</n></p:Seances>"),
      Enveloppe("<p:Renverser><ATexte>\xC3\xA9t\xC3\xA9 &amp; <![CDATA[<x>]]></ATexte></p:Renverser>"),
      Enveloppe("<p:Diviser><ADividende>7</ADividende><ADiviseur>2</ADiviseur></p:Diviser>"),
  };
  // A constant seed gives the same generator sequence on every run, so a failure can be found
  // again.
  std::mt19937 alea(20091);
  // Characters with a meaning in XML, plus two bytes that upset UTF-8: C3 announces a second byte,
  // and FF is never valid. The terminating zero is left out of the draw by sizeof octets - 1.
  const char octets[] = "<>&#\"'=/:![]x0\xC3\xFF";
  int acceptees = 0;
  for (int essai = 0; essai < 4000; ++essai) {
    std::string r = graines[essai % graines.size()];
    const int changements = 1 + static_cast<int>(alea() % 4);
    // From one to four changes are made, but the loop ends as soon as the text is empty: the next
    // draw would divide by zero.
    for (int k = 0; k < changements && !r.empty(); ++k) {
      const size_t i = alea() % r.size();
      // One byte replaced, up to 8 bytes removed, up to 16 bytes copied from elsewhere in the
      // request, or the end cut off. Lengths that pass the end are shortened by std::string
      // itself.
      switch (alea() % 4) {
        case 0: r[i] = octets[alea() % (sizeof octets - 1)]; break;
        case 1: r.erase(i, 1 + alea() % 8); break;
        case 2: r.insert(i, r.substr(alea() % r.size(), 1 + alea() % 16)); break;
        default: r.resize(i); break;
      }
    }
    // The same damaged request goes to both forms, each with an invoker that also served the
    // previous ones, so a refusal must leave it able to read the next.
    for (TPorts* ports : {&encode, &litteral}) {
      try {
        ports->Invoquer(r);
        ++acceptees;
      } catch (const ERemotableException& e) {
        // A refusal must always carry a text, as it becomes the fault string sent to the client.
        EXPECT_FALSE(e.Message().empty());
      }
    }
  }
  // Guards the test itself: if every request were refused, the code after the parsing would not
  // have been exercised.
  EXPECT_GT(acceptees, 0);
}

}  // namespace
}  // namespace tq
