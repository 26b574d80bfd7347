// TypeDomaineHebdomadaire: a set of the weeks 1 to 52 of an academic year,
// stored in 7 bytes (week k is bit k mod 8 of byte k div 8). Bit 0 and bits 53
// to 55 belong to no week; every comparison ignores them and the operations
// that build a domain leave them clear. Records keep the 7 bytes as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// The week numbers: 1 to 52.
using TypeIntervalleDomaineHebdomadaire = int;
inline constexpr int SEMAINE_MINIMUM = 1;
inline constexpr int SEMAINE_MAXIMUM = 52;

struct TypeDomaineHebdomadaire {
  uint8_t Octets[7] = {};

  // Weeks outside 1 to 52 are never present and are not stored.
  bool Contient(int semaine) const {
    return semaine >= SEMAINE_MINIMUM && semaine <= SEMAINE_MAXIMUM &&
           (Octets[semaine / 8] >> (semaine % 8)) & 1;
  }
  void Inclure(int semaine) {
    if (semaine >= SEMAINE_MINIMUM && semaine <= SEMAINE_MAXIMUM)
      Octets[semaine / 8] |= static_cast<uint8_t>(1u << (semaine % 8));
  }
  void Exclure(int semaine) {
    if (semaine >= SEMAINE_MINIMUM && semaine <= SEMAINE_MAXIMUM)
      Octets[semaine / 8] &= static_cast<uint8_t>(~(1u << (semaine % 8)));
  }
};
static_assert(sizeof(TypeDomaineHebdomadaire) == 7);

using TDomaineDynArray = std::vector<TypeDomaineHebdomadaire>;

// Bits 1 to 52: bytes FE FF FF FF FF FF 1F 00.
inline constexpr int64_t MASQUE_SEMAINES_VALIDES = 0x001FFFFFFFFFFFFEll;
// The same mask for the unsigned bits of a TypeDomaine.
inline constexpr uint64_t kSemainesValides = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// The 7 bytes and a zero high byte, bit n for week n.
constexpr int64_t DomaineVersInt64(const TypeDomaineHebdomadaire& d) {
  uint64_t v = 0;
  for (int i = 6; i >= 0; --i) v = (v << 8) | d.Octets[i];
  return static_cast<int64_t>(v);
}
// The 7 low bytes of v, with only the weeks 1 to 52 kept.
constexpr TypeDomaineHebdomadaire Int64VersDomaine(int64_t v) {
  uint64_t u = static_cast<uint64_t>(v & MASQUE_SEMAINES_VALIDES);
  TypeDomaineHebdomadaire d;
  for (int i = 0; i < 7; ++i, u >>= 8) d.Octets[i] = static_cast<uint8_t>(u);
  return d;
}

inline constexpr TypeDomaineHebdomadaire DOMAINE_VIDE{};
inline constexpr TypeDomaineHebdomadaire DOMAINE_COMPLET = Int64VersDomaine(MASQUE_SEMAINES_VALIDES);

// Same weeks 1 to 52.
bool DomainesEgaux(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b);
inline bool DomainesDifferents(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b) {
  return !DomainesEgaux(a, b);
}
inline void CopierDomaine(const TypeDomaineHebdomadaire& source, TypeDomaineHebdomadaire& destination) {
  destination = source;
}
// Set bits among bits 1 to 55, as stored.
int NombreSemainesDomaine(const TypeDomaineHebdomadaire& d);
// "[1..3,5]": runs of consecutive weeks, "[]" when empty. Output only.
std::string DomaineVersChaine(const TypeDomaineHebdomadaire& d);
// The order of domains in sorted containers: equal on the weeks 1 to 52 gives
// 0; otherwise, at the first week held by exactly one of them, that one comes
// first (-1 when it is a).
int ComparerDomaines(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b);

}  // namespace tq
