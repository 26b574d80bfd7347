/*
 * Hands out event identifiers and supplies the list tests and the two shared constant lists that
 * subscriptions are compared with.
 */
#include "base/evenements/liste_event_id.h"

#include <algorithm>
#include <atomic>

namespace tq {

TypeEventId NouvelEventId() {
  static std::atomic<TypeEventId> compteur{0};
  // fetch_add returns the value before the addition, hence the + 1; relaxed order suffices because
  // only uniqueness matters.
  return compteur.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool TypeListeEventId::Contient(TypeEventId id) const {
  return std::find(Ids.begin(), Ids.end(), id) != Ids.end();
}

bool operator==(const TypeListeEventId& a, const TypeListeEventId& b) {
  if (a.Ids.size() != b.Ids.size()) return false;
  for (TypeEventId id : a.Ids)
    if (!b.Contient(id)) return false;
  return true;
}

const TypeListeEventId& ListeEventIdVide() {
  static const TypeListeEventId vide;
  return vide;
}

const TypeListeEventId& ListeEventIdTous() {
  static const TypeListeEventId tous{TousLesEventId};
  return tous;
}

}  // namespace tq
