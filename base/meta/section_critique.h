// TypeSectionCritiqueGlobale: a lock for a process-wide singleton that needs
// no initialisation before its first use, so it can guard state used during
// static initialisation in any order. Declare one as a static (it is
// constant-initialised and trivially destroyed) and bracket the guarded steps
// with EntrerSectionCritiqueGlobale / QuitterSectionCritiqueGlobale; the same
// thread may enter again while inside.
#pragma once

#include <atomic>
#include <mutex>

namespace tq {

class TypeSectionCritiqueGlobale {
 public:
  constexpr TypeSectionCritiqueGlobale() = default;

  bool Initialisee() const { return section_.load(std::memory_order_acquire) != nullptr; }
  bool Marquee() const { return marquee_.load(std::memory_order_acquire); }

 private:
  friend void EntrerSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s);
  friend void QuitterSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s);
  friend void MarquerSectionCritiqueASupprimer(TypeSectionCritiqueGlobale& s);

  // Created by the first entry, then kept for the rest of the run: a section
  // flagged at the end of the program stays usable by late users.
  std::atomic<std::recursive_mutex*> section_{nullptr};
  std::atomic<bool> marquee_{false};
};

void EntrerSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s);
void QuitterSectionCritiqueGlobale(TypeSectionCritiqueGlobale& s);
// Notes that the section's owner has been finalised; entering still works.
void MarquerSectionCritiqueASupprimer(TypeSectionCritiqueGlobale& s);

}  // namespace tq
