/*
 * Tests the SOAP service over real HTTP connections: credentials, version check, faults,
 * encodings, description and page of calls. The fixture registers the service's ports plus a test
 * port that always fails, wires them to an invoker and a converter, and activates a server whose
 * POST requests go to the SOAP handler. Expected answers come from Directe, which calls the same
 * invoker without HTTP, so a difference points at the layers between. Tests may change the
 * expected credentials or the form of the description while the server runs, since both are read
 * for each request.
 */
#include "host/publication/traitement_requete_soap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "base/fichiers/ressource_texte.h"
#include "base/tests/environnement_enfant.h"
#include "host/journaux/journal_http_commun.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/tests/serveur_hote_essai.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/invocateur_soap.h"
#include "platform/soap/remotable_exception.h"
#include "platform/tests/dossier_temporaire.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

// A port beside the service's: its failure carries the text it is given.
class TPortEssaiHote : public TInvokableClass {
 public:
  // Never returns: it turns its argument into the message of a SOAP fault, which lets a test send
  // any text through decoding and back through escaping.
  std::string Echouer(const std::string& ATexte) { throw ERemotableException(ATexte); }
};

constexpr const char* kEspaceEssaiHote = "urn:PortEssaiHote";

const std::string kVersionVrex =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
// The action carries a version, "TqVrex2009", that the invoker's own action lacks; Directe is
// called with plain "urn:TqVrexAdmin-PortAdmin#Version". With 2008 in its place the answer is a
// fault.
const std::string kActionVersion = "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n";
// "essai:m0t"
const std::string kIdentification = "Basic ZXNzYWk6bTB0";

// The text is inserted as it stands, so the caller must already have escaped it: "a &lt; b" is
// needed to make the port receive "a < b".
std::string Echec(const std::string& texte) {
  return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
         "<p:Echouer xmlns:p=\"urn:PortEssaiHote\"><ATexte>" + texte + "</ATexte></p:Echouer></s:Body></s:Envelope>";
}

// The extra headers are pasted in without a separator, so each one passed must end with its own
// CRLF. Otherwise Content-Length would run into it and the body would not be framed.
std::string Requete(const std::string& chemin, const std::string& entetes, const std::string& corps) {
  return "POST " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + entetes +
         "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

// The host's routes over the service's ports and the test port.
struct PublicationSoap : ::testing::Test {
  PublicationSoap() : invocateur(invocables, types), serveur(TServeurHoteEssai::Parametres()) {
    EnregistrerPortsService(invocables, types, std::string(TInvocateurSoap::kEncodage), ioHasNamespace);
    // The test port is registered in the same registry as the service's ports, so its calls follow
    // the same path through the handler and the converter.
    TDescriptionInterface& p = invocables.RegistrerInterface("IPortEssaiHote", kEspaceEssaiHote, "iso-8859-1");
    p.Options = ioHasNamespace;
    TQ_OPERATION_SOAP(p, TPortEssaiHote, Echouer, "ATexte");
    invocables.RegistrerClasse<TPortEssaiHote>("IPortEssaiHote");
    auto wsdl = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
    // The pointer is kept before the handler is moved into the dispatcher below, so tests can
    // switch the description's form later. The converter is also built from this handler's text,
    // hence before the move.
    description = wsdl.get();
    convertisseur = std::make_unique<TCompatibiliteVrexTq>(description->DescriptionEncodee(), false);
    serveur.SetClasseConnexion<TConnexionServiceWeb>();
    // Index 0 holds the routes for GET and index 1 those for POST. The POST handler is only a
    // default with no path of its own, which is why calls to "/soap", "/Matieres" and "/" all
    // reach it.
    TAiguilleurHttp& a = serveur.Aiguilleur();
    a.AjouterLienUrl(0, "wsdl", std::move(wsdl));
    a.AjouterLienUrl(0, "appels", std::make_unique<TTraitementRequetePrimitiveServiceWeb>());
    a.SetTraitementParDefaut(0, std::make_unique<TTraitementRequeteAccueilServiceWeb>());
    // The lambda reads attendue at each call and not once here, so clearing it in a test takes
    // effect without rebuilding the server.
    a.SetTraitementParDefaut(1, std::make_unique<TTraitementRequeteSoapServiceWeb>(*invocateur_, *convertisseur,
                                                                                  [this] { return attendue; }));
    serveur.Activer();
    // Read after Activer, once the server is listening. A test that restarts the server has to
    // read it again.
    port = serveur.Port();
  }
  std::string Echanger(const std::string& requete) { return EchangerHote(port, requete); }
  // The reference answer: invokes the port in this process, past the credentials, the version
  // check and HTTP.
  std::string Directe(std::string_view action, std::string_view corps) {
    std::string r;
    invocateur.Invoquer(action, corps, r);
    return r;
  }

  // The order of the members is also the order of lifetimes. The invoker refers to the two
  // registries above it, and the server, declared after all that its handlers refer to, is
  // destroyed before them.
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TInvocateurSoap invocateur;
  TInvocateurSoap* invocateur_ = &invocateur;
  std::unique_ptr<TCompatibiliteVrexTq> convertisseur;
  TTraitementRequeteWsdlServiceWeb* description = nullptr;
  std::string attendue = kIdentification;
  TWzServeurHttp serveur;
  uint16_t port = 0;
};

TEST_F(PublicationSoap, CredentialsVersionsPathsAndFaults) {
  const std::string version = Directe("urn:TqVrexAdmin-PortAdmin#Version", kVersionVrex);
  const std::string auth = "Authorization: " + kIdentification + "\r\n";
  // The fault for an unknown version is built from the same resource text as the service uses, so
  // the test does not depend on its wording.
  const std::string faute = DocumentFauteSoap(ChargerRessource(SupVrexCompat_RS_VersionInconnue));
  struct Cas {
    // debut is the expected start of the answer; an empty corps means that the body is not
    // compared.
    std::string requete, debut, corps;
  };
  // A missing or blank Authorization gives 401, one that is present but differs gives 403. The
  // comparison is exact: "basic" in lower case, one character more or one less are all refused.
  // The path does not matter, and faults still travel with status 200. The last case sends &#8364;
  // and expects byte 0x80, its place in code page 1252.
  const Cas cas[] = {
      {Requete("/soap", kActionVersion, kVersionVrex), "HTTP/1.1 401 Unauthorized\r\n", ""},
      {Requete("/soap", kActionVersion + "Authorization:   \r\n", kVersionVrex), "HTTP/1.1 401 Unauthorized\r\n", ""},
      {Requete("/soap", kActionVersion + "Authorization: basic ZXNzYWk6bTB0\r\n", kVersionVrex),
       "HTTP/1.1 403 Forbidden\r\n", ""},
      {Requete("/soap", kActionVersion + "Authorization: Basic ZXNzYWk6bTB0x\r\n", kVersionVrex),
       "HTTP/1.1 403 Forbidden\r\n", ""},
      {Requete("/soap", kActionVersion + "Authorization: Basic ZXNzYWk6bTB\r\n", kVersionVrex),
       "HTTP/1.1 403 Forbidden\r\n", ""},
      {Requete("/soap", kActionVersion + auth, kVersionVrex), "HTTP/1.1 200 OK\r\n", version},
      {Requete("/Matieres", kActionVersion + auth, kVersionVrex), "HTTP/1.1 200 OK\r\n", version},
      {Requete("/", kActionVersion + auth, kVersionVrex), "HTTP/1.1 200 OK\r\n", version},
      {Requete("/soap", "SOAPAction: \"urn:TqVrex2008:TqVrexAdmin-PortAdmin#Version\"\r\n" + auth, kVersionVrex),
       "HTTP/1.1 200 OK\r\n", faute},
      {Requete("/soap", "SOAPAction: \"\"\r\n" + auth, Echec("a &lt; b &amp;&amp; c &gt; d")), "HTTP/1.1 200 OK\r\n",
       DocumentFauteSoap("a < b && c > d")},
      {Requete("/soap", "SOAPAction: \"\"\r\n" + auth, Echec("&#233;t&#233; &#8364;")), "HTTP/1.1 200 OK\r\n",
       DocumentFauteSoap("\xE9t\xE9 \x80")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.requete);
    const std::string r = Echanger(c.requete);
    EXPECT_EQ(r.rfind(c.debut, 0), 0u) << r;
    // Only a 401 has to carry the challenge that makes a client ask for credentials.
    if (c.debut.find("401") != std::string::npos) {
      EXPECT_NE(r.find("WWW-Authenticate: Basic Realm=TqVrex\r\n"), std::string::npos) << r;
    }
    if (c.corps.empty()) continue;
    EXPECT_EQ(CorpsReponseHote(r), c.corps);
    EXPECT_NE(r.find("Content-Type: text/xml; charset=ISO-8859-1\r\nContent-Length: "), std::string::npos) << r;
    EXPECT_NE(r.find("Connection: close\r\nProxy-Connection: close\r\n"), std::string::npos) << r;
  }
  // The expected faults above are made by this same function, so its escaping is checked here
  // against text written out by hand.
  EXPECT_NE(DocumentFauteSoap("a < b && c > d").find("a &lt; b &amp;&amp; c &gt; d"), std::string::npos);
  // As the runtime writes it: ASCII, the rest as character references.
  for (unsigned char ch : faute) EXPECT_LT(ch, 0x80);
}

TEST_F(PublicationSoap, BeforeTheLoginEveryCallIsRefused) {
  // With no login yet, attendue is empty. The comparison function finds two empty texts equal, as
  // the table below shows, so refusing every call needs a check of its own.
  attendue.clear();
  EXPECT_EQ(Echanger(Requete("/soap", kActionVersion, kVersionVrex)).rfind("HTTP/1.1 401 ", 0), 0u);
  EXPECT_EQ(Echanger(Requete("/soap", kActionVersion + "Authorization: Basic Og==\r\n", kVersionVrex))
                .rfind("HTTP/1.1 403 ", 0),
            0u);
  EXPECT_EQ(Echanger(Requete("/soap", kActionVersion + "Authorization: x\r\n", kVersionVrex)).rfind("HTTP/1.1 403 ", 0),
            0u);
  struct Cas {
    const char *a, *b;
    bool egaux;
  };
  // Texts of different length must differ in either order, including when one is a prefix of the
  // other or is empty.
  for (const Cas& c : {Cas{"", "", true}, Cas{"a", "a", true}, Cas{"a", "b", false}, Cas{"ab", "a", false},
                       Cas{"a", "ab", false}, Cas{"", "a", false}})
    EXPECT_EQ(TTraitementRequeteSoapServiceWeb::EgauxTempsConstant(c.a, c.b), c.egaux) << c.a << "/" << c.b;
}

// The credentials are checked when the header ends: a caller refused never
// sends a body the server waits for.
TEST_F(PublicationSoap, RefusedCallersAreAnsweredBeforeTheirBody) {
  struct Cas {
    const char* nom;
    std::string entetes, statut;
  };
  const Cas cas[] = {
      {"none", "", "HTTP/1.1 401 Unauthorized\r\n"},
      {"wrong", "Authorization: Basic eDp5\r\n", "HTTP/1.1 403 Forbidden\r\n"},
      {"none, kept alive", "Connection: keep-alive\r\n", "HTTP/1.1 401 Unauthorized\r\n"},
      {"none, waiting to send", "Expect: 100-continue\r\n", "HTTP/1.1 401 Unauthorized\r\n"},
  };
  for (const Cas& c : cas) {
    std::string r;
    bool ferme = false;
    AvecClient([&] {
      TClientEssai client(port);
      // Announces 1000 bytes and sends none. If the server waited for the body before checking the
      // credentials, no answer would come.
      client.Envoyer("POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + kActionVersion +
                     c.entetes + "Content-Length: 1000\r\n\r\n");
      r = client.LireReponse();
      // The connection must also be closed, even for the caller that asked to keep it alive, so a
      // refused caller does not keep its place.
      ferme = client.FinDeFlux();
    });
    EXPECT_EQ(r.rfind(c.statut, 0), 0u) << c.nom << ": " << r;
    EXPECT_NE(r.find("Connection: close\r\n"), std::string::npos) << c.nom;
    EXPECT_TRUE(ferme) << c.nom;
  }
}

// Connections that hold places without a request, and callers without
// credentials that announce a body and send it a byte at a time, leave a
// good caller served.
TEST_F(PublicationSoap, IdleAndSlowConnectionsLeaveTheGoodCallerServed) {
  // The server is stopped while its limit is changed, and the port is read again because the new
  // activation may choose another.
  serveur.Desactiver();
  serveur.Parametres().ClientsMax = 40;
  serveur.Activer();
  port = serveur.Port();
  std::vector<std::unique_ptr<TClientEssai>> attaque;
  // Three times as many connections as places. Every third, 40 in all, sends a header announcing
  // 1000 bytes and a single byte of body; the other 80 stay silent. The vector keeps them open
  // until the test ends.
  for (int i = 0; i < 120; ++i) {
    attaque.push_back(std::make_unique<TClientEssai>(port));
    if (i % 3 == 2)
      attaque.back()->Envoyer("POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kActionVersion +
                              "Content-Length: 1000\r\n\r\nx");
  }
  const std::string appel = Requete("/soap", kActionVersion + "Authorization: " + kIdentification + "\r\n", kVersionVrex);
  std::vector<std::string> statuts;
  AvecClient([&] {
    for (int i = 0; i < 20; ++i) {
      TClientEssai c(port);
      c.Envoyer(appel);
      const std::string r = c.LireTout();
      // Keeps only the status line, so a failure shows which of the 20 calls was turned away and
      // how.
      statuts.push_back(r.substr(0, r.find("\r\n")));
      // More idle places taken between two calls.
      attaque.push_back(std::make_unique<TClientEssai>(port));
    }
  });
  EXPECT_EQ(statuts, std::vector<std::string>(20, "HTTP/1.1 200 OK"));
  // The limit still holds after the good calls: they were served by freeing places, not by
  // exceeding the 40.
  EXPECT_LE(serveur.Connexions().size(), 40u);
}

TEST_F(PublicationSoap, AKeptAliveCallIsAnsweredThenClosed) {
  std::string r;
  bool ferme = false;
  AvecClient([&] {
    TClientEssai c(port);
    // The client asks to keep the connection and has valid credentials, yet the server answers
    // with "Connection: close" and ends the stream.
    c.Envoyer(Requete("/soap", kActionVersion + "Connection: keep-alive\r\nAuthorization: " + kIdentification + "\r\n",
                      kVersionVrex));
    r = c.LireReponse();
    ferme = c.FinDeFlux();
  });
  EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << r;
  EXPECT_NE(r.find("Connection: close\r\n"), std::string::npos);
  EXPECT_TRUE(ferme);
}

// Counts the occurrences of motif in texte.
size_t Occurrences(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  // The search resumes one character further on, so overlapping matches count too: "aa" occurs
  // twice in "aaa". An empty motif would match at every position.
  for (size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

TEST_F(PublicationSoap, TheDescriptionCarriesTheCallersHostInBothForms) {
  const std::string stockee = TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte();
  ASSERT_EQ(Occurrences(stockee, "{DateCopyright}"), 1u);
  // Establishes the count that the checks below rely on: 12 markers in the stored text must become
  // 12 addresses in the text served.
  ASSERT_EQ(Occurrences(stockee, "{RequestHost}"), 12u);
  const std::string locale = "127.0.0.1:" + std::to_string(port);
  struct Cas {
    std::string entete, hote;
  };
  const Cas cas[] = {
      {"Host: exemple.fr:8123\r\n", "exemple.fr:8123"},
      {"Host: exemple.fr\r\n", "exemple.fr"},
      {"", locale},
  };
  // The form is switched on the running server, so each pass also checks that the next request
  // sees the change.
  for (bool litteral : {false, true}) {
    if (litteral)
      description->UtiliserLitteral();
    else
      description->UtiliserEncode();
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.entete);
      // HTTP/1.0 is used because it allows a request without Host, the case where the local
      // address and port must be filled in.
      const std::string r = Echanger("GET /wsdl HTTP/1.0\r\n" + c.entete + "\r\n");
      EXPECT_EQ(r.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
      EXPECT_NE(r.find("Content-Type: text/xml; charset=iso-8859-1\r\n"), std::string::npos);
      EXPECT_NE(r.find("Connection: close\r\nProxy-Connection: close\r\n"), std::string::npos);
      const std::string corps = CorpsReponseHote(r);
      EXPECT_EQ(Occurrences(corps, "location=\"http://" + c.hote + "/"), 12u);
      EXPECT_EQ(Occurrences(corps, "{RequestHost}") + Occurrences(corps, "{DateCopyright}"), 0u);
      // Compares two truths: the encoding attributes must be missing in the literal form and
      // present in the encoded one.
      EXPECT_EQ(corps.find("encodingStyle=") == std::string::npos, litteral);
      EXPECT_EQ(corps.find("use=\"encoded\"") == std::string::npos, litteral);
    }
  }
  EXPECT_EQ(description->DescriptionLitteraleServie(),
            DescriptionLitterale(TTraitementRequeteServiceWebRessource::ChargerRessource("VrexDocumentWSDL")));
  // A Host that is no host[:port], or two, is refused by the layer before
  // any handler.
  for (const std::string& h : {std::string("Host: a\rb\r\n"), std::string("Host: a\"/><x\r\n"),
                               "Host: " + std::string(300, 'h') + "\r\n", std::string("Host: evil.example:99999\r\n"),
                               std::string("Host: exemple.fr\r\nHost: evil.example\r\n")}) {
    const std::string r = Echanger("GET /wsdl HTTP/1.1\r\n" + h + "\r\n");
    EXPECT_EQ(r.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << h;
    EXPECT_EQ(r.find("location="), std::string::npos) << h;
  }
}

// The body in code units of `largeur` bytes (2 or 4), from text whose
// characters are all below U+0100.
std::string CoderLarge(std::string_view latin1, int largeur, bool grosBoutiste, bool marque) {
  // The mark is FF FE padded with zeros to the unit's width, so four bytes give FF FE 00 00.
  // Reversing it as a whole gives the big-endian mark, 00 00 FE FF.
  std::string texte = marque ? std::string("\xFF\xFE", 2) + std::string(largeur - 2, '\0') : std::string();
  if (marque && grosBoutiste) std::reverse(texte.begin(), texte.end());
  for (char ch : latin1) {
    std::string unite(largeur, '\0');
    // Below U+0100 the character's value fits in the low byte, the first in little-endian order
    // and the last in big-endian. "<" in two bytes is 3C 00 or 00 3C.
    unite[grosBoutiste ? largeur - 1 : 0] = ch;
    texte += unite;
  }
  return texte;
}

// The same call in every encoding a client may send gives the same answer;
// a NUL byte in a body of 8-bit characters is no XML.
TEST_F(PublicationSoap, OneCallInEveryEncodingGetsOneAnswer) {
  const std::string auth = kActionVersion + "Authorization: " + kIdentification + "\r\n";
  // The accented letters in the comment make the Latin-1 and UTF-8 forms differ as bytes; pure
  // ASCII would not tell the two encodings apart.
  const std::string corps =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><!-- \xE9t\xE9 --><s:Body>"
      "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
  std::string utf8 = corps;
  // Done twice, once for each accented letter. The bytes put in, C3 A9, do not contain E9, so the
  // second search finds the next original letter.
  utf8.replace(utf8.find('\xE9'), 1, "\xC3\xA9");
  utf8.replace(utf8.find('\xE9'), 1, "\xC3\xA9");
  const std::string version = Directe("urn:TqVrexAdmin-PortAdmin#Version", kVersionVrex);
  auto declaree = [&](const char* codage) { return "<?xml version=\"1.0\" encoding=\"" + std::string(codage) + "\"?>" + corps; };
  struct Cas {
    const char* nom;
    std::string corps;
    bool accepte;
  };
  // The Content-Type sent by Requete names no charset, so the encoding has to come from the mark,
  // the declaration or the pattern of the bytes. The two UTF-32 cases without a mark have no
  // declaration either and rest on the pattern alone.
  const Cas cas[] = {
      {"utf-8", "<?xml version=\"1.0\"?>" + utf8, true},
      {"utf-8 with its mark", "\xEF\xBB\xBF" + utf8, true},
      {"iso-8859-1", declaree("ISO-8859-1"), true},
      {"utf-16le", CoderLarge(declaree("UTF-16"), 2, false, false), true},
      {"utf-16be", CoderLarge(declaree("UTF-16"), 2, true, false), true},
      {"utf-16le with its mark", CoderLarge(corps, 2, false, true), true},
      {"utf-16be with its mark", CoderLarge(corps, 2, true, true), true},
      {"utf-32le", CoderLarge(corps, 4, false, false), true},
      {"utf-32be", CoderLarge(corps, 4, true, false), true},
      {"utf-32le with its mark", CoderLarge(corps, 4, false, true), true},
      {"utf-32be with its mark", CoderLarge(corps, 4, true, true), true},
      {"nul after utf-8", utf8 + std::string(1, '\0'), false},
      {"nul inside utf-8", utf8.substr(0, 20) + std::string(1, '\0') + utf8.substr(20), false},
      {"nul inside iso-8859-1", declaree("ISO-8859-1") + std::string(1, '\0') + "<x/>", false},
  };
  for (const Cas& c : cas) {
    const std::string r = Echanger(Requete("/soap", auth, c.corps));
    // Refused documents get status 200 as well, because the refusal is a SOAP fault; only the body
    // tells them apart.
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << c.nom << r;
    if (c.accepte)
      EXPECT_EQ(CorpsReponseHote(r), version) << c.nom;
    else
      EXPECT_NE(CorpsReponseHote(r).find("faultstring"), std::string::npos) << c.nom << CorpsReponseHote(r);
  }
}

TEST_F(PublicationSoap, ThePageOfCallsListsThePortsInOrder) {
  const std::string corps = CorpsReponseHote(Echanger("GET /appels HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(corps.find("{DateCopyright}"), std::string::npos);
  size_t precedent = 0;
  for (const char* port : {"Matieres", "ModulesCursus", "Enseignants", "Promotions", "Diplomes", "TDOptions",
                           "Etudiants", "Regroupements", "Salles", "Cours", "Familles", "Admin"}) {
    size_t p = corps.find(std::string("<H2 id=\"") + port + "\">");
    ASSERT_NE(p, std::string::npos) << port;
    // Each heading must stand after the one before it, so this loop checks the order as well as
    // the presence.
    EXPECT_GT(p, precedent) << port;
    precedent = p;
  }
  EXPECT_NE(corps.find("<SPAN class=\"op\">Version</SPAN> () : <SPAN class=\"type\">string</SPAN>"), std::string::npos);
  for (char ch : corps) ASSERT_LT(static_cast<unsigned char>(ch), 0x80);
}

// Independent readers: curl sends the call, xmllint checks what comes back.
TEST_F(PublicationSoap, CurlAndXmllintReadTheAnswers) {
  TDossierTemporaire dossier("publication_soap");
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  std::ofstream(dossier.Chemin() + "/version.xml") << kVersionVrex;
  std::ofstream(dossier.Chemin() + "/echec.xml") << Echec("&lt;&amp;");
  // Starting from -1, a command that was never run counts as failed.
  int statuts[4] = {-1, -1, -1, -1};
  AvecClient([&] {
    auto curl = [&](const std::string& fichier, const std::string& sortie) {
      // The failing call sends an empty action, so the port has to be found from the body.
      const std::string action = fichier == "version.xml" ? "urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version" : "";
      // With -f, curl returns an error for a status of 400 or more, so a refused login or a bad
      // route shows in statuts. The fault still gives 0, since it travels with status 200.
      return std::system(CommandeEnfant("curl -s -f -u essai:m0t -H 'Content-Type: text/xml' -H 'SOAPAction: \"" +
                                        action + "\"' --data-binary @" +
                                        dossier.Chemin() + "/" + fichier + " -o " + dossier.Chemin() + "/" + sortie +
                                        " " + base + "/soap")
                             .c_str());
    };
    statuts[0] = curl("version.xml", "reponse.xml");
    statuts[1] = curl("echec.xml", "faute.xml");
    statuts[2] = std::system(CommandeEnfant("curl -s -f -o " + dossier.Chemin() + "/encodee.wsdl " + base + "/wsdl").c_str());
  });
  // Switched only after the first downloads have finished, so encodee.wsdl and litterale.wsdl hold
  // different forms.
  description->UtiliserLitteral();
  AvecClient([&] {
    statuts[3] = std::system(CommandeEnfant("curl -s -f -o " + dossier.Chemin() + "/litterale.wsdl " + base + "/wsdl").c_str());
  });
  for (int i = 0; i < 4; ++i) EXPECT_EQ(statuts[i], 0) << i;
  for (const char* f : {"reponse.xml", "faute.xml", "encodee.wsdl", "litterale.wsdl"})
    EXPECT_EQ(std::system(CommandeEnfant("xmllint --noout " + dossier.Chemin() + "/" + f).c_str()), 0) << f;
  // The port received "<&" once decoded; it must be escaped again in the fault, or xmllint would
  // have refused the file.
  EXPECT_NE(ContenuFichier(dossier.Chemin() + "/faute.xml").find("<faultstring>&lt;&amp;</faultstring>"),
            std::string::npos);
  EXPECT_NE(ContenuFichier(dossier.Chemin() + "/reponse.xml").find("</return>"), std::string::npos);
}

// The description goes out as views of its text: the trace writes it as
// sent, and a compressed answer holds all of it.
TEST_F(PublicationSoap, TheDescriptionsPiecesAreTracedAndCompressedWhole) {
  TDossierTemporaire dossier("publication_wsdl");
  Ref<TTraceHttpCommun> trace(Nouveau<TTraceHttpCommun>(dossier.Chemin()));
  // The journal shares the trace with this test, which keeps its own reference to ask for the file
  // name and to switch it off.
  serveur.Journaux().Ajouter(Ref<IJournalHttp>(trace.get()));
  trace->SetActif(true);
  const std::string r = Echanger("GET /wsdl HTTP/1.1\r\nHost: exemple.fr:81\r\n\r\n");
  const std::string corps = CorpsReponseHote(r);
  ASSERT_GT(corps.size(), 100000u);
  EXPECT_NE(r.find("Content-Length: " + std::to_string(corps.size()) + "\r\n"), std::string::npos);
  const std::string texte = ContenuFichier(trace->GetNomFichierCourant());
  // Header, body and a final CRLF must follow one another without a gap in the trace, so a piece
  // lost, repeated or out of order would be noticed.
  EXPECT_NE(texte.find(EnteteReponseHote(r) + corps + "\r\n"), std::string::npos);
  // Switched off before the second request, so the compressed exchange is not added to the file.
  trace->SetActif(false);
  serveur.Compresseurs().Ajouter(Ref<ICompresseurHttp>(Nouveau<TZCompresseurHttp>()));
  serveur.Compresseurs().SetActif(true);
  const std::string z = Echanger("GET /wsdl HTTP/1.1\r\nHost: exemple.fr:81\r\nAccept-Encoding: deflate\r\n\r\n");
  EXPECT_NE(z.find("Content-Encoding: deflate\r\n"), std::string::npos);
  const std::string fichier = dossier.Chemin() + "/wsdl.z";
  std::ofstream(fichier, std::ios::binary) << CorpsReponseHote(z);
  std::string inflee;
  // The -15 tells Python's zlib to expect raw deflate data, without the zlib header and checksum;
  // the answer's body is in that form.
  ASSERT_TRUE(SortieEnfant(CommandeEnfant("python3 -c 'import sys, zlib; sys.stdout.buffer.write(zlib.decompress("
                                          "open(sys.argv[1], \"rb\").read(), -15))' " + fichier),
                           inflee));
  EXPECT_EQ(inflee, corps);
}

}  // namespace
}  // namespace tq
