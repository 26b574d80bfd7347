// The control file objects of the timetable base (".tvq"):
// TSupNetControleBase without parameters, TSupNetControleBaseAvecParametres
// whose parameter section is the base-parameter stream.
#pragma once

#include "replica/files/controle_base.h"

namespace tq {

class TSupNetControleBase : public TNetControleBase {
 public:
  TQ_CLASSE(TSupNetControleBase, TNetControleBase)
  // Not connected.
  TSupNetControleBase(TBaseDesFichiers* base, TClasse classeFlux);
  static TNetControleBase* Fabriquer(TBaseDesFichiers* base, TClasse classeFlux);
};

class TSupNetControleBaseAvecParametres : public TSupNetControleBase {
 public:
  TQ_CLASSE(TSupNetControleBaseAvecParametres, TSupNetControleBase)
  using TSupNetControleBase::TSupNetControleBase;
  static TNetControleBase* Fabriquer(TBaseDesFichiers* base, TClasse classeFlux);

  // The base in state 0 for the time of the read. A damaged stream raises
  // (the read of the base file ends).
  int32_t LireParametres(IFormatter* formatter) override;
  int32_t EcrireParametres(IFormatter* formatter) override;
};

}  // namespace tq
