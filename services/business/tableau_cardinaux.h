// A growable list of 32-bit values indexed from 1: the candidate rooms of
// the generation of a room group's rooms. A position outside the count, a
// capacity below the count or a count or capacity above 0x7FFFFFF raise
// ETableauCardinauxError with the list messages.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(RTLConsts, SListIndexError, "Indice de liste hors limites (%d)");
TQ_RESSOURCE(RTLConsts, SListCapacityError, "Capacité de liste hors limites (%d)");
TQ_RESSOURCE(RTLConsts, SListCountError, "Compte de liste hors limites (%d)");

class ETableauCardinauxError : public Exception {
 public:
  using Exception::Exception;
};

class TTableauCardinaux {
 public:
  static constexpr int32_t kCapaciteMaximale = 0x7FFFFFF;

  TTableauCardinaux() = default;
  virtual ~TTableauCardinaux() { Vider(); }
  TTableauCardinaux(const TTableauCardinaux&) = delete;
  TTableauCardinaux& operator=(const TTableauCardinaux&) = delete;

  uint32_t Get(int32_t position) const;
  void Put(int32_t position, uint32_t valeur);
  int32_t Nombre() const { return nombre_; }
  int32_t Capacite() const { return static_cast<int32_t>(liste_.size()); }
  void SetCapacite(int32_t n);
  // The new positions hold 0.
  void SetNombre(int32_t n);
  void Vider();
  uint32_t* GetListe() { return liste_.data(); }

 protected:
  // By a quarter above 64, by 16 above 8, else by 4.
  virtual void Agrandir();
  [[noreturn]] virtual void Erreur(const TChaineRessource& message, int32_t valeur) const;

 private:
  std::vector<uint32_t> liste_;
  int32_t nombre_ = 0;
};

}  // namespace tq
