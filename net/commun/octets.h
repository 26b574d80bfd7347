// Little-endian integers in the byte layouts of the protocol's records,
// packets and frames.
#pragma once

#include <cstdint>

namespace tq {

inline uint32_t LireCardinalLE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void EcrireCardinalLE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint16_t LireMotLE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline void EcrireMotLE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace tq
