/*
 * Tests a stored duration for no value or infinity, compares durations within the shared
 * tolerance, and builds the trace text from an opening, one value line and a closing.
 */
#include "base/temps/duree.h"

#include <cmath>

#include "base/core/comparaison.h"
#include "base/temps/formateur_duree.h"
#include "base/trace/traceur.h"

namespace tq {

bool TypeDureeStockee::EstVide() const { return std::isnan(Valeur); }
bool TypeDureeStockee::EstInfinie() const { return std::isinf(Valeur); }

int ComparerDoubles(double a, double b) { return ComparerAvecTolerance(a, b, kToleranceReel); }

std::string TracerDuree(const TypeDureeStockee& d, TCustomTraceur* traceur) {
  // GetTraceur is called only when no traceur was given.
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  std::string texte = traceur->Debut("Donnee", "TypeDureeStockee");
  texte += traceur->TracerValeur("Valeur", FormateurDureePourDebogage().VersChaine(d.Valeur));
  texte += traceur->Fin("Donnee");
  return texte;
}

}  // namespace tq
