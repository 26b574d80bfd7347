/*
 * Rounds a block inward to whole 2 MB pages and advises the system on that range, ignoring any
 * refusal.
 */
#include "platform/memoire/grandes_pages.h"

#include <cstdint>

#include <sys/mman.h>

namespace tq {

void ConseillerGrandesPages(void* bloc, size_t taille) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kGrandePage = uintptr_t{2} << 20;
  if (!bloc || taille < 2 * kGrandePage) return;
  const uintptr_t adresse = reinterpret_cast<uintptr_t>(bloc);
  // A block from 3 MB to 9 MB gets advice for 4 to 8 MB.
  const uintptr_t debut = (adresse + kGrandePage - 1) & ~(kGrandePage - 1);
  const uintptr_t fin = (adresse + taille) & ~(kGrandePage - 1);
  if (fin > debut) madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
#endif
}

}  // namespace tq
