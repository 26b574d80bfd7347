// GUIDs: 16-byte identities of interfaces and classes, with the one order used
// by every container keyed by GUID and by the meta-information registry.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time; a
  // malformed literal fails to compile.
  static consteval TGUID Lire(const char (&s)[39]) {
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
      throw "malformed GUID";
    TGUID g;
    g.D1 = static_cast<uint32_t>(Hex(s, 1, 8));
    g.D2 = static_cast<uint16_t>(Hex(s, 10, 4));
    g.D3 = static_cast<uint16_t>(Hex(s, 15, 4));
    g.D4[0] = static_cast<uint8_t>(Hex(s, 20, 2));
    g.D4[1] = static_cast<uint8_t>(Hex(s, 22, 2));
    for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(Hex(s, 25 + 2 * i, 2));
    return g;
  }

  // The 16 bytes as they lie in memory and on the wire (D1..D3 little-endian).
  void VersOctets(uint8_t out[16]) const;
  static TGUID DepuisOctets(const uint8_t in[16]);

  // "{9F05F894-1D75-4419-9290-49726A62FAA8}"
  std::string VersChaine() const;
  // Accepts the form above; false when the text is not one.
  static bool DepuisChaine(const std::string& texte, TGUID& out);

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }

 private:
  static consteval uint64_t Hex(const char* s, int debut, int n) {
    uint64_t v = 0;
    for (int i = debut; i < debut + n; ++i) {
      char c = s[i];
      int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
            : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) throw "malformed GUID";
      v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
  }
};

inline constexpr TGUID GUID_NULL{};

// Bytes 8 to 15 as a signed little-endian 64-bit integer first, then bytes 0 to 7.
int ComparerGuid(const TGUID& a, const TGUID& b);
inline bool GuidEgal(const TGUID& a, const TGUID& b) { return a == b; }
inline bool GuidDifferent(const TGUID& a, const TGUID& b) { return !(a == b); }
inline bool GuidInferieur(const TGUID& a, const TGUID& b) { return ComparerGuid(a, b) < 0; }
inline void CopierGuid(const TGUID& source, TGUID& destination) { destination = source; }

}  // namespace tq
