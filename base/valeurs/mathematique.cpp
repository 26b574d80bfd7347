/*
 * Computes saturating 32-bit sums and table-driven checksums. The tables are built at compile
 * time, and the two CRC-32 functions share one byte step, so they differ only in the bytes they
 * feed it.
 */
#include "base/valeurs/mathematique.h"

#include <array>

#include "base/text/conversion.h"

namespace tq {
namespace {

template <typename T>
constexpr std::array<T, 256> TableCrc(T polynomeReflechi) {
  std::array<T, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    T c = static_cast<T>(i);
    // Shifts out one bit at a time, lowest first, and applies the polynomial when that bit is 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<T>((c >> 1) ^ polynomeReflechi) : static_cast<T>(c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr auto kTableCrc16 = TableCrc<uint16_t>(0xA001);
constexpr auto kTableCrc32 = TableCrc<uint32_t>(0xEDB88320);

uint32_t PasCrc32(uint32_t crc, uint8_t octet) { return kTableCrc32[(octet ^ crc) & 0xFF] ^ (crc >> 8); }

}  // namespace

bool TMethodesMathematique::Additionner(int32_t& x, int32_t a) {
  if (x == kPlusInfini || x == kMoinsInfini) return x == kMoinsInfini;
  if (a == kPlusInfini || a == kMoinsInfini) {
    x = a;
    return a == kMoinsInfini;
  }
  // In 64 bits the sum cannot overflow. -2147483640 plus -7 gives -2147483647, which is the mark
  // of minus infinity, hence the inclusive test below and the saturation to kMinimumFini.
  int64_t somme = int64_t(x) + a;
  if (x >= 0 && a >= 0 && somme > kPlusInfini) {
    x = kPlusInfini;
  } else if (x < 0 && a < 0 && somme <= kMoinsInfini) {
    x = kMinimumFini;
    return true;
  } else {
    x = static_cast<int32_t>(somme);
  }
  return false;
}

uint16_t TMethodesMathematique::Crc16(const void* buffer, size_t longueur) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  // Starting from 0, an empty buffer gives 0 and leading zero bytes leave the value unchanged.
  uint16_t crc = 0;
  for (size_t i = 0; i < longueur; ++i) crc = kTableCrc16[(p[i] ^ crc) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const void* buffer, size_t longueur) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  uint32_t crc = 0;
  for (size_t i = 0; i < longueur; ++i) crc = PasCrc32(crc, p[i]);
  return crc;
}

uint32_t TMethodesMathematique::Crc32Chaine(std::string_view texte) {
  uint32_t crc = 0;
  for (char c : texte) {
    // Each character feeds two bytes: the euro sign, 0x80 in the page, becomes U+20AC and feeds
    // AC, then 20.
    char32_t u = Cp1252VersUnicode(static_cast<uint8_t>(c));  // always in the basic plane
    crc = PasCrc32(crc, static_cast<uint8_t>(u));
    crc = PasCrc32(crc, static_cast<uint8_t>(u >> 8));
  }
  return crc;
}

}  // namespace tq
