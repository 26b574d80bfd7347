#include "platform/arithmetique/muldiv.h"

#include <limits>

namespace tq {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // |a x b| <= 2^62 and |c| <= 2^31: neither the product, the quotient, the
  // remainder nor twice the remainder overflows 64 bits.
  const int64_t produit = int64_t{a} * b;
  int64_t quotient = produit / c;
  const int64_t reste = produit % c;
  const int64_t absReste = reste < 0 ? -reste : reste;
  const int64_t absDiviseur = c < 0 ? -int64_t{c} : int64_t{c};
  if (2 * absReste >= absDiviseur) quotient += (produit < 0) == (c < 0) ? 1 : -1;
  if (quotient < std::numeric_limits<int32_t>::min() || quotient > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(quotient);
}

}  // namespace tq
