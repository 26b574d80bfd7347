// The typed arrays of the library, one instance of TEMPLATE_ARRAY each, and
// the article-number array. Each class is readable from streams from the
// start of the program.
//
// TArrayOfDomaine holds the 8-byte form of week domains (TypeDomaine).
#pragma once

#include "base/containers/template_array.h"

namespace tq {

#define TQ_ARRAY(Nom, M, P)                                                                \
  class Nom : public TEMPLATE_ARRAY<M, P> {                                                \
   public:                                                                                 \
    TQ_CLASSE_ARRAY(Nom, TCustomArray)                                                     \
    using TEMPLATE_ARRAY::TEMPLATE_ARRAY;                                                  \
    static Nom* CreateAvecTaille(int32_t taille, int32_t increment) {                     \
      return CreerAvecTaille<Nom>(taille, increment);                                      \
    }                                                                                      \
  }

TQ_ARRAY(TArrayOfObject, TMethodesObject, TParametreObject);
TQ_ARRAY(TArrayOfCardinal, TMethodesCardinal, TParametreCardinal);
TQ_ARRAY(TArrayOfInterface, TMethodesInterface, TParametreInterface);
TQ_ARRAY(TArrayOfString, TMethodesString, TParametreString);
TQ_ARRAY(TArrayOfClass, TMethodesClass, TParametreClass);
TQ_ARRAY(TArrayOfInteger, TMethodesInteger, TParametreInteger);
TQ_ARRAY(TArrayOfDateTime, TMethodesDateTime, TParametreDateTime);
TQ_ARRAY(TArrayOfDomaine, TMethodesTypeDomaine, TParametreDomaine);

#undef TQ_ARRAY

using TCardinalDynArray = std::vector<uint32_t>;

// Article numbers.
class TArrayOfNumero : public TArrayOfCardinal {
 public:
  TQ_CLASSE_ARRAY(TArrayOfNumero, TArrayOfCardinal)
  using TArrayOfCardinal::TArrayOfCardinal;
  static TArrayOfNumero* CreateAvecTaille(int32_t taille, int32_t increment) {
    return CreerAvecTaille<TArrayOfNumero>(taille, increment);
  }
  // Capacity 0, step 100, then the two options in this order.
  static TArrayOfNumero* CreateAvecOptions(bool doublonsAutorises, bool toujoursTrie) {
    TArrayOfNumero* a = CreateAvecTaille(0, 100);
    a->SetDoublonsAutorises(doublonsAutorises);
    a->SetToujoursTrie(toujoursTrie);
    return a;
  }
};

}  // namespace tq
