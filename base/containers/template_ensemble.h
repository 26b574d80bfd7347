// TEMPLATE_ENSEMBLE<T>: a sorted set record (ascending by the element type's
// own order, so cardinals unsigned and integers signed, without duplicates),
// shared between copies until one side writes, like TEMPLATE_LISTE.
//
// Indexes start at 0; a negative index counts from the end. A bad index
// raises ERangeError. One thread uses a set and its copies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/containers/template_liste.h"

namespace tq {

// The range error of AssignSorted for values out of order.
[[noreturn]] void ErreurEnsembleNonTrie();

template <class T>
using TIterateurEnsembleFwd = TIterateurFwd<T>;

template <class T>
class TEMPLATE_ENSEMBLE : public TStockageListe<T> {
  using Base = TStockageListe<T>;
  using Base::nombre_;
  using Base::tableau_;

 public:
  // Bisection from position de: true with the element's position, else false
  // with the position where it would be inserted.
  bool Chercher(const T& valeur, int32_t& position, int32_t de = 0) const {
    const T* d = tableau_.Donnees();
    int32_t bas = std::clamp(de, 0, nombre_);
    int32_t haut = nombre_ - 1;
    while (haut >= bas) {
      const int32_t milieu = bas + (haut - bas) / 2;
      if (d[milieu] < valeur) {
        bas = milieu + 1;
      } else if (valeur < d[milieu]) {
        haut = milieu - 1;
      } else {
        position = milieu;
        return true;
      }
    }
    position = bas;
    return false;
  }

  // Inserts the value at its place unless present; true when added.
  bool Ajouter(T valeur) {
    int32_t position;
    if (Chercher(valeur, position)) return false;
    T* d = Base::PreparerEcriture(1, Croissance);
    std::move_backward(d + position, d + nombre_, d + nombre_ + 1);
    d[position] = std::move(valeur);
    ++nombre_;
    return true;
  }
  void AjouterValeurs(std::span<const T> valeurs) {
    std::vector<T> triees(valeurs.begin(), valeurs.end());
    std::sort(triees.begin(), triees.end());
    triees.erase(std::unique(triees.begin(), triees.end()), triees.end());
    Fusionner(Base::Elements(), triees, *this);
  }
  void AjouterValeurs(std::initializer_list<T> valeurs) { AjouterValeurs(std::span<const T>(valeurs)); }
  void AffecterValeurs(std::span<const T> valeurs) {
    std::vector<T> copie(valeurs.begin(), valeurs.end());
    Base::Vider();
    AjouterValeurs(copie);
  }
  void AffecterValeurs(std::initializer_list<T> valeurs) { AffecterValeurs(std::span<const T>(valeurs)); }
  // Replaces the content by values given in ascending order (equal
  // neighbours count once); a value below its predecessor raises ERangeError
  // and leaves the set as it was.
  void AssignSorted(std::span<const T> valeurs) {
    for (size_t i = 1; i < valeurs.size(); ++i)
      if (valeurs[i] < valeurs[i - 1]) ErreurEnsembleNonTrie();
    TEMPLATE_ENSEMBLE resultat;
    T* d = resultat.Reserver(static_cast<int32_t>(valeurs.size()));
    resultat.nombre_ = static_cast<int32_t>(std::unique_copy(valeurs.begin(), valeurs.end(), d) - d);
    *this = std::move(resultat);
  }
  void AssignSorted(std::initializer_list<T> valeurs) { AssignSorted(std::span<const T>(valeurs)); }
  void Affecter(const TEMPLATE_ENSEMBLE& autre) { *this = autre; }

  // True when the value was present.
  bool Supprimer(const T& valeur) {
    int32_t position;
    if (!Chercher(valeur, position)) return false;
    Base::Extraire(position);
    return true;
  }
  bool Contient(const T& valeur) const {
    int32_t position;
    return Chercher(valeur, position);
  }
  // The element's index, else -(count + 1).
  int32_t IndexDe(const T& valeur) const {
    int32_t position;
    return Chercher(valeur, position) ? position : -(nombre_ + 1);
  }
  // Every element is in autre (an empty set is included in any set).
  bool EstInclusDans(const TEMPLATE_ENSEMBLE& autre) const {
    int32_t position = 0;
    for (const T& v : Base::Elements())
      if (!autre.Chercher(v, position, position)) return false;
    return true;
  }
  // Adds autre's elements; answers how many were added.
  int32_t Union(const TEMPLATE_ENSEMBLE& autre) {
    const int32_t avant = nombre_;
    if (autre.nombre_ > 0) UnionDans(*this, autre, *this);
    return nombre_ - avant;
  }
  // Keeps the elements also in autre.
  void Intersection(const TEMPLATE_ENSEMBLE& autre) { IntersectionDans(*this, autre, *this); }

  // resultat may be a or b.
  static void UnionDans(const TEMPLATE_ENSEMBLE& a, const TEMPLATE_ENSEMBLE& b, TEMPLATE_ENSEMBLE& resultat) {
    Fusionner(a.Elements(), b.Elements(), resultat);
  }
  static void IntersectionDans(const TEMPLATE_ENSEMBLE& a, const TEMPLATE_ENSEMBLE& b,
                               TEMPLATE_ENSEMBLE& resultat) {
    TEMPLATE_ENSEMBLE r;
    T* d = r.Reserver(std::max(a.nombre_, b.nombre_));
    if (d) {
      const auto ea = a.Elements(), eb = b.Elements();
      r.nombre_ = static_cast<int32_t>(std::set_intersection(ea.begin(), ea.end(), eb.begin(), eb.end(), d) - d);
    }
    resultat = std::move(r);
  }

 private:
  // Sets stay small, so they grow by 6 elements; a large one by half its size.
  static int64_t Croissance(int64_t longueur) { return longueur + std::max<int64_t>(6, longueur / 2); }

  // A new private storage of n elements, none in use.
  T* Reserver(int32_t n) {
    nombre_ = 0;
    tableau_.Redimensionner(n, 0);
    return tableau_.DonneesEcriture();
  }
  static void Fusionner(std::span<const T> a, std::span<const T> b, TEMPLATE_ENSEMBLE& resultat) {
    if (b.empty() && a.data() == resultat.Elements().data() && a.size() == resultat.Elements().size()) return;
    if (a.size() + b.size() > INT32_MAX) ErreurIndexListe();
    TEMPLATE_ENSEMBLE r;
    T* d = r.Reserver(static_cast<int32_t>(a.size() + b.size()));
    if (d) r.nombre_ = static_cast<int32_t>(std::set_union(a.begin(), a.end(), b.begin(), b.end(), d) - d);
    resultat = std::move(r);
  }
};

}  // namespace tq
