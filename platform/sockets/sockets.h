// Non-blocking IPv4 sockets on the main run loop (TBoucle::Principale()):
// a TCP connection with connect, close, read, write and error
// notifications, a TCP listener, and a UDP socket. Every notification runs on
// the main thread, from the loop; none runs from inside a call of ours. A
// socket may be destroyed from its own notification.
//
// Addresses are IPv4 values in network order (the first octet in the lowest
// byte), ports in host order.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tq {

// The kinds of socket error, as the class library's socket components name them.
enum TEvenementErreurSocket { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

struct TPointIPv4 {
  uint32_t Adresse = 0;
  uint16_t Port = 0;
  bool operator==(const TPointIPv4&) const = default;
};

// The IPv4 addresses of a host name or dotted text, in the resolver's order;
// empty when it does not resolve.
std::vector<uint32_t> ResoudreHoteIPv4(const std::string& hote);
// A port number, or a service name for protocole ("tcp" or "udp"); false when unknown.
bool ResoudrePort(const std::string& port, const char* protocole, uint16_t& resultat);
// The IPv4 addresses of this host's interfaces.
std::vector<uint32_t> AdressesLocalesIPv4();

class TSocketTcp {
 public:
  struct TEvenements {
    std::function<void()> Connexion;    // the connection is established
    std::function<void()> Deconnexion;  // the peer closed it
    std::function<void()> Lecture;      // bytes are waiting
    std::function<void()> Ecriture;     // a short write can go on
    std::function<void(TEvenementErreurSocket, int code)> Erreur;
  };

  TSocketTcp();
  ~TSocketTcp();
  TSocketTcp(const TSocketTcp&) = delete;
  TSocketTcp& operator=(const TSocketTcp&) = delete;

  void SetEvenements(TEvenements e);
  // Starts connecting, trying each address in turn: Connexion, or Erreur
  // (eeConnect) when none answers.
  void Connecter(const std::vector<uint32_t>& adresses, uint16_t port);
  bool Connecte() const;
  bool Ouvert() const;
  size_t OctetsEnAttente() const;
  // At most n bytes, without waiting.
  size_t Recevoir(uint8_t* destination, size_t n);
  // What the socket took at once; after a short write, Ecriture follows
  // when it can take more. A failure fires Erreur (eeSend) and answers 0.
  size_t Envoyer(const uint8_t* octets, size_t n);
  // Waits at most ms milliseconds for the socket to take more bytes (the
  // bounded flush before closing).
  bool AttendreEcriture(int ms);
  // No notification follows.
  void Fermer();
  TPointIPv4 PointDistant() const;
  TPointIPv4 PointLocal() const;

 private:
  friend class TEcouteurTcp;
  struct TEtat;
  std::shared_ptr<TEtat> etat_;
};

class TEcouteurTcp {
 public:
  // The new connection, already connected; its events are to be set at once.
  using TSurAcceptation = std::function<void(std::unique_ptr<TSocketTcp> socket)>;

  TEcouteurTcp();
  ~TEcouteurTcp();
  TEcouteurTcp(const TEcouteurTcp&) = delete;
  TEcouteurTcp& operator=(const TEcouteurTcp&) = delete;

  // Port 0: the system chooses (Port tells which). code: the system's error.
  bool Ecouter(uint32_t adresse, uint16_t port, TSurAcceptation surAcceptation, int* code = nullptr);
  uint16_t Port() const;
  void Fermer();
  // Accepts that failed since Ecouter. Out of descriptors (or of memory),
  // accepting waits PauseAcceptation before it tries again, rather than
  // spin until some come back.
  uint64_t AcceptationsEchouees() const;
  std::chrono::milliseconds PauseAcceptation{100};

 private:
  struct TEtat;
  std::shared_ptr<TEtat> etat_;
};

class TSocketUdp {
 public:
  using TSurDatagramme = std::function<void(const uint8_t* octets, size_t n, const TPointIPv4& emetteur)>;

  // The largest datagram read; a longer one arrives cut.
  static constexpr size_t kTailleDatagramme = 10241;

  TSocketUdp();
  ~TSocketUdp();
  TSocketUdp(const TSocketUdp&) = delete;
  TSocketUdp& operator=(const TSocketUdp&) = delete;

  // Binds and starts receiving; broadcasting allowed. code: the system's error.
  bool Lier(uint32_t adresse, uint16_t port, TSurDatagramme surDatagramme, int* code = nullptr);
  uint16_t PortLocal() const;
  bool EnvoyerVers(const TPointIPv4& destination, const uint8_t* octets, size_t n, int* code = nullptr);
  void Fermer();

 private:
  struct TEtat;
  std::shared_ptr<TEtat> etat_;
};

}  // namespace tq
