// A sample server on loopback for the tests of the HTTP layer, and blocking
// clients that run on a thread of their own while the main thread serves.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <asio.hpp>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/boucle/boucle.h"
#include "platform/http/serveur_http.h"

namespace tq {

// Answers GET with the path as its body; "/tard" after a timer; POST bodies
// are accepted except on "/refus" and echoed with their length.
class TServeurEssai : public TServeurHttp {
 public:
  explicit TServeurEssai(TParametresServeurHttp p = Essai()) : TServeurHttp(std::move(p)) {}
  ~TServeurEssai() override { Arreter(); }

  static TParametresServeurHttp Essai() {
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    p.Port = 0;
    return p;
  }

  static std::string Entete(const TConnexionHttp& c, int statut, size_t longueur, bool garder) {
    return std::string(c.Requete().Version) + " " + std::to_string(statut) + (statut == 200 ? " OK" : " Not Found") +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(longueur) +
           (garder ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
  }
  static void Repondre(TConnexionHttp& c, std::string corps) {
    bool garder = c.Requete().GarderOuverte;
    std::string entete = Entete(c, 200, corps.size(), garder);
    c.Envoyer(std::move(entete), std::move(corps), garder);
  }

  void TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) override {
    ++gets;
    flags = hgWillSendMySelf;
    std::string chemin(c.Requete().Chemin);
    if (surGet && surGet(c, chemin)) return;
    if (chemin == "/tard") {
      auto minuterie = std::make_shared<asio::steady_timer>(TBoucle::Principale().Contexte());
      minuterie->expires_after(std::chrono::milliseconds(50));
      std::weak_ptr<TConnexionHttp> faible = c.shared_from_this();
      minuterie->async_wait([minuterie, faible](const asio::error_code&) {
        if (auto c = faible.lock()) Repondre(*c, "tard");
      });
      return;
    }
    if (chemin == "/jamais") return;  // answered by the test, or never
    Repondre(c, chemin);
  }
  void TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) override {
    if (c.Requete().Chemin == "/refus") {
      flags = hgWillSendMySelf;
      bool garder = c.Requete().GarderOuverte;
      c.Envoyer(Entete(c, 404, 0, garder), std::string(), garder);
      return;
    }
    flags = hgAcceptData;
  }
  void TraiterDonneesPost(TConnexionHttp& c) override {
    ++posts;
    std::string& corps = c.Corps();
    EXPECT_EQ(corps.data()[corps.size()], '\0');
    EXPECT_EQ(static_cast<int64_t>(corps.size()), c.Requete().ContentLength);
    if (c.Requete().Chemin == "/jamais") return;
    Repondre(c, std::to_string(corps.size()) + ":" + corps);
  }
  void TraiterRefus(TConnexionHttp& c, int statut, std::string_view raison) override { refus.push_back(statut); }
  void SurServeurDemarre() override { ++demarrages; }
  void SurServeurArrete() override { ++arrets; }
  void SurFermeture(TConnexionHttp& c) override { ++fermetures; }

  std::function<bool(TConnexionHttp&, const std::string&)> surGet;
  int gets = 0, posts = 0, demarrages = 0, arrets = 0, fermetures = 0;
  std::vector<int> refus;
};

// A blocking client socket; every wait ends after 20 s at most.
class TClientEssai {
 public:
  explicit TClientEssai(uint16_t port, const char* adresse = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval t{20, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    int un = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, adresse, &a.sin_addr);
    connecte_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TClientEssai() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connecte() const { return connecte_; }
  bool Envoyer(std::string_view s) {
    while (!s.empty()) {
      ssize_t n = ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      s.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Everything up to the end of the stream ("" on a reset before any byte).
  std::string LireTout() {
    std::string r;
    char t[65536];
    for (;;) {
      ssize_t n = ::recv(fd_, t, sizeof t, 0);
      if (n <= 0) return r;
      r.append(t, static_cast<size_t>(n));
    }
  }
  // One answer: its header up to the empty line, then Content-Length bytes.
  std::string LireReponse() {
    for (;;) {
      size_t f = tampon_.find("\r\n\r\n");
      if (f != std::string::npos) {
        size_t l = 0, p = tampon_.find("Content-Length: ");
        if (p != std::string::npos && p < f) l = std::stoul(tampon_.substr(p + 16));
        if (tampon_.size() >= f + 4 + l) {
          std::string r = tampon_.substr(0, f + 4 + l);
          tampon_.erase(0, f + 4 + l);
          return r;
        }
      }
      char t[65536];
      ssize_t n = ::recv(fd_, t, sizeof t, 0);
      if (n <= 0) return std::exchange(tampon_, std::string());
      tampon_.append(t, static_cast<size_t>(n));
    }
  }
  // True when the server has closed (end of stream after what was buffered).
  bool FinDeFlux() {
    if (!tampon_.empty()) return false;
    char c;
    return ::recv(fd_, &c, 1, 0) <= 0;
  }
  void FermerEcriture() { ::shutdown(fd_, SHUT_WR); }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connecte_ = false;
  std::string tampon_;
};

// Runs `client` on a thread while the main loop serves; returns when it is done.
inline void AvecClient(const std::function<void()>& client) {
  std::atomic<bool> fini{false};
  std::thread t([&] {
    client();
    fini = true;
    TBoucle::Principale().Poster([] {});
  });
  TBoucle::Principale().Attendre([&] { return fini.load(); });
  t.join();
}

// Serves until `condition` holds (a closure the server reports, for example).
// The wake-up timer is shared with its handler: a wake-up already due when the
// condition holds still runs later, and must find its timer alive and stopped.
struct TReveilEssai {
  explicit TReveilEssai(asio::io_context& c) : minuterie(c) {}
  asio::steady_timer minuterie;
  bool actif = true;
};

inline void ArmerReveilEssai(const std::shared_ptr<TReveilEssai>& r) {
  r->minuterie.expires_after(std::chrono::milliseconds(5));
  r->minuterie.async_wait([r](const asio::error_code& ec) {
    if (!ec && r->actif) ArmerReveilEssai(r);
  });
}

inline void ServirJusqua(const std::function<bool()>& condition) {
  auto reveil = std::make_shared<TReveilEssai>(TBoucle::Principale().Contexte());
  // The loop wakes up now and then to look at the condition.
  ArmerReveilEssai(reveil);
  TBoucle::Principale().Attendre(condition);
  reveil->actif = false;
  reveil->minuterie.cancel();
}

}  // namespace tq
