/*
 * Draws 16 random bytes, sets the version and variant bits over them and writes the result as
 * text; 0xABCD in D3 becomes 0x4BCD.
 */
#include "base/core/fabrique_guid.h"

#include <cstdint>

#include "base/core/guid.h"
#include "platform/crypto/crypto.h"

namespace tq {

std::string TWZFactoryGUID::NouveauGUID() {
  uint8_t octets[16];
  if (!OctetsAleatoires(octets, sizeof octets)) return {};
  TGUID g = TGUID::DepuisOctets(octets);
  g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);       // version 4
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);      // RFC 4122 variant
  return g.VersChaine();
}

}  // namespace tq
