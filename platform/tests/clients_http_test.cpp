// The sample server against independent clients: curl, Python (http.client
// and h11) and node, run as children with a controlled environment.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/programme_essai.h"
#include "platform/tests/serveur_http_essai.h"

namespace tq {
namespace {

using Sortie = TSortieProgramme;

// Each test gets its own server and folder. A failed ASSERT in SetUp makes gtest skip the test
// body, so no client is started without a server.
struct ClientsHttp : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(dossier.Chemin().empty());
    std::string erreur;
    ASSERT_TRUE(serveur.Demarrer(erreur)) << erreur;
    url = "http://127.0.0.1:" + std::to_string(serveur.Port());
  }
  Sortie Lancer(std::vector<std::string> argv) {
    Sortie r;
    // The result comes out through r, captured by reference. argv is moved from, so the lambda can
    // be run only once.
    AvecClient([&] { r = ExecuterProgramme(std::move(argv), dossier.Chemin()); });
    return r;
  }
  // Declared before the server, so destroyed after it.
  TDossierTemporaire dossier{"clients_http"};
  TServeurEssai serveur;
  std::string url;
};

TEST_F(ClientsHttp, CurlKeepAliveChunkedAndContinue) {
  // HTTP/1.0 kept alive: the second transfer reuses the connection.
  Sortie s = Lancer({"/usr/bin/curl", "-sS", "--http1.0", "-H", "Connection: keep-alive", "-w", "[%{num_connects}]",
                     url + "/a", url + "/b"});
  EXPECT_EQ(s.statut, 0) << s.texte;
  // num_connects counts the connections opened for one transfer: 1 for /a, 0 for /b, which reuses
  // the first. The server's answer is the path itself.
  EXPECT_EQ(s.texte, "/a[1]/b[0]");

  std::string fichier = dossier.Chemin() + "/corps";
  // 2048 bytes and the 3 of "fin" make the 2051 that the server must report before the colon and
  // the echoed body.
  std::string corps(2048, 'q');
  corps += "fin";
  std::ofstream(fichier, std::ios::binary) << corps;
  s = Lancer({"/usr/bin/curl", "-sS", "-H", "Transfer-Encoding: chunked", "--data-binary", "@" + fichier, url + "/p"});
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_EQ(s.texte, "2051:" + corps);

  // Expect: the 100 comes before curl's own wait would send the body anyway.
  s = Lancer({"/usr/bin/curl", "-sS", "-v", "--expect100-timeout", "20", "-H", "Expect: 100-continue",
              "--data-binary", "@" + fichier, url + "/p"});
  EXPECT_EQ(s.statut, 0) << s.texte;
  // With -v curl writes the headers to stderr, which ExecuterProgramme merges with stdout, so the
  // texts are searched for rather than compared whole.
  EXPECT_NE(s.texte.find("< HTTP/1.1 100 Continue"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("2051:" + corps), std::string::npos);
}

TEST_F(ClientsHttp, PythonHttpClientAndStrictH11) {
  const char* python = "/usr/bin/python3";
  // Debian's interpreter, where python3-h11 is installed (scripts/deps.sh).
  std::string script = std::string(DossierSource()) + "/platform/tests/tools/clients_http.py";
  Sortie s = Lancer({python, script, std::to_string(serveur.Port())});
  EXPECT_EQ(s.statut, 0) << s.texte;
  // Status 0 is not enough: the script must also have printed "done".
  EXPECT_NE(s.texte.find("done"), std::string::npos) << s.texte;
}

TEST_F(ClientsHttp, NodeKeptAliveSocketAndChunkedUpload) {
  std::string script = std::string(DossierSource()) + "/platform/tests/tools/clients_http.js";
  // The script gets only the port and the fixture's HOME; the rest of its environment is fixed by
  // ExecuterProgramme.
  Sortie s = Lancer({"/usr/bin/node", script, std::to_string(serveur.Port())});
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("done"), std::string::npos) << s.texte;
}

}  // namespace
}  // namespace tq
