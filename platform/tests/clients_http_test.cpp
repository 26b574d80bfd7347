// The sample server against independent clients: curl, Python (http.client
// and h11) and node, run as children with a controlled environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/serveur_http_essai.h"

namespace tq {
namespace {

struct Sortie {
  int statut = -1;
  std::string texte;  // stdout and stderr
};

// Runs a program to its end (on the client thread of AvecClient).
Sortie Executer(std::vector<std::string> argv, const std::string& home) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home, "LANG=C", "PYTHONDONTWRITEBYTECODE=1"};
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  int tube[2];
  Sortie r;
  if (::pipe2(tube, O_CLOEXEC) != 0) return r;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(tube[1], 1);
    ::dup2(tube[1], 2);
    ::execve(a[0], a.data(), e.data());
    ::_exit(127);
  }
  ::close(tube[1]);
  char t[4096];
  ssize_t n;
  while ((n = ::read(tube[0], t, sizeof t)) > 0) r.texte.append(t, static_cast<size_t>(n));
  ::close(tube[0]);
  int s = 0;
  ::waitpid(pid, &s, 0);
  r.statut = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

struct ClientsHttp : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(dossier.Chemin().empty());
    std::string erreur;
    ASSERT_TRUE(serveur.Demarrer(erreur)) << erreur;
    url = "http://127.0.0.1:" + std::to_string(serveur.Port());
  }
  Sortie Lancer(std::vector<std::string> argv) {
    Sortie r;
    AvecClient([&] { r = Executer(std::move(argv), dossier.Chemin()); });
    return r;
  }
  TDossierTemporaire dossier{"clients_http"};
  TServeurEssai serveur;
  std::string url;
};

TEST_F(ClientsHttp, CurlKeepAliveChunkedAndContinue) {
  // HTTP/1.0 kept alive: the second transfer reuses the connection.
  Sortie s = Lancer({"/usr/bin/curl", "-sS", "--http1.0", "-H", "Connection: keep-alive", "-w", "[%{num_connects}]",
                     url + "/a", url + "/b"});
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_EQ(s.texte, "/a[1]/b[0]");

  std::string fichier = dossier.Chemin() + "/corps";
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
  EXPECT_NE(s.texte.find("< HTTP/1.1 100 Continue"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("2051:" + corps), std::string::npos);
}

TEST_F(ClientsHttp, PythonHttpClientAndStrictH11) {
  const char* python = "/usr/bin/python3";
  // Debian's interpreter, where python3-h11 is installed (scripts/deps.sh).
  std::string script = std::string(DossierSource()) + "/platform/tests/tools/clients_http.py";
  Sortie s = Lancer({python, script, std::to_string(serveur.Port())});
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("done"), std::string::npos) << s.texte;
}

TEST_F(ClientsHttp, NodeKeptAliveSocketAndChunkedUpload) {
  std::string script = std::string(DossierSource()) + "/platform/tests/tools/clients_http.js";
  Sortie s = Lancer({"/usr/bin/node", script, std::to_string(serveur.Port())});
  EXPECT_EQ(s.statut, 0) << s.texte;
  EXPECT_NE(s.texte.find("done"), std::string::npos) << s.texte;
}

}  // namespace
}  // namespace tq
