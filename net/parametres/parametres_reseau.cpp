/*
 * Keeps named parameter sets in a mapping that owns them, with the current one remembered by name,
 * so that using it looks the name up again.
 */
#include "net/parametres/parametres_reseau.h"

namespace tq {

TMultiParametresReseau::~TMultiParametresReseau() {
  auto valeurs = parametres_.IterateurValeurs();
  while (valeurs->Suivant()) delete valeurs->GetValeur();
  // The values were deleted above, so the entries are dropped before the mapping itself is
  // destroyed.
  parametres_.Vider();
}

bool TMultiParametresReseau::Ajouter(const std::string& nom, TParametresReseau* parametres) {
  if (nom.empty() || !parametres || parametres_.Contient(nom)) return false;
  parametres_.Associer(nom, parametres);
  return true;
}

TParametresReseau* TMultiParametresReseau::Chercher(const std::string& nom) const {
  if (nom.empty()) return nullptr;
  return static_cast<TParametresReseau*>(parametres_.GetValeur(nom));
}

void TMultiParametresReseau::SetCourant(const std::string& nom) {
  if (Chercher(nom)) courant_ = nom;
}

bool TMultiParametresReseau::EstValide() {
  TParametresReseau* p = GetCourant();
  return p && p->EstValide();
}

}  // namespace tq
