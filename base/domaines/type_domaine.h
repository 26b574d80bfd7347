// TypeDomaine: a week domain carried in 8 bytes, the form in which week sets
// travel in parameters, dictionaries and streams. Bit n (from 0, little-endian)
// set means week n is in the set; only weeks 1 to 52 count. Bytes 0 to 6 are a
// TypeDomaineHebdomadaire; byte 7 is 0 when the value is built from one.
#pragma once

#include <bit>
#include <cstdint>

#include "base/domaines/domaine_hebdomadaire.h"

namespace tq {

struct TypeDomaine {
  uint64_t Bits = 0;

  bool EstVide() const { return (Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)) == 0; }
  // The 8 bytes as one signed integer.
  int64_t EnInt64() const { return static_cast<int64_t>(Bits); }
};
static_assert(sizeof(TypeDomaine) == 8);

inline constexpr TypeDomaine DomaineDepuisHebdomadaire(const TypeDomaineHebdomadaire& d) {
  return TypeDomaine{static_cast<uint64_t>(DomaineVersInt64(d))};
}
// The weeks 1 to 52 of d.
inline constexpr TypeDomaineHebdomadaire DomaineVersHebdomadaire(const TypeDomaine& d) {
  return Int64VersDomaine(static_cast<int64_t>(d.Bits));
}

// The weeks 1 to 52 in both a and b.
inline constexpr TypeDomaine InterDomaines(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{a.Bits & b.Bits & kSemainesValides};
}

// The weeks 1 to 52 in a or b / in a and not in b.
inline constexpr TypeDomaine UnionDomaines(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{(a.Bits | b.Bits) & kSemainesValides};
}
inline constexpr TypeDomaine DomaineSauf(const TypeDomaine& a, const TypeDomaine& b) {
  return TypeDomaine{a.Bits & ~b.Bits & kSemainesValides};
}

// The bits of the weeks 1 to 52 of d.
inline constexpr uint64_t BitsValides(const TypeDomaine& d) { return d.Bits & kSemainesValides; }
// Their number.
inline constexpr uint32_t NombreSemainesDomaine(const TypeDomaine& d) {
  return static_cast<uint32_t>(std::popcount(d.Bits & kSemainesValides));
}

// f(week) for each week 1 to 52 of semaines, ascending.
template <class F>
void PourChaqueSemaineValide(const TypeDomaine& semaines, F&& f) {
  for (uint64_t bits = semaines.Bits & kSemainesValides; bits; bits &= bits - 1) f(std::countr_zero(bits));
}

}  // namespace tq
