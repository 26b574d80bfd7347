/*
 * Keeps 32-bit numbers in one malloc'd block, with a visible capacity that moves by kPas and a
 * larger hidden reserve beneath it. Each change of capacity goes through ReallouerCardinaux, which
 * alone allocates and frees the block. Searching, and with it Ajouter and Supprimer by value,
 * relies on ascending order, so after an unordered append Trier must run first.
 */
#include "base/containers/liste_numeros.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/containers/arrays.h"

namespace tq {

TypeListeNumeros::TypeListeNumeros(TypeListeNumeros&& autre) noexcept
    : capacite_(std::exchange(autre.capacite_, 0)),
      reserve_(std::exchange(autre.reserve_, 0)),
      nombre_(std::exchange(autre.nombre_, 0)),
      bloc_(std::exchange(autre.bloc_, nullptr)) {}

TypeListeNumeros& TypeListeNumeros::operator=(const TypeListeNumeros& autre) {
  if (this != &autre) Copier(autre, *this);
  return *this;
}

TypeListeNumeros& TypeListeNumeros::operator=(TypeListeNumeros&& autre) noexcept {
  if (this != &autre) {
    // The old block must go before bloc_ is overwritten, or nothing would point to it any more.
    Liberer();
    capacite_ = std::exchange(autre.capacite_, 0);
    reserve_ = std::exchange(autre.reserve_, 0);
    nombre_ = std::exchange(autre.nombre_, 0);
    bloc_ = std::exchange(autre.bloc_, nullptr);
  }
  return *this;
}

void ReallouerCardinaux(uint32_t*& bloc, int32_t& capacite, int32_t& reserve, int32_t nouvelle) {
  if (nouvelle <= 0) {
    std::free(bloc);
    bloc = nullptr;
    capacite = reserve = 0;
    return;
  }
  int64_t cible = reserve;
  // Growth at least doubles the storage: with a reserve of 10, asking for 15 gives 20. Shrinking
  // waits until less than a quarter is used and then leaves room to spare: a reserve of 80 stays
  // for 20, but 15 brings it down to 30.
  if (nouvelle > reserve)
    cible = std::min<int64_t>(std::max<int64_t>(nouvelle, int64_t(reserve) * 2), INT32_MAX);
  else if (int64_t(nouvelle) * 4 < reserve && reserve > 64)
    cible = int64_t(nouvelle) * 2;
  if (cible != reserve) {
    auto* p = static_cast<uint32_t*>(std::realloc(bloc, sizeof(uint32_t) * static_cast<size_t>(cible)));
    // The caller's block and counters are still untouched here, so a failed allocation leaves the
    // list as it was.
    if (!p) throw std::bad_alloc();
    if (cible > reserve) std::memset(p + reserve, 0, sizeof(uint32_t) * static_cast<size_t>(cible - reserve));
    bloc = p;
    reserve = static_cast<int32_t>(cible);
  }
  // Slots that were already in reserve may hold old contents, so those that become visible are
  // cleared too.
  if (nouvelle > capacite && capacite < reserve)
    std::memset(bloc + capacite, 0, sizeof(uint32_t) * static_cast<size_t>(std::min(nouvelle, reserve) - capacite));
  capacite = nouvelle;
}

// bas and haut stay just outside the range still searched, and an equal value sets both to milieu,
// which ends the loop. In 10 20 30, searching 20 stops at once with 2; searching 25 moves bas to
// 2, then haut to 3, and returns 3. An empty list returns 1 without reading valeurs.
int32_t ChercherPositionCardinal(const uint32_t* valeurs, int32_t nombre, uint32_t valeur) {
  int32_t bas = 0, haut = nombre + 1;
  while (bas + 1 < haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const uint32_t c = valeurs[milieu - 1];
    if (c >= valeur) haut = milieu;
    if (valeur >= c) bas = milieu;
  }
  return haut;
}

void TypeListeNumeros::Initialiser() {
  Liberer();
  Reallouer(kPas);
}

void TypeListeNumeros::Liberer() {
  nombre_ = 0;
  Reallouer(0);
}

bool TypeListeNumeros::Ajouter(uint32_t valeur) {
  int32_t position;
  if (Chercher(valeur, position)) return false;
  if (nombre_ == capacite_) Reallouer(capacite_ + kPas);
  // Position counts from 1, so the values from index position - 1 on move up one slot. Adding 25
  // to 10 20 30 gives position 3, and only 30 moves.
  std::memmove(bloc_ + position, bloc_ + position - 1, sizeof(uint32_t) * static_cast<size_t>(nombre_ - position + 1));
  bloc_[position - 1] = valeur;
  ++nombre_;
  return true;
}

void TypeListeNumeros::AjouterALaFin(uint32_t valeur) {
  if (nombre_ == capacite_) Reallouer(capacite_ + kPas);
  bloc_[nombre_++] = valeur;
}

void TypeListeNumeros::SupprimerALaPosition(int32_t position) {
  if (position < 1 || position > nombre_) return;
  std::memmove(bloc_ + position - 1, bloc_ + position, sizeof(uint32_t) * static_cast<size_t>(nombre_ - position));
  bloc_[--nombre_] = 0;
  // One step is given back once five slots are free: at capacity 10, going from 6 values to 5
  // leaves capacity 5. Removing the last value at capacity 5 brings it to 0 and frees the block.
  if (capacite_ - nombre_ >= kPas) Reallouer(capacite_ - kPas);
}

bool TypeListeNumeros::Supprimer(uint32_t valeur) {
  int32_t position;
  if (!Chercher(valeur, position)) return false;
  SupprimerALaPosition(position);
  return true;
}

void TypeListeNumeros::Copier(const TypeListeNumeros& source, TypeListeNumeros& destination) {
  if (&source == &destination) return;
  destination.Liberer();
  // Only the visible capacity is taken over; the destination builds its own reserve from it.
  destination.Reallouer(source.capacite_);
  if (source.nombre_ > 0)
    std::memcpy(destination.bloc_, source.bloc_, sizeof(uint32_t) * static_cast<size_t>(source.nombre_));
  destination.nombre_ = source.nombre_;
}

int TypeListeNumeros::Comparer(const TypeListeNumeros& a, const TypeListeNumeros& b) {
  if (a.nombre_ != b.nombre_) return a.nombre_ < b.nombre_ ? -1 : 1;
  for (int32_t i = 0; i < a.nombre_; ++i)
    if (a.bloc_[i] != b.bloc_[i]) return a.bloc_[i] < b.bloc_[i] ? -1 : 1;
  return 0;
}

void TypeListeNumeros::Trier() { std::sort(bloc_, bloc_ + nombre_); }

bool TypeListeNumeros::Intersection(const TypeListeNumeros& autre) {
  // One pass over both lists; the block then ends as after removing the
  // values one by one.
  int32_t garde = 0;
  int32_t j = 0;
  for (int32_t i = 0; i < nombre_; ++i) {
    const uint32_t v = bloc_[i];
    while (j < autre.nombre_ && autre.bloc_[j] < v) ++j;
    // j stays put on a match, so repeated values in this list are all kept. Both lists must be
    // ascending, because j never goes back. Writing at garde is harmless to the scan, as garde
    // never passes i.
    if (j < autre.nombre_ && autre.bloc_[j] == v) bloc_[garde++] = v;
  }
  int32_t capacite = capacite_;
  // Replays the capacity steps without moving data: from 7 values at capacity 10 down to 1, the
  // capacity drops to 5 when n reaches 5 and stays there.
  for (int32_t n = nombre_; n > garde;) {
    --n;
    if (capacite - n >= kPas) capacite -= kPas;
  }
  std::fill(bloc_ + garde, bloc_ + nombre_, 0u);
  nombre_ = garde;
  if (capacite != capacite_) Reallouer(capacite);
  return nombre_ > 0;
}

void TypeListeNumeros::InitialiserAvecValeurs(std::span<const uint32_t> valeurs) {
  const int32_t n = static_cast<int32_t>(valeurs.size());
  TypeListeNumeros nouvelle;  // valeurs may lie in this list's block
  // An exact multiple of five still gets a spare step: 4 values give capacity 5, and 5 values give
  // 10.
  nouvelle.Reallouer((n / kPas + 1) * kPas);
  if (n > 0) std::memcpy(nouvelle.bloc_, valeurs.data(), sizeof(uint32_t) * valeurs.size());
  nouvelle.nombre_ = n;
  *this = std::move(nouvelle);
}

void TypeListeNumeros::VersArrayOfNumero(TArrayOfNumero& tableau) const {
  tableau.Vider();
  for (uint32_t v : Valeurs()) tableau.Ajouter(v);
}

void TypeListeNumeros::DepuisArrayOfNumero(const TArrayOfNumero& tableau) {
  Reinitialiser();
  const int32_t n = tableau.GetNombreElements();
  // The capacity that appending one value at a time would reach.
  if (n > kPas) Reallouer((n + kPas - 1) / kPas * kPas);
  for (int32_t i = 0; i < n; ++i) bloc_[i] = tableau.GetElementSansControle(i);
  nombre_ = std::max(n, 0);
}

}  // namespace tq
