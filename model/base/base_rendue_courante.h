// TBaseRendueCourante: makes a base the current one for a scope, when the
// application holds it at its index, for the routines that read the current
// base (grid, tables, totals); the previous index comes back at the end.
#pragma once

#include <cstdint>

#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

class TBaseRendueCourante {
 public:
  explicit TBaseRendueCourante(TNetBase* base) : ancien_(IndexBaseCourante()) {
    if (!base) return;
    const int32_t index = base->Index();
    valide_ = ExisteNetBaseApplication(index) && GetNetBaseApplication(index) == base;
    if (valide_ && index != ancien_) {
      SetIndexBaseCourante(index);
      change_ = true;
    }
  }
  ~TBaseRendueCourante() {
    if (change_) SetIndexBaseCourante(ancien_);
  }
  TBaseRendueCourante(const TBaseRendueCourante&) = delete;
  TBaseRendueCourante& operator=(const TBaseRendueCourante&) = delete;
  bool Valide() const { return valide_; }

 private:
  int32_t ancien_;
  bool valide_ = false;
  bool change_ = false;
};

}  // namespace tq
