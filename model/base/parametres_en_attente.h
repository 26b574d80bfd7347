// The timetable base's "PARAMBASE" data object (TNetParametresBaseTQ, layout
// version 7.0.0.0), and TParametresEnAttente: the stand-in of a
// base-parameter set whose own unit does not exist yet, a set of its name
// with no value, so that the base registers its eight sets in order.
#pragma once

#include <string>

#include "replica/parameters/parametres_base.h"

namespace tq {

class TNetParametresBaseTQ : public TNetParametresBase {
 public:
  TQ_CLASSE(TNetParametresBaseTQ, TNetParametresBase)
  explicit TNetParametresBaseTQ(TNetBase* base) : TNetParametresBase(base) { SetVersion(7, 0, 0, 0); }
};

class TParametresEnAttente : public TParametresBase {
 public:
  TQ_CLASSE(TParametresEnAttente, TParametresBase)
  using TParametresBase::TParametresBase;

  void InitialiserValeurs() override {}
  void AppliquerModification(int32_t, const TDictionnaireParametres&) override {}
};

}  // namespace tq
