// The HTTP connection layer: reading a SOAP POST header in place, and
// requests per second through the whole layer over loopback at several
// connection counts (kept alive, and one connection per request).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_http_banc.h"
#include "platform/boucle/boucle.h"
#include "platform/http/requete_http.h"
#include "platform/http/serveur_http.h"

namespace tq {
namespace {

std::string EnteteSoap(int lignesEnPlus) {
  std::string s =
      "POST /soap HTTP/1.1\r\n"
      "Host: emploisdutemps.universite.example:8080\r\n"
      "User-Agent: Apache-HttpClient/4.5.13 (Java/11.0.19)\r\n"
      "Content-Type: text/xml; charset=UTF-8\r\n"
      "SOAPAction: \"urn:WebServiceTQIntf-IWebServiceTQ#Cours_ListeCours6\"\r\n"
      "Authorization: Basic c2VydmljZXdlYjpzZWNyZXQtdHJlcy1zZWNyZXQ=\r\n"
      "Accept-Encoding: gzip,deflate\r\n"
      "Content-Length: 2226\r\n"
      "Connection: Keep-Alive\r\n";
  for (int i = 0; i < lignesEnPlus; ++i) s += "X-Trace-" + std::to_string(i) + ": 0af7651916cd43dd8448eb211c80319c\r\n";
  return s + "\r\n";
}

void BM_LectureEnteteSoap(benchmark::State& state) {
  const std::string modele = EnteteSoap(static_cast<int>(state.range(0)));
  TLimitesHttp limites;
  TLecteurRequeteHttp lecteur(limites, "8080");
  std::string tampon = modele;
  for (auto _ : state) {
    // The reader upper-cases in place: a fresh copy each time, as received.
    std::memcpy(tampon.data(), modele.data(), modele.size());
    lecteur.Reinitialiser();
    benchmark::DoNotOptimize(lecteur.Lire(tampon.data(), tampon.size()));
    benchmark::DoNotOptimize(lecteur.Requete().ContentLength);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * modele.size()));
  state.SetComplexityN(static_cast<int64_t>(modele.size()));
}
BENCHMARK(BM_LectureEnteteSoap)->RangeMultiplier(4)->Range(1, 64)->Complexity();

// Answers every POST with the same 2,226 bytes, from a thread of its own
// that runs the main loop for the whole program.
class TServeurBanc : public TServeurHttp {
 public:
  static TServeurBanc& Instance() {
    static TServeurBanc* s = [] {
      auto* s = new TServeurBanc;
      ServirSurBoucleBanc([s] {
        std::string erreur;
        s->Parametres() = ParametresServeurBanc();
        if (!s->Demarrer(erreur)) std::abort();
      });
      return s;
    }();
    return *s;
  }
  void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) override { flags = hgAcceptData; }
  void TraiterDonneesPost(TConnexionHttp& c) override {
    bool garder = c.Requete().GarderOuverte;
    std::string entete(c.Requete().Version);
    entete += " 200 OK\r\nContent-Type: text/xml; charset=ISO-8859-1\r\nContent-Length: 2226";
    entete += garder ? "\r\nConnection: Keep-Alive\r\n\r\n" : "\r\nConnection: Close\r\n\r\n";
    TCorpsHttp corps;
    corps.AjouterVue(reponse_);
    c.Envoyer(std::move(entete), std::move(corps), garder);
  }

 private:
  std::string reponse_ = std::string(2226, 'r');
};

std::string Requete(bool garder) {
  return std::string("POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nSOAPAction: \"\"\r\nContent-Type: text/xml\r\n") +
         (garder ? "Connection: keep-alive\r\n" : "Connection: close\r\n") + "Content-Length: 2226\r\n\r\n" +
         std::string(2226, 'q');
}

// Each iteration sends one request on each of N kept-alive connections,
// then reads the N answers: the server has N requests in flight at once.
void BM_RequetesGardees(benchmark::State& state) {
  TBoucleBanc boucle;
  uint16_t port = TServeurBanc::Instance().Port();
  const size_t n = static_cast<size_t>(state.range(0));
  const std::string requete = Requete(true);
  std::vector<int> fds;
  for (size_t i = 0; i < n; ++i) fds.push_back(ConnecterHttpBanc(port));
  std::string tampon;
  for (auto _ : state) {
    for (int fd : fds) ::send(fd, requete.data(), requete.size(), MSG_NOSIGNAL);
    for (int fd : fds)
      if (!LireReponseHttpBanc(fd, tampon, 2226)) state.SkipWithError("answer lost");
  }
  for (int fd : fds) ::close(fd);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_RequetesGardees)->RangeMultiplier(4)->Range(1, 256)->Complexity()->UseRealTime();

// The same with "Connection: close": a new connection for every request.
void BM_RequetesFermees(benchmark::State& state) {
  TBoucleBanc boucle;
  uint16_t port = TServeurBanc::Instance().Port();
  const size_t n = static_cast<size_t>(state.range(0));
  const std::string requete = Requete(false);
  std::vector<int> fds(n);
  std::string tampon;
  for (auto _ : state) {
    for (int& fd : fds) {
      fd = ConnecterHttpBanc(port);
      ::send(fd, requete.data(), requete.size(), MSG_NOSIGNAL);
    }
    for (int fd : fds) {
      if (!LireReponseHttpBanc(fd, tampon, 2226)) state.SkipWithError("answer lost");
      ::close(fd);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_RequetesFermees)->RangeMultiplier(4)->Range(1, 64)->Complexity()->UseRealTime();

}  // namespace
}  // namespace tq
