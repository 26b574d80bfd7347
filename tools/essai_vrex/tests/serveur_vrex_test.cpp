/*
 * Starts the trial server on the loopback address, sends it raw HTTP requests and checks the
 * answers byte for byte where it can. The fixture builds a new server for each set of options, and
 * a second path calls the SOAP invoker directly, which gives the body the server is expected to
 * pass on unchanged. The cases cover the version carried in the SOAPAction header, the reduced
 * answers for simple types, the credentials and the description served on GET. A server must have
 * been started before its port is asked for.
 */
#include "tools/essai_vrex/serveur_vrex.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/fichiers/ressource_texte.h"
#include "platform/soap/remotable_exception.h"
#include "platform/tests/serveur_http_essai.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

std::string StockeeVrex() { return TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(); }

// Reads until the end of the stream, which works because the server closes the connection after
// its answer.
std::string EnvoyerVrex(uint16_t port, std::string_view brut) {
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer(brut);
    r = c.LireTout();
  });
  return r;
}

// The extra headers go in as they are, so each one must end with its own line break. The length is
// computed from the body, damaged bodies included.
std::string PostVrex(uint16_t port, std::string_view entetes, std::string_view corps) {
  std::string r = "POST /Admin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n";
  r += entetes;
  r += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n";
  r += corps;
  return EnvoyerVrex(port, r);
}

const std::string kVersion =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string RemplacerTout(std::string s, std::string_view de, std::string_view par) {
  for (size_t i = s.find(de); i != std::string::npos; i = s.find(de, i + par.size())) s.replace(i, de.size(), par);
  return s;
}

// Cuts at the first blank line; an answer without one gives an empty body.
std::string Corps(const std::string& reponse) {
  const size_t i = reponse.find("\r\n\r\n");
  return i == std::string::npos ? std::string() : reponse.substr(i + 4);
}

struct ServeurVrex : ::testing::Test {
  void Demarrer(bool litteral, bool typesSimples, std::string identification = {}) {
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    // Port 0 lets the system choose a free port, so the tests read the real one from
    // serveur->Port().
    p.Port = 0;
    serveur = std::make_unique<TServeurEssaiVrex>(p, StockeeVrex(), litteral, std::move(identification), typesSimples);
    std::string erreur;
    ASSERT_TRUE(serveur->Demarrer(erreur)) << erreur;
  }
  // What the invoker alone answers for a call.
  static std::string Directe(std::string_view action, std::string_view corps) {
    // Built afresh for each call, with the same registration of ports but no HTTP server around
    // it.
    TRegistreInvocables invocables;
    TRegistreTypes types;
    EnregistrerPortsService(invocables, types, "iso-8859-1", ioHasNamespace);
    TInvocateurSoap invocateur(invocables, types);
    std::string r;
    invocateur.Invoquer(action, corps, r);
    return r;
  }
  std::unique_ptr<TServeurEssaiVrex> serveur;
};

TEST_F(ServeurVrex, ActionsWithTheCurrentVersionOrNoneAreCalledAndBodiesPassUnchanged) {
  Demarrer(false, false);
  const std::string attendu = Directe("urn:TqVrexAdmin-PortAdmin#Version", kVersion);
  // The four forms are the versioned action, the same with blanks and another letter case, the
  // action without version or quotes, and an empty action. All must give the same body.
  for (const char* action : {"SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n",
                             "SOAPAction:   \" urn:tqvrex2009:TqVrexAdmin-PortAdmin#Version \"  \r\n",
                             "SOAPAction: urn:TqVrexAdmin-PortAdmin#Version\r\n", "SOAPAction: \"\"\r\n"}) {
    SCOPED_TRACE(action);
    const std::string r = PostVrex(serveur->Port(), action, kVersion);
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Content-Type: text/xml; charset=ISO-8859-1\r\n"), std::string::npos);
    EXPECT_NE(r.find("Connection: close\r\n"), std::string::npos);
    EXPECT_EQ(Corps(r), attendu);
  }
  EXPECT_NE(attendu.find("2009 - 0.7.5</return>"), std::string::npos) << attendu;
}

TEST_F(ServeurVrex, AnotherVersionIsRefusedWithTheFaultAsTheRuntimeWritesIt) {
  Demarrer(false, true);
  const std::string r =
      PostVrex(serveur->Port(), "SOAPAction: \"urn:TqVrex2008:TqVrexAdmin-PortAdmin#Version\"\r\n", kVersion);
  EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << r;
  // Simple types are on here, yet the fault must be exactly the document the runtime writes, and
  // the status above is still 200.
  EXPECT_EQ(Corps(r), DocumentFauteSoap(ChargerRessource(SupVrexCompat_RS_VersionInconnue)));
  // An action the versions do not know names no port.
  const std::string inconnue = PostVrex(serveur->Port(), "SOAPAction: \"urn:TqVrexAdmin-PortAdmin#Autre\"\r\n", kVersion);
  EXPECT_NE(Corps(inconnue).find("<faultcode>soapenv:Server</faultcode>"), std::string::npos) << inconnue;
}

TEST_F(ServeurVrex, WithSimpleTypesTheAnswerIsReducedAndWrittenInAscii) {
  Demarrer(false, true);
  const std::string r = PostVrex(serveur->Port(), "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n",
                                 kVersion);
  const std::string corps = Corps(r);
  EXPECT_EQ(corps.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><SOAP-ENV:Envelope", 0), 0u) << corps;
  EXPECT_NE(corps.find("<return xsi:type=\"xsd:string\">"), std::string::npos) << corps;
  // Read as unsigned char because plain char may be signed: a byte from 0x80 up would then be
  // negative and pass the test.
  for (unsigned char c : corps) EXPECT_LT(c, 0x80);
  // Requests have no conversion: a damaged body is the invoker's to refuse.
  const std::string abime = PostVrex(serveur->Port(), "SOAPAction: \"\"\r\n", "<a><b></a>");
  EXPECT_NE(Corps(abime).find("<faultcode>soapenv:Server</faultcode>"), std::string::npos);
}

TEST_F(ServeurVrex, CredentialsAreCheckedBeforeTheCall) {
  // The text is the whole value expected in the Authorization header. Without that header the
  // answer is 401 with a challenge, with another value 403, and only the same value reaches the
  // call.
  Demarrer(false, false, "Basic ZXNzYWk6bTB0");
  const std::string sans = PostVrex(serveur->Port(), "SOAPAction: \"\"\r\n", kVersion);
  EXPECT_EQ(sans.rfind("HTTP/1.1 401 Unauthorized\r\n", 0), 0u) << sans;
  EXPECT_NE(sans.find("WWW-Authenticate: Basic Realm=TqVrex\r\n"), std::string::npos);
  const std::string autre = PostVrex(serveur->Port(), "SOAPAction: \"\"\r\nAuthorization: Basic eDp5\r\n", kVersion);
  EXPECT_EQ(autre.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << autre;
  const std::string bon =
      PostVrex(serveur->Port(), "SOAPAction: \"\"\r\nAuthorization: Basic ZXNzYWk6bTB0\r\n", kVersion);
  EXPECT_NE(bon.find("2009 - 0.7.5</return>"), std::string::npos) << bon;
}

TEST_F(ServeurVrex, TheDescriptionServedListsTheTwelvePortsAtTheRequestsHost) {
  for (bool litteral : {false, true}) {
    SCOPED_TRACE(litteral);
    // Destroys the previous server before the next is built; the assignment in Demarrer would do
    // it only afterwards.
    serveur.reset();
    Demarrer(litteral, false);
    const std::string r = EnvoyerVrex(serveur->Port(), "GET /wsdl HTTP/1.1\r\nHost: exemple.fr:8123\r\n\r\n");
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // The stored description has {RequestHost} where the address goes, and the server fills it
    // from the Host header, port included, not from the address it listens on.
    EXPECT_EQ(Corps(r), RemplacerTout(DescriptionServie(StockeeVrex(), litteral), "{RequestHost}", "exemple.fr:8123"));
    size_t adresses = 0;
    for (size_t i = r.find("location=\"http://exemple.fr:8123/"); i != std::string::npos;
         i = r.find("location=\"http://exemple.fr:8123/", i + 1))
      ++adresses;
    EXPECT_EQ(adresses, 12u);
    EXPECT_NE(r.find("location=\"http://exemple.fr:8123/Admin\""), std::string::npos);
    // The attribute must be absent in literal mode and present in the other, so one comparison
    // covers both.
    EXPECT_EQ(r.find("encodingStyle=") == std::string::npos, litteral);
  }
}

}  // namespace
}  // namespace tq
