// The program's HTTP server: a routed GET answered by TWzServeurHttp over
// loopback beside the connection layer's bare server answering the same
// bytes (the ratio of their rates is printed as "rapport": bare time over
// host time), the raw deflate of answer bodies, and the router's lookup.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_http_banc.h"
#include "host/http/serveur_wz_http.h"
#include "platform/boucle/boucle.h"

namespace tq {
namespace {

const std::string& CorpsBanc() {
  static const std::string c = [] {
    std::string s;
    while (s.size() < 2048) s += "<tr><td>Cours</td><td>Salle B12</td><td>08:30</td></tr>\n";
    s.resize(2048);
    return s;
  }();
  return c;
}

class TPageBanc : public TTraitementRequeteServiceWeb {
 public:
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
    flags = hgWillSendMySelf;
    r.Corps = CorpsBanc();
  }
};

// The layer alone, answering what the host answers to the same request.
class TServeurNuBanc : public TServeurHttp {
 public:
  void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) override {
    flags = hgWillSendMySelf;
    bool garder = c.Requete().GarderOuverte;
    std::string entete(c.Requete().Version);
    entete += " 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\nContent-Length: 2048\r\nConnection: ";
    entete += garder ? "Keep-Alive\r\n\r\n" : "Close\r\n\r\n";
    c.Envoyer(std::move(entete), CorpsBanc(), garder);
  }
};

struct TServeursBanc {
  TWzServeurHttp* hote = nullptr;
  TServeurNuBanc* nu = nullptr;

  // Both on the main loop, run by a thread of their own for the whole program.
  static TServeursBanc& Instance() {
    static TServeursBanc* s = [] {
      auto* s = new TServeursBanc;
      ServirSurBoucleBanc([s] {
        TParametresServeurHttp p = ParametresServeurBanc();
        s->hote = new TWzServeurHttp(p);
        s->hote->SetClasseConnexion<TConnexionServiceWeb>();
        TAiguilleurHttp& a = s->hote->Aiguilleur();
        for (const char* r : {"", "manuel", "appels", "wsdl", "log.html", "trace.html"})
          a.AjouterLienUrl(0, r, std::make_unique<TPageBanc>());
        a.SetTraitementParDefaut(0, std::make_unique<TPageBanc>());
        s->hote->Activer();
        s->nu = new TServeurNuBanc;
        s->nu->Parametres() = p;
        std::string erreur;
        if (!s->nu->Demarrer(erreur)) std::abort();
      });
      return s;
    }();
    return *s;
  }
};

std::string RequeteBanc(bool garder) {
  return std::string("GET /Manuel HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUser-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n"
                     "Accept: text/html\r\nAccept-Encoding: gzip, deflate\r\n") +
         (garder ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
}

// N requests in flight at once, on N connections, to one server; the time
// the round took.
double Tour(uint16_t port, std::vector<int>& fds, bool garder, const std::string& requete, std::string& tampon,
            benchmark::State& state) {
  auto debut = std::chrono::steady_clock::now();
  for (int& fd : fds) {
    if (!garder) fd = ConnecterHttpBanc(port);
    ::send(fd, requete.data(), requete.size(), MSG_NOSIGNAL);
  }
  for (int fd : fds) {
    if (!LireReponseHttpBanc(fd, tampon, 2048)) state.SkipWithError("answer lost");
    if (!garder) ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void GetRoute(benchmark::State& state, bool garder) {
  TBoucleBanc boucle;
  TServeursBanc& s = TServeursBanc::Instance();
  const size_t n = static_cast<size_t>(state.range(0));
  const std::string requete = RequeteBanc(garder);
  std::vector<int> hote(n, -1), nu(n, -1);
  if (garder)
    for (size_t i = 0; i < n; ++i) {
      hote[i] = ConnecterHttpBanc(s.hote->Port());
      nu[i] = ConnecterHttpBanc(s.nu->Port());
    }
  std::string tampon;
  double tHote = 0, tNu = 0;
  for (auto _ : state) {
    tHote += Tour(s.hote->Port(), hote, garder, requete, tampon, state);
    tNu += Tour(s.nu->Port(), nu, garder, requete, tampon, state);
  }
  if (garder)
    for (size_t i = 0; i < n; ++i) {
      ::close(hote[i]);
      ::close(nu[i]);
    }
  double requetes = static_cast<double>(state.iterations() * n);
  state.counters["hote_us"] = tHote / requetes * 1e6;
  state.counters["nu_us"] = tNu / requetes * 1e6;
  state.counters["rapport"] = tHote > 0 ? tNu / tHote : 0;
  state.SetItemsProcessed(static_cast<int64_t>(2 * requetes));
  state.SetComplexityN(static_cast<int64_t>(n));
}

void BM_GetRouteGarde(benchmark::State& state) { GetRoute(state, true); }
BENCHMARK(BM_GetRouteGarde)->RangeMultiplier(4)->Range(1, 64)->Complexity()->UseRealTime();
void BM_GetRouteFerme(benchmark::State& state) { GetRoute(state, false); }
BENCHMARK(BM_GetRouteFerme)->RangeMultiplier(4)->Range(1, 64)->Complexity()->UseRealTime();

// Raw deflate at level 1 of a page-like text (1 MB: the aim is under 15 ms).
void BM_DeflateBrut(benchmark::State& state) {
  std::string texte;
  for (int i = 0; texte.size() < static_cast<size_t>(state.range(0)); ++i)
    texte += "<tr><td>" + std::to_string(i * 7919 % 100000) + "</td><td>Cours de " + std::to_string(i % 97) +
             "</td><td>Salle " + std::to_string(i % 311) + "</td></tr>\n";
  texte.resize(static_cast<size_t>(state.range(0)));
  auto z = Ref<TZCompresseurHttp>(Nouveau<TZCompresseurHttp>());
  std::string corps;
  for (auto _ : state) {
    corps = texte;
    z->Compresser(corps);
    benchmark::DoNotOptimize(corps.data());
  }
  state.counters["rapport_compression"] = static_cast<double>(corps.size()) / static_cast<double>(texte.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texte.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeflateBrut)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// The program's six routes (and more, to see the binary search grow), asked
// for hits in other cases, an encoded path, and misses that end at the default.
void BM_ChercherRoute(benchmark::State& state) {
  TAiguilleurHttp* a = Nouveau<TAiguilleurHttp>();
  Ref<TAiguilleurHttp> garde(a);
  for (const char* r : {"", "manuel", "appels", "wsdl", "log.html", "trace.html"})
    a->AjouterLienUrl(0, r, std::make_unique<TPageBanc>());
  for (int64_t i = 6; i < state.range(0); ++i) a->AjouterLienUrl(0, "page" + std::to_string(i), std::make_unique<TPageBanc>());
  a->SetTraitementParDefaut(0, std::make_unique<TPageBanc>());
  const std::vector<std::string> chemins = {"/wsdl", "/Manuel", "/%77sdl", "/log.html", "/", "/inconnu", "/wsdl/", "\\appels"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a->ChercherTraitement(0, chemins[i]));
    i = (i + 1) % chemins.size();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChercherRoute)->RangeMultiplier(8)->Range(6, 6 * 512)->Complexity(benchmark::oLogN);

}  // namespace
}  // namespace tq
