// TTableauPartage<T>: the storage of the value containers (lists, sets,
// mappings): a block of Longueur() elements shared between copies with a
// count, so that copying a container costs one increment. A writer makes the
// block its own first (RendreUnique, or Redimensionner, which always gives a
// private block); what another holder sees never changes under it.
//
// The count is not atomic: a block and its copies are used by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace tq {

template <class T>
class TTableauPartage {
 public:
  TTableauPartage() = default;
  TTableauPartage(const TTableauPartage& autre) noexcept : bloc_(autre.bloc_) {
    if (bloc_) ++bloc_->refs;
  }
  TTableauPartage(TTableauPartage&& autre) noexcept : bloc_(std::exchange(autre.bloc_, nullptr)) {}
  TTableauPartage& operator=(const TTableauPartage& autre) noexcept {
    if (autre.bloc_) ++autre.bloc_->refs;
    Relacher(std::exchange(bloc_, autre.bloc_));
    return *this;
  }
  TTableauPartage& operator=(TTableauPartage&& autre) noexcept {
    if (this != &autre) Relacher(std::exchange(bloc_, std::exchange(autre.bloc_, nullptr)));
    return *this;
  }
  ~TTableauPartage() { Relacher(bloc_); }

  int32_t Longueur() const { return bloc_ ? bloc_->longueur : 0; }
  bool Partage() const { return bloc_ && bloc_->refs > 1; }
  const T* Donnees() const { return bloc_ ? Elements(bloc_) : nullptr; }
  // Only on a private block (after RendreUnique or Redimensionner).
  T* DonneesEcriture() { return bloc_ ? Elements(bloc_) : nullptr; }

  // A shared block is replaced by a private one of the same length holding a
  // copy of its first utiles elements (the others value-initialised).
  void RendreUnique(int32_t utiles) {
    if (Partage()) Remplacer(bloc_->longueur, utiles);
  }
  // A private block of longueur elements whose first utiles come from the
  // current block (moved when it was private, copied when shared).
  void Redimensionner(int32_t longueur, int32_t utiles) { Remplacer(longueur, utiles); }
  void Liberer() { Relacher(std::exchange(bloc_, nullptr)); }

 private:
  struct Bloc {
    uint32_t refs;
    int32_t longueur;
  };
  static constexpr size_t kDecalage = (sizeof(Bloc) + alignof(T) - 1) / alignof(T) * alignof(T);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  static T* Elements(Bloc* b) { return reinterpret_cast<T*>(reinterpret_cast<char*>(b) + kDecalage); }

  static Bloc* Allouer(int32_t longueur) {
    void* p = ::operator new(kDecalage + sizeof(T) * static_cast<size_t>(longueur));
    return new (p) Bloc{1, longueur};
  }
  static void Detruire(Bloc* b) {
    std::destroy_n(Elements(b), b->longueur);
    ::operator delete(b);
  }
  static void Relacher(Bloc* b) {
    if (b && --b->refs == 0) Detruire(b);
  }

  void Remplacer(int32_t longueur, int32_t utiles) {
    if (longueur <= 0) return Liberer();
    if (utiles > longueur) utiles = longueur;
    if (!bloc_ || utiles < 0) utiles = 0;
    Bloc* nouveau = Allouer(longueur);
    T* dest = Elements(nouveau);
    int32_t faits = 0;
    try {
      if (utiles > 0) {
        if (bloc_->refs == 1) std::uninitialized_move_n(Elements(bloc_), utiles, dest);
        else std::uninitialized_copy_n(Elements(bloc_), utiles, dest);
      }
      faits = utiles;
      std::uninitialized_value_construct_n(dest + utiles, longueur - utiles);
    } catch (...) {
      std::destroy_n(dest, faits);
      ::operator delete(nouveau);
      throw;
    }
    Relacher(std::exchange(bloc_, nouveau));
  }

  Bloc* bloc_ = nullptr;
};

}  // namespace tq
