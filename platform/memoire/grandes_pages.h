// Advice that a large block of memory be backed by huge pages: a block of
// tens of megabytes written for the first time would otherwise take a page
// fault at each 4 KB, which costs far more than the writing itself.
#pragma once

#include <cstddef>

namespace tq {

// Blocks of at least 4 MB, over their part aligned on 2 MB. Only advice:
// the block works the same without (and on a system without huge pages).
void ConseillerGrandesPages(void* bloc, size_t taille);

}  // namespace tq
