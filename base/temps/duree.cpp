#include "base/temps/duree.h"

#include <algorithm>
#include <cmath>

#include "base/serialisation/formatter.h"
#include "base/temps/formateur_duree.h"
#include "base/trace/traceur.h"

namespace tq {

bool TypeDureeStockee::EstVide() const { return std::isnan(Valeur); }
bool TypeDureeStockee::EstInfinie() const { return std::isinf(Valeur); }

int ComparerDoubles(double a, double b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a == b) return 0;
  // An infinite minimum would make every pair equal.
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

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
