// IComparable: objects that order themselves against another object; the
// object value methods compare through it before falling back on addresses.
#pragma once

#include "base/core/objet_interfacable.h"
#include "base/core/comparaison.h"

namespace tq {

struct IComparable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1ED26CE5-2DC2-4CB2-BB76-45997728BDC6}");
  // -1, 0 or 1 as this object comes before, equals or comes after autre,
  // reversed by MC_Decroissant.
  virtual int Comparer(TObject* autre, TypeModeComparaison mode) = 0;
};

class TCustomComparable : public TObjetInterfacable, public virtual IComparable {
 public:
  TQ_CLASSE(TCustomComparable, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IComparable)
  using TObjetInterfacable::TObjetInterfacable;
};

}  // namespace tq
