/*
 * Holds one process-wide record of print options, created on first call and loaded from the
 * configuration only in debug mode.
 */
#include "model/settings/options_impression.h"

#include "base/options/options_librairies.h"

namespace tq {

TOptionsImpressionTQ& OptionsImpressionTQ() {
  static TOptionsImpressionTQ* options = [] {
    auto* o = new TOptionsImpressionTQ;  // lives to the end of the program
    if (OptionsLibrairies().Debug) {
      o->TraceCadre = false;
      o->ReinitialisationParametres = false;
      // The record is passed explicitly: the default argument would call OptionsImpressionTQ again
      // while its static is still being initialised.
      TOptionsWrapperImpressionTQ(*o).Charger();
    }
    return o;
  }();
  return *options;
}

void TOptionsWrapperImpressionTQ::Declarer(bool lecture) {
  DeclarerBooleen("TraceCadre", options_.TraceCadre, lecture, "trace les cadres d'impression", false);
  DeclarerBooleen("ReinitialisationParametres", options_.ReinitialisationParametres, lecture,
                  "Réinitialise parametres à chaque ouverture de fiche d'impression", false);
}

}  // namespace tq
