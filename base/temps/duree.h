// TypeDureeStockee: a stored duration, in days (the unit of TDateTime).
// NaN means "no value"; +/- infinity are valid durations.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/interface.h"

namespace tq {

class TCustomTraceur;

struct TypeDureeStockee {
  double Valeur = 0.0;
  // Part of the stored record; every routine of this library leaves it empty.
  Ref<IInterface> Reference;

  // The value multiplied by n (1440 gives minutes).
  double Fois(int64_t n) const { return Valeur * static_cast<double>(n); }
  bool EstVide() const;
  bool EstInfinie() const;
  void Affecter(double v) {
    Valeur = v;
    Reference.Vider();
  }
};

// Three-way comparison with the default relative tolerance: equal when
// |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12). Unlike a bare tolerance test
// it is a total order: NaN equals NaN and comes before every number, and an
// infinity equals only itself.
int ComparerDoubles(double a, double b);

inline int ComparerDurees(const TypeDureeStockee& a, const TypeDureeStockee& b) {
  return ComparerDoubles(a.Valeur, b.Valeur);
}
inline int ComparerDurees(const TypeDureeStockee& a, double b) { return ComparerDoubles(a.Valeur, b); }

inline bool operator==(const TypeDureeStockee& a, const TypeDureeStockee& b) {
  return ComparerDurees(a, b) == 0;
}
inline bool operator==(const TypeDureeStockee& a, double b) { return ComparerDurees(a, b) == 0; }
inline bool operator>(const TypeDureeStockee& a, const TypeDureeStockee& b) {
  return ComparerDurees(a, b) > 0;
}
inline bool operator>(const TypeDureeStockee& a, double b) { return ComparerDurees(a, b) > 0; }

// A section "Donnee" labelled "TypeDureeStockee" holding the line "Valeur"
// with the debug text of the value; the default traceur when none is given.
std::string TracerDuree(const TypeDureeStockee& d, TCustomTraceur* traceur);

}  // namespace tq
