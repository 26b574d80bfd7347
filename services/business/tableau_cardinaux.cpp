/*
 * Stores the values in a vector whose size is the capacity, while nombre_ counts the positions in
 * use. Public positions run from 1 to nombre_, so position 1 is element 0.
 */
#include "services/business/tableau_cardinaux.h"

#include "base/core/format.h"

namespace tq {

uint32_t TTableauCardinaux::Get(int32_t position) const {
  if (position < 1 || position > nombre_) Erreur(RTLConsts_SListIndexError, position);
  return liste_[static_cast<size_t>(position - 1)];
}

void TTableauCardinaux::Put(int32_t position, uint32_t valeur) {
  if (position < 1 || position > nombre_) Erreur(RTLConsts_SListIndexError, position);
  liste_[static_cast<size_t>(position - 1)] = valeur;
}

void TTableauCardinaux::SetCapacite(int32_t n) {
  if (n < nombre_ || n > kCapaciteMaximale) Erreur(RTLConsts_SListCapacityError, n);
  liste_.resize(static_cast<size_t>(n));
  liste_.shrink_to_fit();
}

void TTableauCardinaux::SetNombre(int32_t n) {
  if (n < 0 || n > kCapaciteMaximale) Erreur(RTLConsts_SListCountError, n);
  if (n > Capacite()) SetCapacite(n);
  // Lowering the count leaves old values behind: going from 5 to 2 and then to 4 must clear
  // positions 3 and 4 again.
  for (int32_t i = nombre_; i < n; ++i) liste_[static_cast<size_t>(i)] = 0;
  nombre_ = n;
}

void TTableauCardinaux::Vider() {
  // The count drops first, since SetCapacite refuses a capacity below it.
  nombre_ = 0;
  SetCapacite(0);
}

void TTableauCardinaux::Agrandir() {
  const int32_t c = Capacite();
  // Capacity 100 grows to 125, 20 to 36 and 8 to 12.
  const int32_t delta = c > 64 ? c / 4 : c > 8 ? 16 : 4;
  SetCapacite(c + delta > kCapaciteMaximale ? kCapaciteMaximale : c + delta);
}

void TTableauCardinaux::Erreur(const TChaineRessource& message, int32_t valeur) const {
  throw ETableauCardinauxError(Formater(ChargerRessource(message), {valeur}));
}

}  // namespace tq
