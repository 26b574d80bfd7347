// The published service under a flood of connections that hold places
// without credentials: 2,000 that send nothing and 1,000 that send a SOAP
// header announcing 1,000 bytes, then a byte every 5 s; each one the server
// closes is opened again at once. Meanwhile a good client calls
// Admin.Version, one connection a call; its latencies ("p50_ms", "p99_ms",
// "max_ms") and the calls not answered 200 ("refus"). The server keeps its
// default connection limit (1,024). The aim is a p99 of at most 100 ms.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/client_http_banc.h"
#include "host/http/serveur_wz_http.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/publication/traitement_requete_soap.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

// Times one well-behaved SOAP caller while a second thread crowds the same loopback server. The
// service is built once on the main loop and reached through the port it reports. TAttaque opens
// its places on a thread of its own and raises a flag after the first pass; the benchmark waits
// for that flag before it times its own calls. The two threads exchange only atomics, so the list
// of places belongs to the holding thread until it is joined.
const std::string kAuthAttaque = "Basic ZXNzYWk6bTB0";
const std::string kCorpsAttaque =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
// Must stay below the two strings it uses: globals of one source file are initialised in the order
// they are written. The length is computed, so the body can change freely.
const std::string kAppelAttaque =
    "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nSOAPAction: "
    "\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\nAuthorization: " +
    kAuthAttaque + "\r\nContent-Length: " + std::to_string(kCorpsAttaque.size()) + "\r\n\r\n" + kCorpsAttaque;
// Carries no Authorization line, and its body stays incomplete for a whole run: 1,000 bytes at one
// every 5 s would take about 5,000 s.
const std::string kEnteteLente =
    "POST /soap HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nSOAPAction: "
    "\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\nContent-Length: 1000\r\n\r\n";

struct TServiceAttaque {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  std::unique_ptr<TInvocateurSoap> invocateur;
  std::unique_ptr<TCompatibiliteVrexTq> convertisseur;
  TWzServeurHttp* serveur = nullptr;

  static TServiceAttaque& Instance() {
    static TServiceAttaque* s = [] {
      auto* s = new TServiceAttaque;
      ServirSurBoucleBanc([s] {
        EnregistrerPortsService(s->invocables, s->types, std::string(TInvocateurSoap::kEncodage), ioHasNamespace);
        s->invocateur = std::make_unique<TInvocateurSoap>(s->invocables, s->types);
        TParametresServeurHttp p;  // the default limits
        p.Adresse = "127.0.0.1";
        p.Port = 0;
        s->serveur = new TWzServeurHttp(p);
        s->serveur->SetClasseConnexion<TConnexionServiceWeb>();
        TTraitementRequeteWsdlServiceWeb wsdl;
        s->convertisseur = std::make_unique<TCompatibiliteVrexTq>(wsdl.DescriptionEncodee(), false);
        // The lambda returns the same string that kAppelAttaque sends, so the good client's
        // credentials match.
        s->serveur->Aiguilleur().SetTraitementParDefaut(
            1, std::make_unique<TTraitementRequeteSoapServiceWeb>(*s->invocateur, *s->convertisseur,
                                                                 [] { return kAuthAttaque; }));
        s->serveur->Activer();
      });
      return s;
    }();
    return *s;
  }
};

// A connection that never aborts the program: -1 when it cannot be made.
int ConnecterAttaque(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The attacker's thread: holds its connections, opens again each one that
// the server closes, and feeds the slow ones a byte every 5 s.
class TAttaque {
 public:
  TAttaque(uint16_t port, int inactives, int lentes) : port_(port) {
    // Silent places come first: with 2,000 and 1,000, indexes 0 to 1,999 send nothing and 2,000 to
    // 2,999 are slow. The list must be complete before the thread starts walking it.
    for (int i = 0; i < inactives + lentes; ++i) places_.push_back({-1, i >= inactives});
    fil_ = std::thread([this] { Tenir(); });
  }
  ~TAttaque() {
    // The loop tests this flag once per pass, and poll waits at most 20 ms. The descriptors are
    // closed after the join because the thread replaces them until then.
    fin_ = true;
    fil_.join();
    for (auto& p : places_)
      if (p.fd >= 0) ::close(p.fd);
  }
  // Every place was opened once.
  bool Pret() const { return pret_; }
  uint64_t Ouvertures() const { return ouvertures_; }

 private:
  struct TPlace {
    int fd;
    bool lente;
  };
  void Ouvrir(TPlace& p) {
    p.fd = ConnecterAttaque(port_);
    if (p.fd < 0) return;
    ++ouvertures_;
    if (p.lente) ::send(p.fd, kEnteteLente.data(), kEnteteLente.size(), MSG_NOSIGNAL);
  }
  void Tenir() {
    for (auto& p : places_) Ouvrir(p);
    pret_ = true;
    auto goutte = std::chrono::steady_clock::now();
    std::vector<pollfd> f(places_.size());
    char t[4096];
    while (!fin_) {
      for (size_t i = 0; i < places_.size(); ++i) f[i] = {places_[i].fd, POLLIN, 0};
      ::poll(f.data(), f.size(), 20);
      for (size_t i = 0; i < places_.size(); ++i) {
        TPlace& p = places_[i];
        // A live socket without an event is left alone. A place at -1, whose last connection
        // failed, skips the tests and is tried again. For the others, a recv that returns no bytes
        // means the connection is over, so it is closed and replaced.
        if (p.fd >= 0 && !(f[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (p.fd >= 0 && ::recv(p.fd, t, sizeof t, MSG_DONTWAIT) > 0) continue;  // the answer; the end follows
        if (p.fd >= 0) ::close(p.fd);
        Ouvrir(p);
      }
      // Checked once per pass, so the gap is slightly over 5 s; a place reopened in between gets
      // its first byte sooner.
      if (std::chrono::steady_clock::now() - goutte > std::chrono::seconds(5)) {
        goutte = std::chrono::steady_clock::now();
        for (auto& p : places_)
          if (p.lente && p.fd >= 0) ::send(p.fd, "x", 1, MSG_NOSIGNAL);
      }
    }
  }

  uint16_t port_;
  std::vector<TPlace> places_;
  std::atomic<bool> fin_{false}, pret_{false};
  std::atomic<uint64_t> ouvertures_{0};
  std::thread fil_;
};

void BM_VersionSousAttaque(benchmark::State& state) {
  // Locals are destroyed in reverse order, so attaque joins its thread and closes its connections
  // before boucle goes.
  TBoucleBanc boucle;
  TServiceAttaque& s = TServiceAttaque::Instance();
  const uint16_t port = s.serveur->Port();
  TAttaque attaque(port, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  while (!attaque.Pret()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const uint64_t ouverturesAvant = attaque.Ouvertures();
  std::vector<double> durees;
  int64_t refus = 0;
  std::string tampon;
  char t[65536];
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    int fd = ConnecterAttaque(port);
    tampon.clear();
    if (fd >= 0) {
      // A server silent for 5 s makes recv fail and ends the read; the call is then recorded at
      // about 5,000 ms and normally counts in refus.
      timeval delai{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
      ::send(fd, kAppelAttaque.data(), kAppelAttaque.size(), MSG_NOSIGNAL);
      for (ssize_t n; (n = ::recv(fd, t, sizeof t, 0)) > 0;) tampon.append(t, static_cast<size_t>(n));
      ::close(fd);
    }
    durees.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
    // The status must stand at position 0 and the closing tag must be present, so a failed
    // connection or a truncated answer counts too.
    if (tampon.rfind("HTTP/1.1 200 ", 0) != 0 || tampon.find("</return>") == std::string::npos) ++refus;
  }
  std::sort(durees.begin(), durees.end());
  // Needs the sorted list. The rank is cut to a whole index: for 200,000 calls, 0.99 * 199,999
  // gives 197,999, which leaves 2,000 calls ranked above the p99.
  auto rang = [&](double q) { return durees.empty() ? 0.0 : durees[static_cast<size_t>(q * (durees.size() - 1))]; };
  state.counters["p50_ms"] = rang(0.5);
  state.counters["p99_ms"] = rang(0.99);
  state.counters["max_ms"] = durees.empty() ? 0.0 : durees.back();
  state.counters["refus"] = static_cast<double>(refus);
  state.counters["ouvertures_attaque"] = static_cast<double>(attaque.Ouvertures() - ouverturesAvant);
}
BENCHMARK(BM_VersionSousAttaque)->Args({2000, 1000})->Iterations(200000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
