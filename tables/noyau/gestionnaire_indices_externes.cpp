/*
 * Derives row positions from two pieces of state, the sorted list of free numbers and the highest
 * allocated number, instead of storing them. Allouer and Liberer change the two together;
 * GetPosition and GetNumero convert by searching the list. Liberer never leaves a free number at
 * the top, so the list holds only numbers below dernierNumero_.
 */
#include "tables/noyau/gestionnaire_indices_externes.h"

#include "tables/noyau/type_db_noyau.h"

namespace tq {

TGestionnaireIndicesExternes::TGestionnaireIndicesExternes()
    : NumerosLibres(TCustomArray::CreerAvecTaille<TArrayOfInteger>(0, 100)) {
  NumerosLibres->SetDoublonsAutorises(false);
}

TGestionnaireIndicesExternes::~TGestionnaireIndicesExternes() { NumerosLibres->Liberer(); }

int32_t TGestionnaireIndicesExternes::Allouer() {
  if (NumerosLibres->GetNombreElements() > 0) {
    const int32_t n = NumerosLibres->GetElementSansControle(0);
    NumerosLibres->SupprimerElement(0);
    return n;
  }
  if (dernierNumero_ >= NumeroArticleNul - 1) return NumeroArticleNul;
  return ++dernierNumero_;
}

bool TGestionnaireIndicesExternes::Liberer(int32_t n) {
  if (n < 0 || n > dernierNumero_) return false;
  if (n == dernierNumero_) {
    --dernierNumero_;
    // Free numbers now at the top go too: with only 3 and 4 free, freeing 5 brings dernierNumero_
    // to 2 and empties the list.
    for (int32_t c = NumerosLibres->GetNombreElements();
         c > 0 && NumerosLibres->GetElementSansControle(c - 1) == dernierNumero_; --c) {
      NumerosLibres->SupprimerElement(c - 1);
      --dernierNumero_;
    }
    return true;
  }
  const int32_t avant = NumerosLibres->GetNombreElements();
  NumerosLibres->Ajouter(n);
  // The list takes no duplicates, so freeing a number twice leaves the count unchanged and gives
  // false.
  return NumerosLibres->GetNombreElements() > avant;
}

bool TGestionnaireIndicesExternes::GetPosition(int32_t n, int32_t& position) const {
  if (n < 0 || n > dernierNumero_) return false;
  int32_t d = 0;
  if (NumerosLibres->Chercher(n, d, 0, true)) return false;
  // d is where n would be inserted, hence the count of free numbers below it: with 1 and 3 free, n
  // = 4 gives 4 - 2 = 2.
  position = n - d;
  return true;
}

bool TGestionnaireIndicesExternes::GetNumero(int32_t position, int32_t& n) const {
  if (position < 0) return false;
  const int32_t nombreLibres = NumerosLibres->GetNombreElements();
  int32_t i = position;
  int32_t a = 0;
  // With 1 and 3 free, position 2 tries 2, then 3 (one free below), steps over 3 and stops at 4,
  // since 4 - 2 = 2.
  while (i <= dernierNumero_) {
    int32_t d = a;
    const bool libre = NumerosLibres->Chercher(i, d, a, true);
    if (libre) {
      while (d < nombreLibres && NumerosLibres->GetElementSansControle(d) == i) {
        ++d;
        ++i;
      }
    } else if (i - d == position) {
      n = i;
      return true;
    } else {
      i = position + d;
    }
    a = d;
  }
  return false;
}

void TGestionnaireIndicesExternes::Vider() {
  NumerosLibres->Vider();
  dernierNumero_ = -1;
}

void TGestionnaireIndicesExternes::Copier(const TGestionnaireIndicesExternes& autre) {
  if (&autre == this) return;
  dernierNumero_ = autre.dernierNumero_;
  NumerosLibres->Copier(*autre.NumerosLibres);
}

}  // namespace tq
