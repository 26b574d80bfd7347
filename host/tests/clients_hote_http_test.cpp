// The program's HTTP server against independent clients: h11 and http.client
// in Python, and curl, run as children with a controlled environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/tests/serveur_hote_essai.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/programme_essai.h"

namespace tq {
namespace {

class TFichierClientsEssai : public TTraitementRequeteHttpFichier {
 public:
  explicit TFichierClientsEssai(std::string dossier) : dossier_(std::move(dossier)) {}
  std::string GetNomFichier(TWzConnexionHttp& c) override { return dossier_ + "/" + c.GetParametre("f"); }

 private:
  std::string dossier_;
};

struct ClientsHoteHttp : ::testing::Test {
  // Puts the file link, the active compressors and the dated page in place before a client runs.
  // The fixed date lies between the two dates the curl cases send with -z, so one request gets the
  // page and the other a 304.
  void SetUp() override {
    ASSERT_FALSE(dossier.Chemin().empty());
    essai.serveur.Aiguilleur().AjouterLienUrl(0, "fichier", std::make_unique<TFichierClientsEssai>(dossier.Chemin()));
    essai.serveur.Compresseurs().SetActif(true);
    std::string page = dossier.Chemin() + "/page.html";
    RemplirFichier(page, "<p>page</p>");
    timespec t[2] = {{1577880000, 0}, {1577880000, 0}};  // 2020-01-01 12:00:00 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), t, 0), 0);
    url = "http://127.0.0.1:" + std::to_string(essai.port);
  }
  // Runs the child inside the callback given to AvecClient, so the result comes out through r,
  // captured by reference.
  TSortieProgramme Lancer(std::vector<std::string> argv) {
    TSortieProgramme r;
    AvecClient([&] { r = ExecuterProgramme(std::move(argv), dossier.Chemin()); });
    return r;
  }
  TDossierTemporaire dossier{"clients_hote_http"};
  TServeurHoteEssai essai;
  std::string url;
};

TEST_F(ClientsHoteHttp, StrictH11AndHttpClient) {
  // Debian's interpreter, where python3-h11 is installed (scripts/deps.sh).
  std::string script = std::string(DossierSource()) + "/host/tests/tools/clients_hote_http.py";
  TSortieProgramme s = Lancer({"/usr/bin/python3", script, std::to_string(essai.port)});
  EXPECT_EQ(s.statut, 0) << s.texte;
  // Exit status 0 alone would also pass a script that stopped early, hence the search for its
  // closing word.
  EXPECT_NE(s.texte.find("done"), std::string::npos) << s.texte;
}

TEST_F(ClientsHoteHttp, Curl) {
  struct Cas {
    std::vector<std::string> arguments;
    std::string sortie;
  };
  const std::string f = url + "/fichier?f=page.html";
  // curl writes the -w text after each transfer's body, so "Manuel[1]Appels[0]" reads: first body,
  // one connection opened, second body, none opened. With --path-as-is the server receives
  // /x/../wsdl untouched and answers Accueil; without it curl reduces the path to /wsdl before
  // sending.
  const Cas cas[] = {
      // HTTP/1.0 kept alive: the second transfer reuses the connection.
      {{"--http1.0", "-H", "Connection: keep-alive", "-w", "[%{num_connects}]", url + "/manuel", url + "/appels"},
       "Manuel[1]Appels[0]"},
      // HTTP/1.1 without keep-alive asked: a new connection each time.
      {{"-w", "[%{num_connects}]", url + "/manuel", url + "/appels"}, "Manuel[1]Appels[1]"},
      {{"-w", "[%{http_code}]", "-z", "1 Jan 1990", f}, "<p>page</p>[200]"},
      {{"-w", "[%{http_code}]", "-z", "1 Jan 2100", f}, "[304]"},
      {{"--path-as-is", url + "/%77sdl"}, "WSDL"},
      {{"--path-as-is", url + "/x/../wsdl"}, "Accueil"},
      {{url + "/x/../wsdl"}, "WSDL"},
      {{"-I", url + "/manuel"},
       "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: Close\r\n\r\n"},
      {{"--compressed", "-H", "Accept-Encoding: deflate", url + "/manuel"}, "Manuel"},
      {{"-w", "[%{http_code}]", "-X", "DELETE", url + "/manuel"}, "501 Unimplemented[501]"},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> argv = {"/usr/bin/curl", "-sS"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    TSortieProgramme s = Lancer(argv);
    EXPECT_EQ(s.statut, 0) << s.texte;
    // The whole output is compared, and the last argument, the URL, names the case on failure.
    EXPECT_EQ(s.texte, c.sortie) << c.arguments.back();
  }
}

}  // namespace
}  // namespace tq
