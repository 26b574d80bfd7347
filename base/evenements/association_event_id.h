// TAssociationObjetTypeListeEventId: subscriber object (by identity, unique)
// to the event identifiers it listens to. The empty list is the default
// value: storing it removes the subscriber. Values are not indexed and not
// owned.
#pragma once

#include "base/containers/association.h"
#include "base/evenements/liste_event_id.h"
#include "base/core/comparaison.h"

namespace tq {

// 0 for equal lists (same length, every identifier of a in b), else the
// order of their lengths, then of their identifiers.
int ComparerListesEventId(const TypeListeEventId& a, const TypeListeEventId& b);

class TAssociationObjetTypeListeEventId
    : public TEMPLATE_ASSOC<TObject*, TypeListeEventId, ComparerPointeurs, ComparerListesEventId> {
 public:
  using Modele = TEMPLATE_ASSOC<TObject*, TypeListeEventId, ComparerPointeurs, ComparerListesEventId>;
  TQ_CLASSE(TAssociationObjetTypeListeEventId, Modele)

  TAssociationObjetTypeListeEventId() : Modele(TypeListeEventId{}, true, false, false) {}

  // The stored list of abonne, without a copy; the empty list when none.
  const TypeListeEventId& ListeDe(TObject* abonne) const {
    int position;
    return ChercherClef(abonne, position) ? ValeurA(position) : Defaut();
  }
  // f(abonne, liste) for every pair in key order. f must not change the association.
  template <class F>
  void Parcourir(F&& f) const {
    for (int i = 0; i < NombreCouples(); ++i) f(ClefA(i), ValeurA(i));
  }
};

extern template class TEMPLATE_ASSOC<TObject*, TypeListeEventId, ComparerPointeurs, ComparerListesEventId>;

}  // namespace tq
