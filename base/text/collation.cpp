#include "base/text/collation.h"

#include "base/text/casse.h"

namespace tq {

// Provisional order (upper-cased bytes) until the collation tables land.
int ComparerTextes(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = kMajuscules1252[static_cast<uint8_t>(a[i])];
    uint8_t y = kMajuscules1252[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace tq
