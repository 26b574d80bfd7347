#include "platform/xml/document_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

TEST(DocumentXml, BuildWriteAndReadBack) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine("Options");
  TNoeudXml e = racine.AjouterElement("String");
  e.DefinirAttribut("nom", "a\"<&>\n");
  e.DefinirTexte("x < y & \"z\"\r\n  ");
  racine.AjouterElement("Vide");
  std::string texte = doc.Texte(true);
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
  for (int i = 0; i < 100000; ++i) profond += "<a>";
  TDocumentXml doc;
  EXPECT_FALSE(doc.Charger(profond));
  TDocumentXml fichier;
  std::string erreur;
  EXPECT_FALSE(fichier.ChargerFichier("/nonexistent/x.xml", &erreur));
  EXPECT_FALSE(erreur.empty());
}

}  // namespace
}  // namespace tq
