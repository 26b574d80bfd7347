/*
 * Makes one recursive mutex per section on first entry, with a compare-and-swap so that competing
 * threads end up sharing a single one; leaving needs a matching entry by the same thread.
 */
#include "base/meta/section_critique.h"

namespace tq {

void EntrerSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s) {
  std::recursive_mutex* m = s.section_.load(std::memory_order_acquire);
  if (!m) {
    auto* nouvelle = new std::recursive_mutex;
    if (s.section_.compare_exchange_strong(m, nouvelle, std::memory_order_acq_rel))
      m = nouvelle;
    else
      delete nouvelle;  // another thread initialised it first; m holds its section
  }
  m->lock();
}

void QuitterSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s) {
  // Has no null check: the mutex exists because the caller has entered before.
  s.section_.load(std::memory_order_acquire)->unlock();
}

void MarquerSectionCritiqueASupprimer(TypeSectionCritiqueGlobale& s) {
  s.marquee_.store(true, std::memory_order_release);
}

}  // namespace tq
