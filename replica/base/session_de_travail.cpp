/*
 * Keeps one changed-since-saved flag and notifies EventSession only when it really flips, so
 * repeated marks stay silent; while SuivreModifications answers false, as it does by default,
 * MarquerModifiee leaves the flag alone.
 */
#include "replica/base/session_de_travail.h"

#include "base/evenements/liste_event_id.h"

namespace tq {

TypeEventId TNetSessionDeTravail::EventSession() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

TNetSessionDeTravail* TNetSessionDeTravail::Fabriquer() { return Nouveau<TNetSessionDeTravail>(); }

TNetSessionDeTravail::TNetSessionDeTravail() : TObjetAbonnant(false, nullptr, false) {}

void TNetSessionDeTravail::MarquerModifiee() {
  if (modifiee_ || !SuivreModifications()) return;
  modifiee_ = true;
  Notifier(EventSession(), this);
}

void TNetSessionDeTravail::MarquerEnregistree() {
  if (!modifiee_) return;
  modifiee_ = false;
  Notifier(EventSession(), this);
}

}  // namespace tq
