// The fields of stored records (the DATA blocks of a base file): unaligned
// little-endian numbers and short strings (a length byte, then the
// characters), read and written in place by the tables' conversion hooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace tq {

inline uint32_t Lire32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline int32_t Lire32Signe(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline double LireReel(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Ecrire32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// At most largeur characters: a damaged length byte never reads past the
// field.
inline std::string ChaineStockee(const uint8_t* s, size_t largeur) {
  return std::string(reinterpret_cast<const char*>(s + 1), std::min<size_t>(s[0], largeur));
}

}  // namespace tq
