#include "base/temps/duree.h"

#include <algorithm>
#include <cmath>

namespace tq {

bool TypeDureeStockee::EstVide() const { return std::isnan(Valeur); }
bool TypeDureeStockee::EstInfinie() const { return std::isinf(Valeur); }

int ComparerDoubles(double a, double b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a == b) return 0;
  // An infinite minimum would make every pair equal.
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

}  // namespace tq
