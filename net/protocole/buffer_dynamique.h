// TBufferDynamique: the queue of chunks in which a connection collects the
// bytes it received, or those still to be written. Received bytes are kept in
// the chunks they came in (small arrivals fill the last chunk's spare room);
// frames are read across chunk boundaries, and the chunks a read went past
// are freed only when the reader validates it, so that an incomplete frame
// can be given back by returning to the mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tq {

// The socket as the queues see it: non-blocking, answering what it did now.
class ISocketFlux {
 public:
  virtual ~ISocketFlux() = default;
  // Bytes that a read would take now.
  virtual size_t OctetsEnAttente() = 0;
  // Reads at most n bytes; answers how many were read.
  virtual size_t Recevoir(uint8_t* destination, size_t n) = 0;
  // Writes at most n bytes; answers how many the socket took (0 when it
  // would block or is closed).
  virtual size_t Envoyer(const uint8_t* octets, size_t n) = 0;
};

class TBufferDynamique {
 public:
  // The largest single write EnvoyerVersSocket asks of a socket.
  static constexpr size_t kBlocEcriture = 65536;

  TBufferDynamique() = default;
  TBufferDynamique(const TBufferDynamique&) = delete;
  TBufferDynamique& operator=(const TBufferDynamique&) = delete;

  // Appends a copy of the bytes; 0 bytes add nothing.
  void Ajouter(const void* octets, size_t n);
  // Reads every byte the socket has waiting; false when there was none.
  bool RecevoirDepuisSocket(ISocketFlux& socket);
  // false, and nothing consumed, when fewer than n bytes are available.
  bool Lire(void* destination, size_t n);
  // The same without consuming.
  bool Regarder(void* destination, size_t n) const;
  // Skips n available bytes (false, and nothing skipped, when fewer).
  bool Sauter(size_t n);
  size_t TailleDisponible() const { return disponible_; }
  bool EstVide() const { return disponible_ == 0; }
  // Every byte ever added: what was read since is this less what is
  // available.
  uint64_t OctetsRecus() const { return recus_; }

  // Remembers the read position; RevenirAuMarquage goes back there and
  // forgets it (nothing happens without a mark).
  void Marquer();
  void RevenirAuMarquage();
  // Frees the chunks already read past and forgets the mark.
  void ValiderLecture();
  void Vider();

  // Writes the queue's bytes until the socket takes less than it was
  // offered; what it took is consumed. Answers the bytes written.
  size_t EnvoyerVersSocket(ISocketFlux& socket);

  // Chunks held, read or not (for tests and benchmarks).
  size_t NombreMorceaux() const { return morceaux_.size(); }

 private:
  // Where reading stands: chunk index and offset in it.
  struct TPosition {
    size_t morceau = 0;
    size_t decalage = 0;
    size_t disponible = 0;
  };
  void Avancer(size_t n);

  std::deque<std::vector<uint8_t>> morceaux_;
  size_t courant_ = 0;   // chunk being read
  size_t decalage_ = 0;  // offset in it
  size_t disponible_ = 0;
  uint64_t recus_ = 0;
  TPosition marque_;
  bool marqueValide_ = false;
};

}  // namespace tq
