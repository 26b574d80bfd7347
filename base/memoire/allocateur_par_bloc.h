// Block allocators: many small fixed-size cells without one heap allocation
// each. Cells are carved out of blocks that grow by half plus one; a returned
// cell is the next one handed out; everything is released at once, block by
// block. Cells are at least pointer-sized (a returned cell holds the link of
// the free list) and aligned for pointers, or for the type of the instances.
// One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/core/objet.h"

namespace tq {

class TAllocateurParBloc : public TObject {
 public:
  TQ_CLASSE(TAllocateurParBloc, TObject)
  TAllocateurParBloc(uint32_t tailleCellule, uint32_t cellulesPremierBloc)
      : TAllocateurParBloc(tailleCellule, cellulesPremierBloc, alignof(void*)) {}
  ~TAllocateurParBloc() override { LibererTout(); }

  // A cell, not zero-filled.
  void* Allouer();
  // The cell goes on the free list (nullptr is ignored).
  void Rendre(void* cellule);
  // Frees every block; every cell becomes invalid; the next block again has
  // the size given at creation.
  void LibererTout();

  uint32_t TailleCellule() const { return tailleCellule_; }
  uint32_t CellulesDistribuees() const { return distribuees_; }
  uint32_t TailleBlocSuivant() const { return tailleBlocSuivant_; }

 protected:
  TAllocateurParBloc(uint32_t tailleCellule, uint32_t cellulesPremierBloc, size_t alignement);
  // Makes the next block now when the current one is used up.
  void PreparerBloc();

 private:
  struct Bloc {
    uint8_t* PremiereCellule;
    uint32_t NombreCellules;
    Bloc* Suivant;
  };

  Bloc* blocs_ = nullptr;  // newest first
  uint32_t distribuees_ = 0;
  uint32_t tailleCellule_;
  uint32_t tailleBlocSuivant_;
  uint32_t taillePremierBloc_;
  uint32_t restantes_ = 0;  // in the current block
  void* libres_ = nullptr;
  uint8_t* prochaine_ = nullptr;
};

// Bare instances of T: zero-filled, no constructor or destructor run, so T
// owns nothing.
template <class T>
class TAllocateurRawObjects : public TAllocateurParBloc {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "instances are made and dropped without constructor or destructor");
  static_assert(alignof(T) <= alignof(std::max_align_t));

 public:
  explicit TAllocateurRawObjects(uint32_t cellulesParBloc) : TAllocateurParBloc(sizeof(T), cellulesParBloc, alignof(T)) {}
  // With preallouer, the first block is made at once.
  TAllocateurRawObjects(bool preallouer, uint32_t cellulesParBloc) : TAllocateurRawObjects(cellulesParBloc) {
    if (preallouer) PreparerBloc();
  }

  virtual void Rendre(T* instance) { TAllocateurParBloc::Rendre(instance); }
  virtual T* Nouveau() {
    void* p = Allouer();
    std::memset(p, 0, sizeof(T));
    return ::new (p) T;
  }
  void Liberer() { LibererTout(); }
};

}  // namespace tq
