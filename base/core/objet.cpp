/*
 * Tests class ancestry by climbing Parent links, comparing addresses, not names.
 */
#include "base/core/objet.h"

namespace tq {

bool ClasseHeriteDe(TClasse c, TClasse ancetre) {
  for (; c != nullptr; c = c->Parent)
    if (c == ancetre) return true;
  return false;
}

}  // namespace tq
