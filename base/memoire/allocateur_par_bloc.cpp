/*
 * Allouer serves returned cells first and otherwise carves the next one from the newest block,
 * which PreparerBloc replaces once it is used up. Rendre links a cell into the free list through
 * the cell's own first bytes. LibererTout resets the list and the carving position along with the
 * blocks, because both point into block memory.
 */
#include "base/memoire/allocateur_par_bloc.h"

#include <algorithm>
#include <cstdlib>

namespace tq {

namespace {
// Rounded up so that the first cell keeps malloc's alignment: 24 bytes of header become 32 when
// the maximum alignment is 16.
constexpr size_t kTailleEnteteBloc = (sizeof(void*) * 3 + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                alignof(std::max_align_t);
constexpr uint32_t CellulesMaximumParBloc = 1u << 24;
}  // namespace

TAllocateurParBloc::TAllocateurParBloc(uint32_t tailleCellule, uint32_t cellulesPremierBloc, size_t alignement) {
  size_t t = std::max<size_t>(tailleCellule, sizeof(void*));
  const size_t a = std::max<size_t>(alignement, alignof(void*));
  // Rounds up to a multiple of a, keeping consecutive cells aligned: 12 bytes with alignment 8
  // give 16.
  t = (t + a - 1) / a * a;
  tailleCellule_ = static_cast<uint32_t>(t);
  taillePremierBloc_ = std::clamp<uint32_t>(cellulesPremierBloc, 1, CellulesMaximumParBloc);
  tailleBlocSuivant_ = taillePremierBloc_;
}

void TAllocateurParBloc::PreparerBloc() {
  if (restantes_ > 0) return;
  const size_t octets = kTailleEnteteBloc + static_cast<size_t>(tailleBlocSuivant_) * tailleCellule_;
  void* p = std::malloc(octets);
  if (!p) throw std::bad_alloc();
  Bloc* b = static_cast<Bloc*>(p);
  b->PremiereCellule = static_cast<uint8_t*>(p) + kTailleEnteteBloc;
  b->NombreCellules = tailleBlocSuivant_;
  b->Suivant = blocs_;
  blocs_ = b;
  prochaine_ = b->PremiereCellule;
  restantes_ = b->NombreCellules;
  // From 10 cells the next blocks hold 16, then 25; the cap also keeps this sum within 32 bits.
  tailleBlocSuivant_ = std::min<uint32_t>(tailleBlocSuivant_ + tailleBlocSuivant_ / 2 + 1, CellulesMaximumParBloc);
}

void* TAllocateurParBloc::Allouer() {
  if (libres_) {
    void* c = libres_;
    std::memcpy(&libres_, c, sizeof(void*));
    return c;
  }
  PreparerBloc();
  void* c = prochaine_;
  prochaine_ += tailleCellule_;
  --restantes_;
  // Counts carved cells only: reusing or returning a cell leaves it unchanged.
  ++distribuees_;
  return c;
}

void TAllocateurParBloc::Rendre(void* cellule) {
  if (!cellule) return;
  std::memcpy(cellule, &libres_, sizeof(void*));
  libres_ = cellule;
}

void TAllocateurParBloc::LibererTout() {
  while (blocs_) {
    Bloc* suivant = blocs_->Suivant;
    std::free(blocs_);
    blocs_ = suivant;
  }
  tailleBlocSuivant_ = taillePremierBloc_;
  restantes_ = 0;
  prochaine_ = nullptr;
  libres_ = nullptr;
  distribuees_ = 0;
}

}  // namespace tq
