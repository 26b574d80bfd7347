// TEMPLATE_LISTE<T>: the growable list record that records and objects embed
// (index entries, article lists, lists of objects, integers or texts). It is
// a value: a copy shares the storage until one side writes, and then behaves
// as an independent list; an iterator sees the list as it was when created.
//
// Indexes start at 0; a negative index counts from the end (-1 the last).
// A bad index raises ERangeError. Elements are compared with ==; object
// references are not owned. One thread uses a list and its copies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "base/containers/tableau_partage.h"
#include "base/core/exception.h"

namespace tq {

// The class library's range error, as the list and set records raise it.
[[noreturn]] void ErreurIndexListe();

template <class T>
class TIterateurFwd;

// What lists and sets share: a shared storage and the count of elements in
// use (the storage's length is the capacity).
template <class T>
class TStockageListe {
 public:
  using TypeElement = T;

  int32_t Nombre() const { return nombre_; }
  int32_t Capacite() const { return tableau_.Longueur(); }
  // The elements in use; valid until the next write.
  std::span<const T> Elements() const { return {tableau_.Donnees(), static_cast<size_t>(nombre_)}; }

  // Valid until the next write.
  const T& GetElement(int32_t index) const { return tableau_.Donnees()[Verifier(index)]; }
  // Removes and returns the element at index.
  T Extraire(int32_t index) {
    const int32_t i = Verifier(index);
    tableau_.RendreUnique(nombre_);
    T* d = tableau_.DonneesEcriture();
    T valeur = std::move(d[i]);
    std::move(d + i + 1, d + nombre_, d + i);
    d[--nombre_] = T{};
    return valeur;
  }
  // Exactly the elements in use.
  void GetTableau(std::vector<T>& tableau) const { tableau.assign(Elements().begin(), Elements().end()); }
  // Count 0; the storage is kept.
  void Vider() { nombre_ = 0; }
  // Count 0; the storage is released.
  void Liberer() {
    nombre_ = 0;
    tableau_.Liberer();
  }
  // A new iterator over the present content; the caller owns it.
  std::unique_ptr<TIterateurFwd<T>> Iterateur() const { return std::make_unique<TIterateurFwd<T>>(*this); }
  void RendreUnique() { tableau_.RendreUnique(nombre_); }

 protected:
  int32_t Normaliser(int32_t index) const { return index < 0 ? index + nombre_ : index; }
  int32_t Verifier(int32_t index) const {
    const int32_t i = Normaliser(index);
    if (i < 0 || i >= nombre_) ErreurIndexListe();
    return i;
  }
  // Room for one more element in a private storage; nouvelle(count) is the
  // length to grow to when full.
  template <class Croissance>
  T* PreparerEcriture(int32_t ajoutes, Croissance nouvelle) {
    if (nombre_ > INT32_MAX - ajoutes) ErreurIndexListe();
    const int32_t voulu = nombre_ + ajoutes;
    if (voulu > tableau_.Longueur()) {
      int64_t longueur = tableau_.Longueur();
      while (longueur < voulu) longueur = nouvelle(longueur);
      tableau_.Redimensionner(static_cast<int32_t>(std::min<int64_t>(longueur, INT32_MAX)), nombre_);
    } else {
      tableau_.RendreUnique(nombre_);
    }
    return tableau_.DonneesEcriture();
  }
  // True when p points into this storage (a source that a write may move).
  bool DansStockage(const T* p) const {
    const T* d = tableau_.Donnees();
    return d && !std::less<const T*>()(p, d) && std::less<const T*>()(p, d + tableau_.Longueur());
  }

  TTableauPartage<T> tableau_;
  int32_t nombre_ = 0;

  friend class TIterateurFwd<T>;
};

// A forward iterator over a list or a set as it was when created.
template <class T>
class TIterateurFwd {
 public:
  explicit TIterateurFwd(const TStockageListe<T>& liste) : tableau_(liste.tableau_), nombre_(liste.nombre_) {}

  bool EncoreDesElements() const { return position_ < nombre_; }
  // The next element; ERangeError when none remains.
  T ElementSuivant() {
    if (position_ >= nombre_) ErreurIndexListe();
    return tableau_.Donnees()[position_++];
  }
  // Ends the walk early; nothing to release.
  void Terminer() {}

 private:
  TTableauPartage<T> tableau_;
  int32_t nombre_;
  int32_t position_ = 0;
};

template <class T>
using TIterateurListeFwd = TIterateurFwd<T>;

template <class T>
class TEMPLATE_LISTE : public TStockageListe<T> {
  using Base = TStockageListe<T>;
  using Base::nombre_;
  using Base::tableau_;

 public:
  void Ajouter(T valeur) {
    T* d = Base::PreparerEcriture(1, Croissance);
    d[nombre_++] = std::move(valeur);
  }
  void AjouterValeurs(std::span<const T> valeurs) {
    if (valeurs.empty()) return;
    if (Base::DansStockage(valeurs.data())) {
      const std::vector<T> copie(valeurs.begin(), valeurs.end());
      return AjouterValeurs(std::span<const T>(copie));
    }
    T* d = Base::PreparerEcriture(static_cast<int32_t>(std::min<size_t>(valeurs.size(), INT32_MAX)), Croissance);
    std::copy(valeurs.begin(), valeurs.end(), d + nombre_);
    nombre_ += static_cast<int32_t>(valeurs.size());
  }
  void AjouterValeurs(std::initializer_list<T> valeurs) { AjouterValeurs(std::span<const T>(valeurs)); }
  void AjouterListe(const TEMPLATE_LISTE& autre) {
    const TEMPLATE_LISTE source = autre;  // holds the storage when autre is this list
    AjouterValeurs(source.Elements());
  }
  void AffecterValeurs(std::span<const T> valeurs) {
    Base::Vider();
    AjouterValeurs(valeurs);
  }
  void AffecterValeurs(std::initializer_list<T> valeurs) { AffecterValeurs(std::span<const T>(valeurs)); }

  // Inserts before the element at index; 0 <= index <= count after normalisation.
  void Inserer(int32_t index, T valeur) {
    const int32_t i = Base::Normaliser(index);
    if (i < 0 || i > nombre_) ErreurIndexListe();
    T* d = Base::PreparerEcriture(1, Croissance);
    std::move_backward(d + i, d + nombre_, d + nombre_ + 1);
    d[i] = std::move(valeur);
    ++nombre_;
  }
  // Moves the element at de to a, shifting those between; both within 0..count-1.
  void Deplacer(int32_t de, int32_t a) {
    if (de < 0 || de >= nombre_ || a < 0 || a >= nombre_) ErreurIndexListe();
    if (de == a) return;
    tableau_.RendreUnique(nombre_);
    T* d = tableau_.DonneesEcriture();
    if (de < a) std::rotate(d + de, d + de + 1, d + a + 1);
    else std::rotate(d + a, d + de, d + de + 1);
  }
  // Removes the first equal element: its index, or a negative value when absent.
  int32_t Supprimer(const T& valeur) {
    const int32_t i = IndexDe(valeur);
    if (i >= 0) Base::Extraire(i);
    return i;
  }
  // The first equal element at or after de, else -(count + 1).
  int32_t IndexDe(const T& valeur, int32_t de = 0) const {
    const T* d = tableau_.Donnees();
    for (int32_t i = std::max(de, 0); i < nombre_; ++i)
      if (d[i] == valeur) return i;
    return -(nombre_ + 1);
  }
  bool Contient(const T& valeur) const { return IndexDe(valeur) >= 0; }

 private:
  // The first storage holds 20 elements; a full one grows by half plus one.
  static int64_t Croissance(int64_t longueur) { return longueur == 0 ? 20 : longueur + longueur / 2 + 1; }
};

}  // namespace tq
