#include "base/temps/duree.h"

#include <cmath>

#include "base/serialisation/formatter.h"
#include "base/temps/formateur_duree.h"
#include "base/trace/traceur.h"
#include "base/valeurs/comparaison.h"

namespace tq {

bool TypeDureeStockee::EstVide() const { return std::isnan(Valeur); }
bool TypeDureeStockee::EstInfinie() const { return std::isinf(Valeur); }

int ComparerDoubles(double a, double b) { return ComparerAvecTolerance(a, b, kToleranceReel); }

int32_t EcrireDuree(IFormatter* formatter, const TypeDureeStockee& d) {
  return formatter->EcrireDouble(d.Valeur);
}

int32_t LireDuree(IFormatter* formatter, TypeDureeStockee& d) {
  double v = 0;
  const int32_t n = formatter->LireDouble(v);
  if (n >= 0) d.Affecter(v);
  return n;
}

std::string TracerDuree(const TypeDureeStockee& d, TCustomTraceur* traceur) {
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  std::string texte = traceur->Debut("Donnee", "TypeDureeStockee");
  texte += traceur->TracerValeur("Valeur", FormateurDureePourDebogage().VersChaine(d.Valeur));
  texte += traceur->Fin("Donnee");
  return texte;
}

}  // namespace tq
