// TParametresEnAttente: the stand-in of a base-parameter set whose own unit
// does not exist yet, a set of its name with no value, so that the base
// registers its eight sets in order.
#pragma once

#include <cstdint>

#include "replica/parameters/parametres_base.h"

namespace tq {

class TParametresEnAttente : public TParametresBase {
 public:
  TQ_CLASSE(TParametresEnAttente, TParametresBase)
  using TParametresBase::TParametresBase;

  void InitialiserValeurs() override {}
  void AppliquerModification(int32_t, const TDictionnaireParametres&) override {}
};

}  // namespace tq
