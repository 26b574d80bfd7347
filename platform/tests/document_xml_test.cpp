/*
 * Drives an XML document through building, writing, parsing, XPath selection and walking from node
 * to node. Nodes act as handles onto their document: a value set through one shows in the written
 * text and in later reads, even when the element was reached through a const handle. Refused input
 * must leave a message and no root, and a search that finds nothing gives an empty result or a
 * node that tests false.
 */
#include "platform/xml/document_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq {
namespace {

TEST(DocumentXml, BuildWriteAndReadBack) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine("Options");
  TNoeudXml e = racine.AjouterElement("String");
  // A parser turns a raw line feed in an attribute into a space, so it survives the round trip
  // only if written as a character reference.
  e.DefinirAttribut("nom", "a\"<&>\n");
  // Parsers also reduce CR LF to LF, so the carriage return must be escaped; the trailing spaces
  // show that indenting leaves text content alone.
  e.DefinirTexte("x < y & \"z\"\r\n  ");
  racine.AjouterElement("Vide");
  std::string texte = doc.Texte(true);
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  EXPECT_NE(texte.find("\n  <String"), std::string::npos);  // indented

  TDocumentXml relu;
  std::string erreur;
  ASSERT_TRUE(relu.Charger(texte, &erreur)) << erreur;
  TNoeudXml n = relu.Racine().PremierEnfant();
  ASSERT_TRUE(n.EstIgnorable());  // the indentation
  n = n.Suivant();
  ASSERT_TRUE(n.EstElement());
  EXPECT_EQ(n.NomLocal(), "String");
  EXPECT_EQ(n.Attribut("nom"), "a\"<&>\n");
  EXPECT_TRUE(n.AAttribut("nom"));
  EXPECT_FALSE(n.AAttribut("val"));
  EXPECT_EQ(n.Texte(), "x < y & \"z\"\r\n  ");
}

TEST(DocumentXml, RefusesUnsafeOrMalformedInput) {
  // Empty text, mismatched tags, an undeclared entity, and three DOCTYPE forms: even the one whose
  // entity is internal and harmless must be refused.
  const char* cas[] = {
      "",
      "<a><b></a>",
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
      "<a>&inconnue;</a>",
  };
  for (const char* c : cas) {
    TDocumentXml doc;
    std::string erreur;
    EXPECT_FALSE(doc.Charger(c, &erreur)) << c;
    EXPECT_FALSE(erreur.empty()) << c;
    EXPECT_FALSE(doc.Racine()) << c;
  }
  std::string profond;
  // Nesting this deep must end in a refusal, not in an exhausted stack. The call below passes no
  // error string, which is optional.
  for (int i = 0; i < 100000; ++i) profond += "<a>";
  TDocumentXml doc;
  EXPECT_FALSE(doc.Charger(profond));
  TDocumentXml fichier;
  std::string erreur;
  EXPECT_FALSE(fichier.ChargerFichier("/nonexistent/x.xml", &erreur));
  EXPECT_FALSE(erreur.empty());
}

// The simple-type reduction of SOAP answers: find the prefixes through the
// namespace axis, then rewrite the attributes that name a service type.
TEST(DocumentXml, SelectsNamespaceNodesAndRewritesAttributes) {
  TDocumentXml doc;
  ASSERT_TRUE(doc.Charger(
      "<e:Envelope xmlns:e=\"urn:env\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:pfx=\"urn:TqEssai\">"
      "<e:Body><r a=\"pfx:TTqEssaiCle[3]\" b=\"pfx:ArrayOfTTqEssaiCle\" c=\"autre\">"
      "<item>\xc3\xa9</item></r></e:Body></e:Envelope>"));
  TSelectionXml ns = doc.Selectionner("//namespace::node()[.=\"urn:TqEssai\"]");
  // XPath gives every element its own namespace nodes for what is in scope, so one declaration may
  // be found several times; hence at least one.
  ASSERT_GE(ns.Nombre(), 1u);
  EXPECT_TRUE(ns.Noeud(0).EstEspaceDeNoms());
  EXPECT_EQ(ns.Noeud(0).NomLocal(), "pfx");
  EXPECT_EQ(ns.Noeud(0).Texte(), "urn:TqEssai");
  EXPECT_EQ(doc.Selectionner("//namespace::node()[.=\"http://www.w3.org/2001/XMLSchema\"]").Noeud(0).NomLocal(),
            "xsd");
  EXPECT_EQ(doc.Selectionner("//namespace::node()[.=\"urn:absent\"]").Nombre(), 0u);

  TSelectionXml attributs = doc.Selectionner("//@*[starts-with (., \"pfx:\")]");
  ASSERT_EQ(attributs.Nombre(), 2u);
  for (size_t i = 0; i < attributs.Nombre(); ++i) {
    TNoeudXml a = attributs.Noeud(i);
    ASSERT_TRUE(a.EstAttribut());
    const std::string v = a.Texte();
    const size_t crochet = v.find('[');
    // For a, the bracket is at 15, so the 11 characters from 4 are "TTqEssaiCle" and the value
    // becomes "xsd:unsignedInt[3]". For b there is no bracket: npos - 4 still exceeds the length,
    // the whole rest is compared, and it differs because of "ArrayOf".
    if (v.substr(4, crochet - 4) == "TTqEssaiCle") a.DefinirValeur("xsd:unsignedInt" + v.substr(crochet));
  }
  const std::string texte = doc.Texte("ISO-8859-1", false);
  EXPECT_NE(texte.find("a=\"xsd:unsignedInt[3]\""), std::string::npos) << texte;
  EXPECT_NE(texte.find("b=\"pfx:ArrayOfTTqEssaiCle\""), std::string::npos);
  EXPECT_NE(texte.find("encoding=\"ISO-8859-1\""), std::string::npos);
  // The two UTF-8 bytes C3 A9 read above come out as the single byte E9: the text is converted,
  // not just labelled, as ISO-8859-1.
  EXPECT_NE(texte.find("<item>\xe9</item>"), std::string::npos);

  std::string erreur;
  EXPECT_EQ(doc.Selectionner("//@*[", &erreur).Nombre(), 0u);
  EXPECT_FALSE(erreur.empty());
  // A valid expression whose result is a number, not a node set, also selects nothing.
  EXPECT_EQ(doc.Selectionner("count(//r)", &erreur).Nombre(), 0u);
}

// The same facts by a walk: an element's own declarations and attributes.
TEST(DocumentXml, WalksAnElementsDeclarationsAndAttributes) {
  TDocumentXml doc;
  ASSERT_TRUE(doc.Charger("<e xmlns=\"urn:defaut\" xmlns:p=\"urn:p\" xmlns:q=\"urn:p\" a=\"1\" p:b=\"2\"><f c=\"3\"/></e>"));
  const TNoeudXml e = doc.Racine();
  std::string prefixe = "x";
  EXPECT_TRUE(e.DeclareEspace("urn:p", prefixe));
  EXPECT_EQ(prefixe, "p");  // the first declared
  EXPECT_TRUE(e.DeclareEspace("urn:defaut", prefixe));
  // The default namespace has an empty prefix, so only the returned bool tells it from a namespace
  // not found.
  EXPECT_EQ(prefixe, "");
  EXPECT_FALSE(e.DeclareEspace("urn:absent", prefixe));
  const TNoeudXml f = e.PremierEnfant();
  EXPECT_FALSE(f.DeclareEspace("urn:p", prefixe));  // in scope, but not declared there
  std::vector<std::string> attributs;
  for (TNoeudXml a = e.PremierAttribut(); a; a = a.Suivant()) {
    EXPECT_TRUE(a.EstAttribut());
    attributs.push_back(a.NomLocal() + "=" + a.Texte());
    // Changing a value during the walk must not break the link to the next attribute. The
    // namespace declarations are not met here, and the local name of p:b is b.
    a.DefinirValeur(a.Texte() + "0");
  }
  EXPECT_EQ(attributs, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(e.Attribut("a"), "10");
  EXPECT_EQ(f.PremierAttribut().Texte(), "3");
  EXPECT_FALSE(f.PremierAttribut().Suivant());
  // f has no child, so this asks a null node for its attribute and must get another null node.
  EXPECT_FALSE(f.PremierEnfant().PremierAttribut());
}

}  // namespace
}  // namespace tq
