// TGestionnaireIndicesExternes: the stable external numbers of a table's rows
// and their positions in the columns. The allocated numbers are 0 to
// DernierNumero less the free ones; in ascending order they sit at positions
// 0, 1, 2... without gaps, so the position of n is n less the count of free
// numbers below it. Freed numbers are handed out again smallest first, so a
// new number's position is the number itself.
//
// Owned by its table; one thread at a time.
#pragma once

#include <cstdint>

#include "base/containers/arrays.h"

namespace tq {

class TGestionnaireIndicesExternes {
 public:
  TGestionnaireIndicesExternes();
  ~TGestionnaireIndicesExternes();
  TGestionnaireIndicesExternes(const TGestionnaireIndicesExternes&) = delete;
  TGestionnaireIndicesExternes& operator=(const TGestionnaireIndicesExternes&) = delete;

  // The smallest free number, else DernierNumero + 1; 2147483647 (and no
  // change) once 2147483646 is taken, since 2147483647 means no number.
  int32_t Allouer();
  // False when n was not allocated.
  bool Liberer(int32_t n);
  bool GetPosition(int32_t n, int32_t& position) const;
  bool GetNumero(int32_t position, int32_t& n) const;
  void Vider();
  void Copier(const TGestionnaireIndicesExternes& autre);
  void AjusterTaille() { NumerosLibres->AjusterTaille(); }

  int32_t DernierNumero() const { return dernierNumero_; }
  int32_t NombreAlloues() const { return dernierNumero_ + 1 - NumerosLibres->GetNombreElements(); }
  // Ascending, without duplicates, all below DernierNumero.
  TArrayOfInteger* const NumerosLibres;

 private:
  int32_t dernierNumero_ = -1;
};

}  // namespace tq
