// TWZCouleurActive: a control's colour while it is enabled and while it is
// disabled; every change repaints the control (the values are not compared).
#pragma once

#include "platform/images/couleurs.h"

namespace tq {

class TControle;

class TWZCouleurActive {
 public:
  // controle may be null; it must outlive the pair.
  explicit TWZCouleurActive(TControle* controle) : controle_(controle) {}
  TWZCouleurActive(TControle* controle, TColor active, TColor inactive)
      : controle_(controle), active_(active), inactive_(inactive) {}
  TWZCouleurActive(const TWZCouleurActive&) = delete;
  TWZCouleurActive& operator=(const TWZCouleurActive&) = delete;

  TColor CouleurActive() const { return active_; }
  TColor CouleurInactive() const { return inactive_; }
  void SetCouleurActive(TColor c);
  void SetCouleurInactive(TColor c);
  TColor GetCouleur(bool actif) const { return actif ? active_ : inactive_; }
  void SetCouleur(bool actif, TColor c);

 private:
  TControle* controle_;
  TColor active_ = 0;
  TColor inactive_ = 0xB3B3B3;
};

}  // namespace tq
