#include "tools/essai_soap/serveur_essai.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "base/fichiers/ressource_texte.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/serveur_http_essai.h"
#include "tools/essai_soap/port_essai.h"

namespace tq {
namespace {

std::string Stockee() { return TRessourceTexte("EssaiDocumentWSDL", "RCDATA").LireTexte(); }

// The build embeds what the writer makes of the sample registration.
TEST(DescriptionEssai, EmbeddedTextIsTheWritersOfTheSamplePorts) {
  // Both registries must be filled before a writer reads them. Without ioDocument the sample ports
  // are registered in the encoded style.
  TRegistreInvocables invocables;
  TRegistreTypes types;
  EnregistrerPortsEssai(invocables, types, "iso-8859-1", ioHasNamespace);
  // The comparison is on the exact text, so a change to the sample ports or to the writer fails
  // here until the embedded resource follows it.
  EXPECT_EQ(Stockee(), TEcrivainWsdl(types, invocables).Ecrire(ParametresWsdlEssai(false)));
  // One stored text serves both styles: turning it literal must give what the writer produces
  // directly from literal parameters. The right side passes false because its text is literal
  // already, yet it still goes through DescriptionServie so that both sides get the same
  // treatment.
  EXPECT_EQ(DescriptionServie(Stockee(), true),
            DescriptionServie(TEcrivainWsdl(types, invocables).Ecrire(ParametresWsdlEssai(true)), false));
}

// Returns the whole answer, status line and headers included. An empty action is still sent, as a
// pair of quotes, while an empty autorisation leaves its header out. Otherwise autorisation is the
// complete header value, scheme included.
std::string Post(uint16_t port, std::string_view action, std::string_view corps, std::string_view autorisation = {}) {
  std::string r = "POST /Essai HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nSOAPAction: \"";
  r += action;
  r += "\"\r\n";
  if (!autorisation.empty()) r += "Authorization: " + std::string(autorisation) + "\r\n";
  r += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n";
  r += corps;
  TClientEssai c(port);
  c.Envoyer(r);
  return c.LireTout();  // the server closes after its answer
}

// The parts go in verbatim, so the caller supplies well-formed, already escaped XML. Only the
// operation element is in the port's namespace; its parts carry no prefix.
std::string Appel(std::string_view operation, std::string_view parties) {
  return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
         "<p:" + std::string(operation) + " xmlns:p=\"urn:TqEssai-PortEssai\">" + std::string(parties) + "</p:" +
         std::string(operation) + "></s:Body></s:Envelope>";
}

struct ServeurEssai : ::testing::Test {
  void Demarrer(bool litteral, std::string identification = {}) {
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    // Port 0 lets the kernel choose, so runs side by side do not compete for a port; the real
    // number comes from serveur->Port() after the start.
    p.Port = 0;
    serveur = std::make_unique<TServeurEssaiSoap>(p, Stockee(), litteral, std::move(identification));
    std::string erreur;
    ASSERT_TRUE(serveur->Demarrer(erreur)) << erreur;
  }
  std::unique_ptr<TServeurEssaiSoap> serveur;
};

TEST_F(ServeurEssai, DescriptionNamesTheRequestsHost) {
  Demarrer(false);
  std::string avecHote, sansHote, schema;
  const uint16_t port = serveur->Port();
  AvecClient([&] {
    TClientEssai a(port);
    // The host named here is not the address connected to, which proves that the locations come
    // from the header. HTTP/1.0 allows a request without Host, and the second client uses that to
    // reach the fallback on the server's own address and port.
    a.Envoyer("GET /wsdl HTTP/1.1\r\nHost: exemple.fr:8123\r\n\r\n");
    avecHote = a.LireTout();
    TClientEssai b(port);
    b.Envoyer("GET /wsdl HTTP/1.0\r\n\r\n");
    sansHote = b.LireTout();
    TClientEssai c(port);
    c.Envoyer("GET /soapenc.xsd HTTP/1.0\r\n\r\n");
    schema = c.LireTout();
  });
  // The schema the description imports, from beside it.
  EXPECT_NE(avecHote.find("schemaLocation=\"soapenc.xsd\""), std::string::npos);
  // rfind with position 0 can only match at the start, so a result of 0 means the answer begins
  // with this status line.
  EXPECT_EQ(schema.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << schema;
  EXPECT_NE(schema.find("targetNamespace=\"http://schemas.xmlsoap.org/soap/encoding/\""), std::string::npos);
  EXPECT_EQ(avecHote.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(avecHote.find("Content-Type: text/xml; charset=ISO-8859-1\r\n"), std::string::npos);
  EXPECT_NE(avecHote.find("Connection: close\r\n"), std::string::npos);
  EXPECT_NE(avecHote.find("location=\"http://exemple.fr:8123/Essai\""), std::string::npos);
  EXPECT_NE(avecHote.find("location=\"http://exemple.fr:8123/AdminEssai\""), std::string::npos);
  EXPECT_NE(sansHote.find("location=\"http://127.0.0.1:" + std::to_string(port) + "/Essai\""), std::string::npos);
  // No placeholder may survive, whether the host came from the header or from the fallback.
  for (const std::string* r : {&avecHote, &sansHote}) {
    EXPECT_EQ(r->find("{RequestHost}"), std::string::npos);
    EXPECT_EQ(r->find("{DateCopyright}"), std::string::npos);
    EXPECT_NE(r->find("encodingStyle="), std::string::npos);
  }
}

TEST_F(ServeurEssai, PostIsACallAnsweredWith200AndClosedEvenAsAFault) {
  Demarrer(false);
  std::string cles, faute, litterale, description;
  const uint16_t port = serveur->Port();
  AvecClient([&] {
    cles = Post(port, "urn:TqEssai-PortEssai#TousLesCles", Appel("TousLesCles", "<n>3</n>"));
    // The empty SOAPAction leaves the operation to be found from the body. The division by zero
    // comes back as a SOAP fault under status 200, like a normal result.
    faute = Post(port, "", Appel("Diviser", "<ADividende>1</ADividende><ADiviseur>0</ADiviseur>"));
    // As some clients write it: in the description's namespace.
    std::string espaceDescription = Appel("TousLesCles", "<n>3</n>");
    const std::string espacePort = "\"urn:TqEssai-PortEssai\"";
    // The search includes the quotes, so the whole attribute value is matched. It must be found:
    // replace throws when given npos as its position.
    espaceDescription.replace(espaceDescription.find(espacePort), espacePort.size(), "\"urn:TqEssai\"");
    description = Post(port, "urn:TqEssai-PortEssai#TousLesCles", espaceDescription);
  });
  // Cutting at the blank line leaves the headers out and compares the bodies alone.
  EXPECT_EQ(description.substr(description.find("\r\n\r\n")), cles.substr(cles.find("\r\n\r\n")));
  for (const std::string* r : {&cles, &faute}) {
    EXPECT_EQ(r->rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << *r;
    EXPECT_NE(r->find("Content-Type: text/xml; charset=ISO-8859-1\r\n"), std::string::npos);
    EXPECT_NE(r->find("Connection: close\r\nProxy-Connection: close\r\n"), std::string::npos);
  }
  EXPECT_NE(cles.find("<item xsi:type=\"NS2:TTqEssaiCle\">3</item>"), std::string::npos) << cles;
  // The accented letter is expected as a numeric reference, character 233.
  EXPECT_NE(faute.find("<faultstring>Division par z&#233;ro</faultstring>"), std::string::npos) << faute;

  // The encoded server is destroyed before the literal one starts, and the port is read again
  // because the kernel may pick another.
  serveur.reset();
  Demarrer(true);
  const uint16_t port2 = serveur->Port();
  AvecClient([&] { litterale = Post(port2, "", Appel("TousLesCles", "<n>2</n>")); });
  EXPECT_NE(litterale.find("<item>2</item>"), std::string::npos) << litterale;
  EXPECT_EQ(litterale.find("xsi:type"), std::string::npos);
}

TEST_F(ServeurEssai, BasicCredentialsAreChecked) {
  TDossierTemporaire dossier("identification");
  ASSERT_FALSE(dossier.Chemin().empty());
  const std::string fichier = dossier.Chemin() + "/identification";
  { std::ofstream(fichier) << "essai:m0t de passe\n"; }
  ::chmod(fichier.c_str(), 0644);
  EXPECT_THROW(LireIdentificationBasic(fichier), Exception);  // others may read it
  ::chmod(fichier.c_str(), 0600);
  // The result is the complete header value, so the same string serves as what the server expects
  // and as what the client sends.
  const std::string attendu = LireIdentificationBasic(fichier);
  EXPECT_EQ(attendu, "Basic ZXNzYWk6bTB0IGRlIHBhc3Nl");
  EXPECT_THROW(LireIdentificationBasic(dossier.Chemin() + "/absent"), Exception);

  Demarrer(false, attendu);
  std::string sans, casse, bonne;
  const uint16_t port = serveur->Port();
  const std::string corps = Appel("Renverser", "<ATexte>abc</ATexte>");
  AvecClient([&] {
    sans = Post(port, "", corps);
    // Differs from the expected value only by the lower-case scheme. The comparison is exact, so
    // it is refused with 403, whereas a request without the header gets 401 and the challenge.
    casse = Post(port, "", corps, "basic ZXNzYWk6bTB0IGRlIHBhc3Nl");
    bonne = Post(port, "", corps, attendu);
  });
  EXPECT_EQ(sans.rfind("HTTP/1.1 401 ", 0), 0u) << sans;
  EXPECT_NE(sans.find("WWW-Authenticate: Basic Realm=TqEssai\r\n"), std::string::npos);
  EXPECT_EQ(casse.rfind("HTTP/1.1 403 ", 0), 0u) << casse;
  EXPECT_NE(bonne.find(">cba</return>"), std::string::npos) << bonne;
}

}  // namespace
}  // namespace tq
