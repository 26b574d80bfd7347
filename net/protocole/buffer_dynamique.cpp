/*
 * Queues bytes in chunks and reads them through a cursor made of courant_, decalage_ and
 * disponible_. Reads move the cursor without freeing anything; ValiderLecture drops the chunks
 * before it, and Marquer allows a return until then. Chunk indices shift when chunks are erased,
 * which is why validating also forgets the mark. Writing to a socket uses the same cursor and ends
 * by validating.
 */
#include "net/protocole/buffer_dynamique.h"

#include <algorithm>
#include <cstring>

namespace tq {

namespace {

// Small arrivals share chunks of this size, so that a stream fed a byte at a
// time does not hold one allocation per byte.
constexpr size_t kMorceauMinimal = 4096;

}  // namespace

void TBufferDynamique::Ajouter(const void* octets, size_t n) {
  if (n == 0) return;
  const auto* p = static_cast<const uint8_t*>(octets);
  if (!morceaux_.empty()) {
    auto& dernier = morceaux_.back();
    // Only spare capacity is used, so the chunk is not reallocated: with 4096 reserved and 4000
    // held, 96 more bytes fit and 97 open a new chunk.
    if (dernier.capacity() - dernier.size() >= n) {
      dernier.insert(dernier.end(), p, p + n);
      disponible_ += n;
      recus_ += n;
      return;
    }
  }
  std::vector<uint8_t> m;
  m.reserve(std::max(n, kMorceauMinimal));
  m.assign(p, p + n);
  morceaux_.push_back(std::move(m));
  disponible_ += n;
  recus_ += n;
}

bool TBufferDynamique::RecevoirDepuisSocket(ISocketFlux& socket) {
  const size_t attente = socket.OctetsEnAttente();
  if (attente == 0) return false;
  std::vector<uint8_t> m(std::max(attente, kMorceauMinimal));
  const size_t lu = socket.Recevoir(m.data(), attente);
  if (lu == 0) return false;
  m.resize(lu);
  disponible_ += lu;
  recus_ += lu;
  morceaux_.push_back(std::move(m));
  return true;
}

// Callers pass n between 1 and disponible_; with an empty queue the chunk index would be out of
// range.
void TBufferDynamique::Avancer(size_t n) {
  disponible_ -= n;
  while (n) {
    const size_t reste = morceaux_[courant_].size() - decalage_;
    const size_t k = std::min(reste, n);
    decalage_ += k;
    n -= k;
    if (decalage_ == morceaux_[courant_].size() && courant_ + 1 < morceaux_.size()) {
      ++courant_;
      decalage_ = 0;
    }
  }
  // Land on the next chunk when this one is spent, so that the chunks read
  // past are exactly those before courant_.
  while (decalage_ == morceaux_[courant_].size() && courant_ + 1 < morceaux_.size()) {
    ++courant_;
    decalage_ = 0;
  }
}

bool TBufferDynamique::Regarder(void* destination, size_t n) const {
  if (n > disponible_) return false;
  auto* d = static_cast<uint8_t*>(destination);
  size_t m = courant_, o = decalage_;
  while (n) {
    const auto& morceau = morceaux_[m];
    // k may be 0 when the cursor sits at the end of a spent chunk that was the last until more
    // bytes arrived.
    const size_t k = std::min(morceau.size() - o, n);
    std::memcpy(d, morceau.data() + o, k);
    d += k;
    n -= k;
    ++m;
    o = 0;
  }
  return true;
}

bool TBufferDynamique::Lire(void* destination, size_t n) {
  if (!Regarder(destination, n)) return false;
  if (n) Avancer(n);
  return true;
}

bool TBufferDynamique::Sauter(size_t n) {
  if (n > disponible_) return false;
  if (n) Avancer(n);
  return true;
}

void TBufferDynamique::Marquer() {
  marque_ = {courant_, decalage_, disponible_};
  marqueValide_ = true;
}

void TBufferDynamique::RevenirAuMarquage() {
  if (!marqueValide_) return;
  courant_ = marque_.morceau;
  decalage_ = marque_.decalage;
  disponible_ = marque_.disponible;
  marqueValide_ = false;
}

void TBufferDynamique::ValiderLecture() {
  marqueValide_ = false;
  if (disponible_ == 0) {
    Vider();
    return;
  }
  morceaux_.erase(morceaux_.begin(), morceaux_.begin() + static_cast<std::ptrdiff_t>(courant_));
  courant_ = 0;
}

void TBufferDynamique::Vider() {
  morceaux_.clear();
  // recus_ is left alone, since it counts what was ever added.
  courant_ = decalage_ = disponible_ = 0;
  marqueValide_ = false;
}

size_t TBufferDynamique::EnvoyerVersSocket(ISocketFlux& socket) {
  size_t total = 0;
  while (disponible_) {
    const auto& morceau = morceaux_[courant_];
    const size_t n = std::min(morceau.size() - decalage_, kBlocEcriture);
    const size_t k = std::min(socket.Envoyer(morceau.data() + decalage_, n), n);
    if (k) Avancer(k);
    total += k;
    // A partial write ends the loop; a 100000-byte chunk goes out as 65536 then 34464 if the
    // socket takes both.
    if (k < n) break;
  }
  ValiderLecture();
  return total;
}

}  // namespace tq
