// A blocking loopback client of the HTTP benchmarks: a connection without
// Nagle's delay, and the reading of one whole answer of a known body size;
// and the servers' side: their parameters and the main loop they run on.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/boucle/boucle.h"
#include "platform/http/serveur_http.h"

namespace tq {

inline int ConnecterHttpBanc(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int un = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
  return fd;
}

// The header, then tailleCorps bytes; false when the connection ends first.
inline bool LireReponseHttpBanc(int fd, std::string& tampon, size_t tailleCorps) {
  tampon.clear();
  char t[8192];
  for (;;) {
    size_t f = tampon.find("\r\n\r\n");
    if (f != std::string::npos && tampon.size() >= f + 4 + tailleCorps) return true;
    ssize_t n = ::recv(fd, t, sizeof t, 0);
    if (n <= 0) return false;
    tampon.append(t, static_cast<size_t>(n));
  }
}

// 127.0.0.1, a port the kernel picks, no limit on connections.
inline TParametresServeurHttp ParametresServeurBanc() {
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  p.ClientsMax = 0;
  return p;
}

// The thread that runs the main loop for the HTTP benchmarks, with the idle
// steps they joined; none while stopped.
inline std::vector<std::function<void(bool&)>>& IdlesBoucleBanc() {
  static auto* idles = new std::vector<std::function<void(bool&)>>;
  return *idles;
}
inline std::unique_ptr<std::thread>& FilBoucleBanc() {
  static auto* fil = new std::unique_ptr<std::thread>;
  return *fil;
}
inline void LancerBoucleBanc() {
  if (FilBoucleBanc()) return;
  FilBoucleBanc() = std::make_unique<std::thread>([] {
    TBoucle::TEtapes etapes;
    etapes.Idle = [](bool& fait) {
      for (auto& f : IdlesBoucleBanc()) f(fait);
    };
    TBoucle::Principale().Executer(etapes);
  });
}
inline void ArreterBoucleBanc() {
  if (!FilBoucleBanc()) return;
  TBoucle::Principale().Terminer();
  FilBoucleBanc()->join();
  FilBoucleBanc().reset();
}

// The main loop of a benchmark program, on one thread of its own (two
// threads running it would run its handlers at the same time). preparer
// runs on it, and this returns once it is done; idle, when given, then
// joins the loop's idle step. The servers it prepared stay for the whole
// program; the thread stays until ArreterBoucleBanc.
inline void ServirSurBoucleBanc(const std::function<void()>& preparer, std::function<void(bool& fait)> idle = {}) {
  LancerBoucleBanc();
  std::atomic<bool> pret{false};
  TBoucle::Principale().Poster([&] {
    preparer();
    if (idle) IdlesBoucleBanc().push_back(std::move(idle));
    pret = true;
  });
  while (!pret) std::this_thread::yield();
}

// Held by a benchmark of those servers: the loop runs on its thread while
// it lives, and is back to the main thread's waits of the benchmarks that
// follow.
struct TBoucleBanc {
  TBoucleBanc() { LancerBoucleBanc(); }
  ~TBoucleBanc() { ArreterBoucleBanc(); }
  TBoucleBanc(const TBoucleBanc&) = delete;
  TBoucleBanc& operator=(const TBoucleBanc&) = delete;
};

}  // namespace tq
