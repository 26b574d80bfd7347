/*
 * Turns a place into an index through IndicePlaceRectangle, a negative index meaning outside,
 * before touching the stored values. The integer table gets its size once, at construction, and
 * Vider only zeroes it. The week-set table takes its size from Initialiser, which may be called
 * again for another rectangle.
 */
#include "evaluator/engine/par_place.h"

#include <algorithm>

namespace tq {

TIntegerParSemaineParPlace::TIntegerParSemaineParPlace(const TypeRectanglePlaces& rectangle,
                                                       std::pmr::memory_resource* arene)
    : rectangle_(rectangle), places_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), arene) {}

void TIntegerParSemaineParPlace::Vider() { std::fill(places_.begin(), places_.end(), TypeVoies{}); }

void TIntegerParSemaineParPlace::GetValeurs(const TypePlace& p, int32_t (&valeurs)[52]) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) {
    std::fill(valeurs, valeurs + 52, 0);
    return;
  }
  std::copy_n(places_[static_cast<size_t>(i)].Voie, 52, valeurs);
}

void TIntegerParSemaineParPlace::SetValeurs(const TypePlace& p, const int32_t (&valeurs)[52]) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i >= 0) std::copy_n(valeurs, 52, places_[static_cast<size_t>(i)].Voie);
}

void TIntegerParSemaineParPlace::Ajouter(const TypePlace& p, const TypeDomaine& semaines, int32_t n) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i >= 0) VoiesAjouter(places_[static_cast<size_t>(i)].Voie, semaines.Bits, n);
}

// Rectangle and Domaines must change together, since indices computed from the first address the
// second; assign also clears the sets left from an earlier rectangle.
void TypeDomaineParPlace::Initialiser(const TypeRectanglePlaces& rectangle) {
  Rectangle = rectangle;
  Domaines.assign(static_cast<size_t>(NombrePlacesRectangle(rectangle)), TypeDomaine{});
}

void TypeDomaineParPlace::SetDomaine(const TypePlace& p, const TypeDomaine& semaines) {
  const int32_t i = IndicePlaceRectangle(Rectangle, p);
  if (i >= 0) Domaines[static_cast<size_t>(i)] = TypeDomaine{BitsValides(semaines)};
}

}  // namespace tq
