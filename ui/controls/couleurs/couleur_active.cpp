/*
 * Both setters go through SetCouleur, which stores the colour for the given state and then
 * invalidates the control, if there is one.
 */
#include "ui/controls/couleurs/couleur_active.h"

#include "ui/controls/noyau/controle.h"

namespace tq {

void TWZCouleurActive::SetCouleurActive(TColor c) { SetCouleur(true, c); }
void TWZCouleurActive::SetCouleurInactive(TColor c) { SetCouleur(false, c); }

void TWZCouleurActive::SetCouleur(bool actif, TColor c) {
  (actif ? active_ : inactive_) = c;
  if (controle_) controle_->Invalider();
}

}  // namespace tq
