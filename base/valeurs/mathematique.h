// Integer arithmetic with infinities, and the checksums of the library
// (CRC-16/ARC; a CRC-32 with initial value 0 and no final complement).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tq {

class TMethodesMathematique {
 public:
  static constexpr int32_t kPlusInfini = 2147483647;
  static constexpr int32_t kMoinsInfini = -2147483647;
  // The smallest finite value: where a negative sum saturates.
  static constexpr int32_t kMinimumFini = -2147483646;

  // x := x + a where kPlusInfini and kMoinsInfini stand for the infinities.
  // An infinite x stays; an infinite a replaces x; a positive overflow gives
  // kPlusInfini, a negative one kMinimumFini. True when the result is minus
  // infinity or a negative sum saturated.
  static bool Additionner(int32_t& x, int32_t a);

  static uint16_t Crc16(const void* buffer, size_t longueur);
  static uint32_t Crc32(const void* buffer, size_t longueur);
  // Crc32 over the text (code page 1252) as UTF-16, low byte first.
  static uint32_t Crc32Chaine(std::string_view texte);
};

}  // namespace tq
