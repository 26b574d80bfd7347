#include "platform/compression/compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace tq {

namespace {

z_stream* Z(void* p) { return static_cast<z_stream*>(p); }

// zlib counts in uInt: feed large inputs in slices.
constexpr size_t kTranche = UINT_MAX / 2;
// Output room is added in steps of about what the input needs: a small
// record never zero-fills a large buffer.
constexpr size_t kPasSortie = 1024;

}  // namespace

TDeflateur::TDeflateur(const TOptionsDeflate& o) : flux_(new z_stream{}) {
  if (deflateInit2(Z(flux_), o.Niveau, Z_DEFLATED, o.Fenetre, o.NiveauMemoire, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete Z(flux_);
    flux_ = nullptr;
  }
}

TDeflateur::~TDeflateur() {
  if (flux_) {
    deflateEnd(Z(flux_));
    delete Z(flux_);
  }
}

void TDeflateur::Reinitialiser() {
  // A reset clears zlib's whole hash table: none is needed on a stream that
  // has not started.
  if (flux_ && entame_) deflateReset(Z(flux_));
  entame_ = false;
}

bool TDeflateur::Pousser(const void* donnees, size_t taille, int flush, std::vector<uint8_t>& sortie) {
  if (!flux_) return false;
  z_stream* z = Z(flux_);
  entame_ = true;
  auto* entree = static_cast<const Bytef*>(donnees);
  for (;;) {
    size_t tranche = std::min(taille, kTranche);
    z->next_in = const_cast<Bytef*>(entree);
    z->avail_in = static_cast<uInt>(tranche);
    const bool derniere = tranche == taille;
    const int mode = derniere ? flush : Z_NO_FLUSH;
    int r;
    do {
      size_t avant = sortie.size();
      size_t pas = deflateBound(z, z->avail_in) + 64;
      sortie.resize(avant + pas);
      z->next_out = sortie.data() + avant;
      z->avail_out = static_cast<uInt>(pas);
      r = deflate(z, mode);
      sortie.resize(avant + (pas - z->avail_out));
      if (r == Z_STREAM_ERROR) return false;
    } while (z->avail_out == 0 || (mode == Z_FINISH && r != Z_STREAM_END));
    entree += tranche;
    taille -= tranche;
    if (derniere) break;
  }
  if (flush == Z_FINISH) {
    deflateReset(z);
    entame_ = false;
  }
  return true;
}

bool TDeflateur::Ajouter(const void* donnees, size_t taille, std::vector<uint8_t>& sortie) {
  return Pousser(donnees, taille, Z_NO_FLUSH, sortie);
}

bool TDeflateur::Terminer(std::vector<uint8_t>& sortie) { return Pousser(nullptr, 0, Z_FINISH, sortie); }

TInflateur::TInflateur(size_t plafond) : flux_(new z_stream{}), plafond_(plafond) {
  if (inflateInit(Z(flux_)) != Z_OK) {
    delete Z(flux_);
    flux_ = nullptr;
  }
}

TInflateur::~TInflateur() {
  if (flux_) {
    inflateEnd(Z(flux_));
    delete Z(flux_);
  }
}

void TInflateur::Reinitialiser(size_t plafond) {
  if (flux_) inflateReset(Z(flux_));
  plafond_ = plafond;
  produit_ = 0;
  termine_ = echec_ = false;
}

bool TInflateur::Ajouter(const void* donnees, size_t taille, std::vector<uint8_t>& sortie) {
  if (!flux_ || echec_) return false;
  z_stream* z = Z(flux_);
  auto* entree = static_cast<const Bytef*>(donnees);
  while (taille > 0 && !termine_) {
    size_t tranche = std::min(taille, kTranche);
    z->next_in = const_cast<Bytef*>(entree);
    z->avail_in = static_cast<uInt>(tranche);
    // A full output may hide more: zlib is called again even once the input
    // is all taken.
    bool plein = false;
    while ((z->avail_in > 0 || plein) && !termine_) {
      const uInt disponible = z->avail_in;
      // One byte of room past the cap tells a stream that fits from one that
      // does not.
      size_t reste = plafond_ - produit_ + 1;
      size_t pas = std::min(reste, std::max(kPasSortie, 2 * static_cast<size_t>(z->avail_in)));
      size_t avant = sortie.size();
      sortie.resize(avant + pas);
      z->next_out = sortie.data() + avant;
      z->avail_out = static_cast<uInt>(pas);
      int r = inflate(z, Z_NO_FLUSH);
      size_t fait = pas - z->avail_out;
      sortie.resize(avant + fait);
      produit_ += fait;
      plein = z->avail_out == 0;
      if (r == Z_BUF_ERROR && fait == 0 && disponible == 0) break;  // the next piece is needed
      if (produit_ > plafond_ || (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) ||
          (r == Z_BUF_ERROR && fait == 0 && z->avail_out > 0)) {
        echec_ = true;
        return false;
      }
      if (r == Z_STREAM_END) termine_ = true;
    }
    entree += tranche;
    taille -= tranche;
  }
  return true;
}

bool Deflater(const void* donnees, size_t taille, std::vector<uint8_t>& sortie, const TOptionsDeflate& options) {
  sortie.clear();
  TDeflateur d(options);
  return d.Ajouter(donnees, taille, sortie) && d.Terminer(sortie);
}

bool Inflater(const void* donnees, size_t taille, size_t plafond, std::vector<uint8_t>& sortie) {
  sortie.clear();
  TInflateur i(plafond);
  return i.Ajouter(donnees, taille, sortie) && i.Termine();
}

}  // namespace tq
