// Dense per-place tables over a rectangle of places: 52 integers per place
// (TIntegerParSemaineParPlace) and one week set per place
// (TypeDomaineParPlace). A place outside the rectangle reads empty and a write
// there is dropped. The memory comes from the evaluation's arena when one is
// given.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/voies.h"

namespace tq {

class TIntegerParSemaineParPlace {
 public:
  // All zero.
  explicit TIntegerParSemaineParPlace(const TypeRectanglePlaces& rectangle,
                                      std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  const TypeRectanglePlaces& Rectangle() const { return rectangle_; }
  void Vider();
  // Zeros outside the rectangle.
  void GetValeurs(const TypePlace& p, int32_t (&valeurs)[52]) const;
  void SetValeurs(const TypePlace& p, const int32_t (&valeurs)[52]);
  // n added to the entry of each week of semaines.
  void Ajouter(const TypePlace& p, const TypeDomaine& semaines, int32_t n);

 private:
  TypeRectanglePlaces rectangle_;
  std::pmr::vector<TypeVoies> places_;
};

struct TypeDomaineParPlace {
  TypeRectanglePlaces Rectangle = RectangleVide();
  std::pmr::vector<TypeDomaine> Domaines;

  TypeDomaineParPlace() = default;
  explicit TypeDomaineParPlace(std::pmr::memory_resource* arene) : Domaines(arene) {}

  // Every place of the rectangle empty.
  void Initialiser(const TypeRectanglePlaces& rectangle);
  // The empty set outside the rectangle.
  TypeDomaine GetDomaine(const TypePlace& p) const {
    const int32_t i = IndicePlaceRectangle(Rectangle, p);
    return i < 0 ? TypeDomaine{} : Domaines[static_cast<size_t>(i)];
  }
  // Kept within the weeks 1 to 52.
  void SetDomaine(const TypePlace& p, const TypeDomaine& semaines);
};

}  // namespace tq
