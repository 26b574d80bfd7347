// Orders of the basic value types, shared by the sorted containers: each
// answers -1, 0 or 1 as a comes before, equals or comes after b.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tq {

// Stored and streamed as a 32-bit integer: 0 ascending, 1 descending; any
// other value sorts ascending.
enum class TypeModeComparaison : int32_t { MC_Croissant = 0, MC_Decroissant = 1 };

inline int AppliquerMode(int resultat, TypeModeComparaison mode) {
  return mode == TypeModeComparaison::MC_Decroissant ? -resultat : resultat;
}


inline int ComparerCardinal(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }
// ComparerCardinal as a template argument: the record tables' routine of the
// same name (base/xi/index_comparaison.h) makes the name an overload set where
// both are declared, and an auto template parameter cannot pick in one.
inline constexpr int (*kComparerCardinal)(uint32_t, uint32_t) = ComparerCardinal;

// Identity of objects, classes and interfaces: the full addresses, unsigned.
inline int ComparerPointeurs(const void* a, const void* b) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a);
  const uintptr_t y = reinterpret_cast<uintptr_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Byte by byte as unsigned values, case counting, a proper prefix first.
inline int ComparerChainesExactes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Floating-point values: equal when |a - b| <= max(min(|a|, |b|) * tolerance,
// tolerance), otherwise by value. A total order: NaN equals NaN and comes
// before every number, and an infinity equals only itself.
inline int ComparerAvecTolerance(double a, double b, double tolerance) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a == b) return 0;
  // An infinite minimum would make every pair equal.
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  const double ecart = std::max(std::min(std::fabs(a), std::fabs(b)) * tolerance, tolerance);
  if (std::fabs(a - b) <= ecart) return 0;
  return a < b ? -1 : 1;
}

inline constexpr double kToleranceReel = 1e-12;
inline constexpr double kToleranceSingle = 1e-4;

}  // namespace tq
