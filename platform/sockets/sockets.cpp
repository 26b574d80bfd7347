/*
 * Puts asio sockets on the main loop behind three classes: a TCP connection, a TCP listener and a
 * UDP socket. Each object holds its state through a shared_ptr, and pending handlers hold it too,
 * so the state outlives an object destroyed in its own notification. Closing sets ferme, which
 * handlers test before they notify; a state once closed is not reopened, so connecting, listening
 * or binding again makes a new one. For TCP, asio only tells when the socket is ready, and the
 * bytes pass through recv and send directly.
 */
#include "platform/sockets/sockets.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <cerrno>
#include <cstring>

#include "platform/boucle/boucle.h"

namespace tq {

namespace {

asio::ip::address_v4 VersAsio(uint32_t adresse) { return asio::ip::address_v4(ntohl(adresse)); }
uint32_t DepuisAsio(const asio::ip::address_v4& a) { return htonl(a.to_uint()); }

// Serves TCP and UDP endpoints alike; an address that is not IPv4 gives the zero point.
template <class Point>
TPointIPv4 VersPoint(const Point& p) {
  if (!p.address().is_v4()) return {};
  return {DepuisAsio(p.address().to_v4()), p.port()};
}

}  // namespace

// Blocks the calling thread until the resolver answers.
std::vector<uint32_t> ResoudreHoteIPv4(const std::string& hote) {
  std::vector<uint32_t> r;
  addrinfo indices{};
  indices.ai_family = AF_INET;
  // Without a socket type the resolver would list an address once for each type; the loop below
  // drops the duplicates that remain.
  indices.ai_socktype = SOCK_STREAM;
  addrinfo* liste = nullptr;
  if (hote.empty() || ::getaddrinfo(hote.c_str(), nullptr, &indices, &liste) != 0) return r;
  for (addrinfo* a = liste; a; a = a->ai_next) {
    const uint32_t v = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool deja = false;
    for (uint32_t x : r) deja = deja || x == v;
    if (!deja) r.push_back(v);
  }
  ::freeaddrinfo(liste);
  return r;
}

// Text made only of digits is taken as a number and never looked up as a service. The limit of
// five digits keeps stoul in range; "70000" passes it and is refused by the next test.
bool ResoudrePort(const std::string& port, const char* protocole, uint16_t& resultat) {
  if (port.empty()) return false;
  if (port.find_first_not_of("0123456789") == std::string::npos) {
    if (port.size() > 5) return false;
    const unsigned long v = std::stoul(port);
    if (v > 65535) return false;
    resultat = static_cast<uint16_t>(v);
    return true;
  }
  servent resultatService{};
  servent* s = nullptr;
  char tampon[1024];
  // An unknown service may come back as 0 with a null s, so both are tested. The strings of the
  // entry lie in tampon, which must live as long as s is used.
  if (::getservbyname_r(port.c_str(), protocole, &resultatService, tampon, sizeof tampon, &s) != 0 || !s)
    return false;
  // The services database gives the port in network order.
  resultat = ntohs(static_cast<uint16_t>(s->s_port));
  return true;
}

// Loopback is included, and an interface with several IPv4 addresses gives several entries.
// Interfaces without an address have a null ifa_addr and are passed over.
std::vector<uint32_t> AdressesLocalesIPv4() {
  std::vector<uint32_t> r;
  ifaddrs* liste = nullptr;
  if (::getifaddrs(&liste) != 0) return r;
  for (ifaddrs* i = liste; i; i = i->ifa_next)
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
      r.push_back(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  ::freeifaddrs(liste);
  return r;
}

// ---------------------------------------------------------------- TCP

struct TSocketTcp::TEtat : std::enable_shared_from_this<TSocketTcp::TEtat> {
  explicit TEtat(asio::io_context& c) : socket(c) {}
  asio::ip::tcp::socket socket;
  TEvenements evenements;
  // True from Demarrer until the peer closes, a read or write fails, or Fermer is called; reading
  // and sending do nothing without it.
  bool connecte = false;
  bool ferme = false;
  // These two flags keep at most one wait of each kind pending.
  bool attenteLecture = false;
  bool attenteEcriture = false;

  // Tests ferme when it runs, so an error posted before Fermer is dropped.
  void Erreur(TEvenementErreurSocket e, int code) {
    if (!ferme && evenements.Erreur) evenements.Erreur(e, code);
  }

  void AttendreLecture() {
    if (ferme || attenteLecture) return;
    attenteLecture = true;
    socket.async_wait(asio::ip::tcp::socket::wait_read, [soi = shared_from_this()](const asio::error_code& ec) {
      soi->attenteLecture = false;
      if (soi->ferme || ec) return;
      char c;
      // Readiness alone does not tell data from the end of the stream. Peeking at one byte does,
      // and leaves that byte for Recevoir.
      const ssize_t r = ::recv(soi->socket.native_handle(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
      if (r > 0) {
        // Armed again before the handler: a wait nested in it sees the bytes
        // that come meanwhile.
        soi->AttendreLecture();
        if (soi->evenements.Lecture) soi->evenements.Lecture();
      } else if (r == 0) {
        // No read wait is armed again here, so Deconnexion comes once. The descriptor stays open
        // until Fermer.
        soi->connecte = false;
        if (soi->evenements.Deconnexion) soi->evenements.Deconnexion();
      } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        // The wait is armed before the handler empties the socket, so it can complete with nothing
        // left to read.
        soi->AttendreLecture();
      } else {
        soi->connecte = false;
        soi->Erreur(eeReceive, errno);
      }
    });
  }

  // One notification for each call. An idle socket is nearly always writable, so a wait kept armed
  // like the one for reading would fire without end.
  void AttendreEcriture() {
    if (ferme || attenteEcriture) return;
    attenteEcriture = true;
    socket.async_wait(asio::ip::tcp::socket::wait_write, [soi = shared_from_this()](const asio::error_code& ec) {
      soi->attenteEcriture = false;
      if (soi->ferme || ec) return;
      if (soi->evenements.Ecriture) soi->evenements.Ecriture();
    });
  }

  // Common start of outgoing and accepted connections. It only arms the read wait, so no
  // notification runs from here.
  void Demarrer() {
    socket.non_blocking(true);
    asio::error_code ec;
    // Small writes leave without waiting for earlier ones to be acknowledged; a refusal of the
    // option is ignored.
    socket.set_option(asio::ip::tcp::no_delay(true), ec);
    connecte = true;
    AttendreLecture();
  }
};

TSocketTcp::TSocketTcp() : etat_(std::make_shared<TEtat>(TBoucle::Principale().Contexte())) {}

TSocketTcp::~TSocketTcp() { Fermer(); }

void TSocketTcp::SetEvenements(TEvenements e) { etat_->evenements = std::move(e); }

// The notifications move over to the new state, so a socket can connect again without another
// SetEvenements.
void TSocketTcp::Connecter(const std::vector<uint32_t>& adresses, uint16_t port) {
  Fermer();
  // A fresh state: handlers of the closed connection only see theirs.
  auto ancien = std::move(etat_->evenements);
  etat_ = std::make_shared<TEtat>(TBoucle::Principale().Contexte());
  etat_->evenements = std::move(ancien);
  std::vector<asio::ip::tcp::endpoint> points;
  for (uint32_t a : adresses) points.emplace_back(VersAsio(a), port);
  if (points.empty()) {
    // Posted, so that Erreur does not run inside Connecter. An empty list is what a host name that
    // did not resolve gives.
    asio::post(TBoucle::Principale().Contexte(),
               [soi = etat_] { soi->Erreur(eeConnect, EHOSTUNREACH); });
    return;
  }
  asio::async_connect(etat_->socket, points, [soi = etat_](const asio::error_code& ec, const auto&) {
    if (soi->ferme) return;
    if (ec) {
      soi->Erreur(eeConnect, ec.value());
      return;
    }
    soi->Demarrer();
    if (soi->evenements.Connexion && !soi->ferme) soi->evenements.Connexion();
  });
}

bool TSocketTcp::Connecte() const { return etat_->connecte && !etat_->ferme; }
// Unlike Connecte, can be true while the connection is still being tried and after the peer has
// closed it.
bool TSocketTcp::Ouvert() const { return etat_->socket.is_open() && !etat_->ferme; }

size_t TSocketTcp::OctetsEnAttente() const {
  asio::error_code ec;
  if (!Connecte()) return 0;
  const size_t n = etat_->socket.available(ec);
  return ec ? 0 : n;
}

// 0 stands for nothing waiting, the end of the stream and a failure alike.
size_t TSocketTcp::Recevoir(uint8_t* destination, size_t n) {
  if (!Connecte() || n == 0) return 0;
  const ssize_t r = ::recv(etat_->socket.native_handle(), destination, n, MSG_DONTWAIT);
  return r > 0 ? static_cast<size_t>(r) : 0;
}

size_t TSocketTcp::Envoyer(const uint8_t* octets, size_t n) {
  if (!Connecte() || n == 0) return 0;
  // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE that would
  // end the process.
  const ssize_t r = ::send(etat_->socket.native_handle(), octets, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    // Saved at once, as later calls may change errno. The error is posted so that the caller is
    // not re-entered from its own Envoyer.
    const int code = errno;
    etat_->connecte = false;
    asio::post(TBoucle::Principale().Contexte(), [soi = etat_, code] { soi->Erreur(eeSend, code); });
    return 0;
  }
  // A full socket counts as 0 bytes taken. If 400 of 1000 bytes go, the answer is 400, Ecriture is
  // armed, and the caller sends again from byte 400.
  const size_t pris = r > 0 ? static_cast<size_t>(r) : 0;
  if (pris < n) etat_->AttendreEcriture();
  return pris;
}

// Blocks the thread in poll, so no handler of the loop runs meanwhile; a negative ms sets no
// limit.
bool TSocketTcp::AttendreEcriture(int ms) {
  if (!Connecte()) return false;
  pollfd p{etat_->socket.native_handle(), POLLOUT, 0};
  return ::poll(&p, 1, ms) > 0 && (p.revents & POLLOUT);
}

// May be called again on a closed socket. Closing cancels the pending waits, whose handlers still
// run later and stop at ferme.
void TSocketTcp::Fermer() {
  etat_->ferme = true;
  etat_->connecte = false;
  asio::error_code ec;
  etat_->socket.close(ec);
}

TPointIPv4 TSocketTcp::PointDistant() const {
  asio::error_code ec;
  auto p = etat_->socket.remote_endpoint(ec);
  return ec ? TPointIPv4{} : VersPoint(p);
}

TPointIPv4 TSocketTcp::PointLocal() const {
  asio::error_code ec;
  auto p = etat_->socket.local_endpoint(ec);
  return ec ? TPointIPv4{} : VersPoint(p);
}

// A chain of single accepts: each completion starts the next, at once or after the pause, until
// ferme is set.
struct TEcouteurTcp::TEtat : std::enable_shared_from_this<TEcouteurTcp::TEtat> {
  explicit TEtat(asio::io_context& c) : accepteur(c), pause(c) {}
  asio::ip::tcp::acceptor accepteur;
  asio::steady_timer pause;
  std::chrono::milliseconds duree{100};
  TSurAcceptation surAcceptation;
  uint64_t echecs = 0;
  bool ferme = false;

  void Accepter() {
    accepteur.async_accept([soi = shared_from_this()](const asio::error_code& ec, asio::ip::tcp::socket s) {
      if (soi->ferme || ec == asio::error::operation_aborted) return;
      if (ec) {
        ++soi->echecs;
        // The pending connection stays queued: retried at once, it would
        // fail again until a descriptor comes back.
        const int e = ec.value();
        if (e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM) {
          soi->pause.expires_after(soi->duree);
          soi->pause.async_wait([soi](const asio::error_code& ec) {
            if (!ec && !soi->ferme) soi->Accepter();
          });
          return;
        }
      } else {
        auto socket = std::make_unique<TSocketTcp>();
        socket->etat_->socket = std::move(s);
        // The read wait is armed before the owner has set its events. None is lost, because the
        // wait completes from the loop, after surAcceptation has returned or while it waits in the
        // loop.
        socket->etat_->Demarrer();
        if (soi->surAcceptation) soi->surAcceptation(std::move(socket));
      }
      // surAcceptation may have closed this listener, or started it again with another state.
      if (!soi->ferme) soi->Accepter();
    });
  }
};

TEcouteurTcp::TEcouteurTcp() : etat_(std::make_shared<TEtat>(TBoucle::Principale().Contexte())) {}
TEcouteurTcp::~TEcouteurTcp() { Fermer(); }

bool TEcouteurTcp::Ecouter(uint32_t adresse, uint16_t port, TSurAcceptation surAcceptation, int* code) {
  Fermer();
  etat_ = std::make_shared<TEtat>(TBoucle::Principale().Contexte());
  etat_->surAcceptation = std::move(surAcceptation);
  // Copied here, so a change of PauseAcceptation takes effect at the next Ecouter.
  etat_->duree = PauseAcceptation;
  asio::error_code ec;
  const asio::ip::tcp::endpoint point(VersAsio(adresse), port);
  etat_->accepteur.open(point.protocol(), ec);
  // Set before bind, so that a restarted server can take its port while old connections linger.
  // Each step runs only if the one before succeeded, which keeps the first error in ec.
  if (!ec) etat_->accepteur.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) etat_->accepteur.bind(point, ec);
  if (!ec) etat_->accepteur.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    // Read before close, which overwrites ec.
    if (code) *code = ec.value();
    etat_->accepteur.close(ec);
    return false;
  }
  etat_->Accepter();
  return true;
}

uint16_t TEcouteurTcp::Port() const {
  asio::error_code ec;
  auto p = etat_->accepteur.local_endpoint(ec);
  return ec ? 0 : p.port();
}

void TEcouteurTcp::Fermer() {
  etat_->ferme = true;
  asio::error_code ec;
  etat_->accepteur.close(ec);
  // Ends a pause under way, so its handler does not hold the state until the timer expires.
  etat_->pause.cancel();
}

// Still readable after Fermer; the next Ecouter counts from 0.
uint64_t TEcouteurTcp::AcceptationsEchouees() const { return etat_->echecs; }

// ---------------------------------------------------------------- UDP

struct TSocketUdp::TEtat : std::enable_shared_from_this<TSocketUdp::TEtat> {
  explicit TEtat(asio::io_context& c) : socket(c) {}
  asio::ip::udp::socket socket;
  // The receive fills these two after Recevoir has returned, so they belong to the state. One
  // receive at a time lets a single buffer do.
  asio::ip::udp::endpoint emetteur;
  uint8_t tampon[kTailleDatagramme];
  TSurDatagramme surDatagramme;
  bool ferme = false;

  void Recevoir() {
    socket.async_receive_from(asio::buffer(tampon), emetteur,
                              [soi = shared_from_this()](const asio::error_code& ec, size_t n) {
                                if (soi->ferme || ec == asio::error::operation_aborted) return;
                                // The bytes lie in tampon and hold only during the call, since the
                                // next receive overwrites them. A failed receive is not reported,
                                // and receiving goes on.
                                if (!ec && soi->surDatagramme) soi->surDatagramme(soi->tampon, n, VersPoint(soi->emetteur));
                                if (!soi->ferme) soi->Recevoir();
                              });
  }
};

TSocketUdp::TSocketUdp() : etat_(std::make_shared<TEtat>(TBoucle::Principale().Contexte())) {}
TSocketUdp::~TSocketUdp() { Fermer(); }

bool TSocketUdp::Lier(uint32_t adresse, uint16_t port, TSurDatagramme surDatagramme, int* code) {
  Fermer();
  etat_ = std::make_shared<TEtat>(TBoucle::Principale().Contexte());
  etat_->surDatagramme = std::move(surDatagramme);
  asio::error_code ec;
  const asio::ip::udp::endpoint point(VersAsio(adresse), port);
  etat_->socket.open(point.protocol(), ec);
  if (!ec) etat_->socket.set_option(asio::socket_base::broadcast(true), ec);
  if (!ec) etat_->socket.bind(point, ec);
  // Makes EnvoyerVers fail with an error code rather than wait when the send buffer is full.
  if (!ec) etat_->socket.non_blocking(true, ec);
  if (ec) {
    if (code) *code = ec.value();
    etat_->socket.close(ec);
    return false;
  }
  etat_->Recevoir();
  return true;
}

uint16_t TSocketUdp::PortLocal() const {
  asio::error_code ec;
  auto p = etat_->socket.local_endpoint(ec);
  return ec ? 0 : p.port();
}

// Needs a successful Lier first, as the socket is opened there. True means that the system took
// the datagram, not that it arrived.
bool TSocketUdp::EnvoyerVers(const TPointIPv4& destination, const uint8_t* octets, size_t n, int* code) {
  asio::error_code ec;
  if (etat_->ferme || !etat_->socket.is_open()) {
    if (code) *code = EBADF;
    return false;
  }
  etat_->socket.send_to(asio::buffer(octets, n), asio::ip::udp::endpoint(VersAsio(destination.Adresse), destination.Port),
                        0, ec);
  if (ec && code) *code = ec.value();
  return !ec;
}

void TSocketUdp::Fermer() {
  etat_->ferme = true;
  asio::error_code ec;
  etat_->socket.close(ec);
}

}  // namespace tq
