// Orders of the basic value types, shared by the sorted containers: each
// answers -1, 0 or 1 as a comes before, equals or comes after b.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

inline int ComparerCardinal(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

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

}  // namespace tq
