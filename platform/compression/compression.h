// zlib streams (RFC 1950: header, deflate data, checksum) at zlib's default
// level, whole or piece by piece; or, with other options, raw deflate data
// (RFC 1951) at a chosen level and memory level. Inflating always takes a cap on the output:
// the input comes from outside and a small stream can inflate enormously.
// Failures answer false; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tq {

// zlib's deflateInit2 settings. A negative window writes raw deflate data,
// without header and checksum.
struct TOptionsDeflate {
  int Niveau = -1;  // zlib's default level
  int Fenetre = 15;
  int NiveauMemoire = 8;
};

// Compresses a piece at a time; one object can serve many streams
// (Reinitialiser between them), which spares zlib's allocations.
class TDeflateur {
 public:
  explicit TDeflateur(const TOptionsDeflate& options = {});
  ~TDeflateur();
  TDeflateur(const TDeflateur&) = delete;
  TDeflateur& operator=(const TDeflateur&) = delete;

  // Appends to sortie the compressed bytes that are ready.
  bool Ajouter(const void* donnees, size_t taille, std::vector<uint8_t>& sortie);
  // Appends the end of the stream; the next Ajouter starts a new stream.
  bool Terminer(std::vector<uint8_t>& sortie);
  void Reinitialiser();

 private:
  bool Pousser(const void* donnees, size_t taille, int flush, std::vector<uint8_t>& sortie);
  void* flux_;
  bool entame_ = false;
};

// Inflates a piece at a time, failing once the output would pass plafond
// bytes or the input is damaged (the object is then spent until Reinitialiser).
class TInflateur {
 public:
  explicit TInflateur(size_t plafond);
  ~TInflateur();
  TInflateur(const TInflateur&) = delete;
  TInflateur& operator=(const TInflateur&) = delete;

  // Appends to sortie what the piece inflates to. Bytes after the end of the
  // stream are ignored.
  bool Ajouter(const void* donnees, size_t taille, std::vector<uint8_t>& sortie);
  // The end of the stream (its checksum checked) has been read.
  bool Termine() const { return termine_; }
  void Reinitialiser(size_t plafond);

 private:
  void* flux_;
  size_t plafond_;
  size_t produit_ = 0;
  bool termine_ = false;
  bool echec_ = false;
};

// The whole stream of the bytes into sortie (replaced).
bool Deflater(const void* donnees, size_t taille, std::vector<uint8_t>& sortie,
              const TOptionsDeflate& options = {});
// A whole stream into sortie (replaced): false when damaged, cut short, or
// inflating to more than plafond bytes.
bool Inflater(const void* donnees, size_t taille, size_t plafond, std::vector<uint8_t>& sortie);

}  // namespace tq
