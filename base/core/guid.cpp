/*
 * Converts a TGUID between its fields, its 16-byte layout and its braced text, and orders two of
 * them. D1 to D3 are split and rebuilt lowest byte first with shifts, so the layout does not
 * depend on the host's byte order, while D4 is copied as it stands. Parsing fills that layout
 * first and lets DepuisOctets build the fields.
 */
#include "base/core/guid.h"

#include <cstdio>

namespace tq {

void TGUID::VersOctets(uint8_t out[16]) const {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(D1 >> (8 * i));
  out[4] = static_cast<uint8_t>(D2);
  out[5] = static_cast<uint8_t>(D2 >> 8);
  out[6] = static_cast<uint8_t>(D3);
  out[7] = static_cast<uint8_t>(D3 >> 8);
  for (int i = 0; i < 8; ++i) out[8 + i] = D4[i];
}

TGUID TGUID::DepuisOctets(const uint8_t in[16]) {
  TGUID g;
  g.D1 = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
  g.D2 = static_cast<uint16_t>(in[4] | in[5] << 8);
  g.D3 = static_cast<uint16_t>(in[6] | in[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = in[8 + i];
  return g;
}

std::string TGUID::VersChaine() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3,
                D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
  return buf;
}

// Leaves out untouched on failure, since it is assigned only once the whole text has been
// accepted.
bool TGUID::DepuisChaine(const std::string& t, TGUID& out) {
  if (t.size() != 38 || t[0] != '{' || t[37] != '}') return false;
  static const int tirets[] = {9, 14, 19, 24};
  for (int p : tirets)
    if (t[p] != '-') return false;
  uint8_t octets[16];
  auto chiffre = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
         : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  // Hex digits in text order, then rearranged into the memory layout.
  uint8_t texte[16];
  int n = 0;
  for (size_t i = 1; i < 37; ++i) {
    if (t[i] == '-') continue;
    int h = chiffre(t[i]), l = chiffre(t[i + 1]);
    if (h < 0 || l < 0) return false;
    texte[n++] = static_cast<uint8_t>(h * 16 + l);
    // A pair uses two characters: one step here, one in the loop header.
    ++i;
  }
  if (n != 16) return false;
  // The text shows D1 to D3 highest byte first, so 9F05F894 is stored as 94 F8 05 9F.
  octets[0] = texte[3]; octets[1] = texte[2]; octets[2] = texte[1]; octets[3] = texte[0];
  octets[4] = texte[5]; octets[5] = texte[4];
  octets[6] = texte[7]; octets[7] = texte[6];
  for (int i = 8; i < 16; ++i) octets[i] = texte[i];
  out = DepuisOctets(octets);
  return true;
}

static int64_t LireInt64LE(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<int64_t>(v);
}

int ComparerGuid(const TGUID& a, const TGUID& b) {
  // The two halves of the 16 bytes as signed little-endian 64-bit numbers,
  // computed from the fields (this runs under every interface look-up).
  int64_t ha = LireInt64LE(a.D4), hb = LireInt64LE(b.D4);
  // The comparison is signed: D4[7] = 0x80 makes its half negative and sorts that GUID before
  // GUID_NULL. Containers ordered this way depend on it.
  if (ha != hb) return ha < hb ? -1 : 1;
  auto bas = [](const TGUID& g) {
    // D3 fills the top 16 bits, so it weighs most and its high bit is the sign.
    return static_cast<int64_t>(uint64_t(g.D1) | uint64_t(g.D2) << 32 | uint64_t(g.D3) << 48);
  };
  int64_t la = bas(a), lb = bas(b);
  if (la != lb) return la < lb ? -1 : 1;
  return 0;
}

}  // namespace tq
