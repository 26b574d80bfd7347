/*
 * Checks the pages served from embedded resources and the choice of the host text put in the
 * service description. The first test registers two page handlers, fetches each by GET and HEAD
 * through a real server and compares the body with the resource less its date marker. The second
 * calls TexteHote directly, with hosts it must keep and hosts it must replace by the local
 * address.
 */
#include "host/publication/traitement_requete_service_web.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/fichiers/ressource_texte.h"
#include "host/tests/serveur_hote_essai.h"

namespace tq {
namespace {

TEST(PagesServiceWeb, ServedWholeWithoutTheirDateAndInAscii) {
  TServeurHoteEssai essai;
  TAiguilleurHttp& a = essai.serveur.Aiguilleur();
  ASSERT_TRUE(a.AjouterLienUrl(0, "p/accueil", std::make_unique<TTraitementRequeteAccueilServiceWeb>()));
  ASSERT_TRUE(a.AjouterLienUrl(0, "p/manuel", std::make_unique<TTraitementRequeteAideServiceWeb>()));
  struct Cas {
    const char *chemin, *ressource;
  };
  for (const Cas& c : {Cas{"/p/accueil", "VrexPageDAccueil"}, Cas{"/p/manuel", "VrexAideEnLigne"}}) {
    const std::string brut = TRessourceTexte(c.ressource, "RCDATA").LireTexte();
    // First and last position agree when the marker occurs once, so removing one occurrence below
    // is enough. If it were absent, erase would throw and fail the test.
    ASSERT_EQ(brut.find("{DateCopyright}"), brut.rfind("{DateCopyright}")) << c.ressource;
    std::string attendu = brut;
    // 15 is the length of "{DateCopyright}", braces included.
    attendu.erase(attendu.find("{DateCopyright}"), 15);
    for (const char* methode : {"GET", "HEAD"}) {
      std::string r = essai.Echanger(std::string(methode) + " " + c.chemin + " HTTP/1.1\r\n\r\n");
      EXPECT_EQ(r.substr(0, 15), "HTTP/1.1 200 OK") << c.chemin;
      if (std::string(methode) == "HEAD") {
        EXPECT_EQ(CorpsReponseHote(r), "");
        continue;
      }
      EXPECT_NE(r.find("Content-Type: text/html; charset=ISO-8859-1\r\n"), std::string::npos);
      const std::string corps = CorpsReponseHote(r);
      EXPECT_EQ(corps, attendu) << c.chemin;
      EXPECT_EQ(corps.find("{DateCopyright}"), std::string::npos);
      // The cast matters where char is signed: a byte such as 0xE9 would be negative and pass the
      // comparison.
      for (char ch : corps) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << c.chemin;
    }
  }
  EXPECT_THROW(TTraitementRequeteServiceWebRessource("Absente"), EResNotFound);
}

TEST(DescriptionServiceWeb, HostTextOnlyFromAPlainHostAndPort) {
  struct Cas {
    std::string host, texte;
  };
  const std::string locale = "127.0.0.1:8080";
  // A name of 255 characters is kept and one of 300 replaced. A port must be present after the
  // colon, all digits and not too long, and an IPv6 address needs both brackets with nothing but a
  // port after them.
  const Cas cas[] = {
      {"serveur.exemple.fr:8080", "serveur.exemple.fr:8080"},
      {"serveur", "serveur"},
      {"10.0.0.5:80", "10.0.0.5:80"},
      {"[::1]:8080", "[::1]:8080"},
      {"[fe80::1]", "[fe80::1]"},
      {"", locale},
      {"a\"/><x", locale},
      {"a\rb", locale},
      {"a b", locale},
      {std::string(300, 'a'), locale},
      {std::string(255, 'a'), std::string(255, 'a')},
      {"h:", locale},
      {"h:80x", locale},
      {"h:1234567", locale},
      {":80", locale},
      {"[::1", locale},
      {"[]", locale},
      {"[::1]x", locale},
      {"[<x>]", locale},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TTraitementRequeteWsdlServiceWeb::TexteHote(c.host, "127.0.0.1", 8080), c.texte) << c.host;
  // A local IPv6 address gets brackets, without which its last group and the port could not be
  // told apart.
  EXPECT_EQ(TTraitementRequeteWsdlServiceWeb::TexteHote("", "::1", 81), "[::1]:81");
}

}  // namespace
}  // namespace tq
