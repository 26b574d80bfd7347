// TEMPLATE_ARRAY<M, P>: the one template behind every typed array (the
// system's "_ARRAY_Classe"; a leading underscore and capital is reserved in
// C++). M is the element type's value methods (base/valeurs/methodes.h), P its
// parameter class (base/valeurs/parametres.h). Each array class is one
// named instance (arrays.h):
//
//   class TArrayOfFoo : public TEMPLATE_ARRAY<TMethodesFoo, TParametreFoo> {
//    public:
//     TQ_CLASSE_ARRAY(TArrayOfFoo, TCustomArray)
//     using TEMPLATE_ARRAY::TEMPLATE_ARRAY;
//     static TArrayOfFoo* CreateAvecTaille(int32_t t, int32_t i) { return CreerAvecTaille<TArrayOfFoo>(t, i); }
//   };
//
// Elements are stored unboxed and contiguous. The memory grows geometrically;
// the visible capacity (Taille, which is serialised) follows the growth step.
// Values are taken by value, so an element of the array itself may be passed.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/containers/custom_array.h"
#include "base/valeurs/parametres.h"

namespace tq {

// A position over an array, -1 before the first Suivant. The array must
// outlive it.
template <class A>
class TEMPLATE_ARRAY_ITERATEUR {
 public:
  explicit TEMPLATE_ARRAY_ITERATEUR(const A& tableau) : tableau_(tableau) {}
  // Moves to the next element; false past the last one.
  bool Suivant() {
    if (position_ < tableau_.GetNombreElements()) ++position_;
    return position_ < tableau_.GetNombreElements();
  }
  typename A::TypeValeur Courant() const { return tableau_.GetElements(position_); }
  int32_t Position() const { return position_; }

 private:
  const A& tableau_;
  int32_t position_ = -1;
};

template <class M, class P>
class TEMPLATE_ARRAY : public TCustomArray {
 public:
  using Methodes = M;
  using Parametre = P;
  using TypeValeur = typename M::TypeValeur;
  using Iterateur = TEMPLATE_ARRAY_ITERATEUR<TEMPLATE_ARRAY>;
  using TCustomArray::TCustomArray;
  ~TEMPLATE_ARRAY() override { Vider(); }

  // ---- unchecked primitives (no range test, no sort bookkeeping)
  void InsererSansControle(TypeValeur valeur, int32_t i) {
    if (Nombre() >= taille_) taille_ = Nombre() + Pas();
    valeurs_.insert(valeurs_.begin() + i, std::move(valeur));
  }
  const TypeValeur& GetElementSansControle(int32_t i) const { return valeurs_[i]; }
  void SetElementSansControle(TypeValeur valeur, int32_t i) { valeurs_[i] = std::move(valeur); }
  void SupprimerSansControle(int32_t i) {
    LibererElement(i);
    valeurs_.erase(valeurs_.begin() + i);
  }

  // ---- element access
  // The empty value when i is out of range.
  TypeValeur GetElements(int32_t i) const { return Dans(i) ? valeurs_[i] : TypeValeur{}; }
  // Releases the replaced element when owned (not when it is the value stored).
  void SetElements(int32_t i, TypeValeur valeur) {
    if (ToujoursTrie() || !Dans(i)) return;
    if constexpr (std::is_pointer_v<TypeValeur>) {
      if (valeurs_[i] != valeur) M::Liberer(valeurs_[i], LibererElements());
    } else {
      M::Liberer(valeurs_[i], LibererElements());
    }
    valeurs_[i] = std::move(valeur);
    SetTrie(false);
  }
  void Inserer(TypeValeur valeur, int32_t i) {
    if (ToujoursTrie() || i < 0 || i > Nombre()) return;
    InsererSansControle(std::move(valeur), i);
    SetTrie(false);
  }
  // The position of the value; kept sorted, a refused duplicate answers the
  // position of the element already there (the count tells it was refused).
  int32_t Ajouter(TypeValeur valeur) {
    if (!ToujoursTrie()) {
      const int32_t position = Nombre();
      InsererSansControle(std::move(valeur), position);
      SetTrie(false);
      return position;
    }
    int32_t position = 0;
    const bool trouve = Chercher(valeur, position, 0, true);
    if (!trouve || DoublonsAutorises()) InsererSansControle(std::move(valeur), position);
    return position;
  }
  // Removes up to nombre equal elements (all when nombre < 0); the number removed.
  int32_t SupprimerOccurrences(TypeValeur valeur, int32_t nombre) {
    std::vector<TypeValeur> retires;
    const int32_t n = Retirer(valeur, nombre, retires);
    Relacher(retires);
    return n;
  }
  bool SupprimerValeur(TypeValeur valeur) { return SupprimerOccurrences(std::move(valeur), -1) > 0; }

  // ---- search
  // Forwards: the first element not below the value in [debut, count)
  // (count when none); backwards: the last one not above it in [0, debut]
  // (-1 when none); true when an equal element was met. By bisection when the
  // array is sorted with this mode and parameter, else linear. A debut out of
  // range answers false with position = debut.
  bool ChercherSelon(const TypeValeur& valeur, int32_t mode, TObject* param, int32_t debut, int32_t& position,
                     bool versLaFin) const {
    const int32_t n = Nombre();
    position = debut;
    if (debut < 0 || debut >= n) return false;
    const auto m = static_cast<TypeModeComparaison>(mode);
    bool trouve = false;
    if (Trie() && mode == ModeComparaison() && param == ParamComparaison()) {
      int64_t lo = versLaFin ? int64_t(debut) - 1 : -1;
      int64_t hi = versLaFin ? int64_t(n) : int64_t(debut) + 1;
      while (hi > lo + 1) {
        const int64_t milieu = (lo + hi) / 2;
        const int c = M::Comparer(valeur, valeurs_[milieu], m, param);
        if (c == 0) trouve = true;
        if (c == -1 || (c == 0 && versLaFin)) hi = milieu;
        else if (c == 1 || c == 0) lo = milieu;
        else break;
      }
      position = static_cast<int32_t>(versLaFin ? hi : lo);
      return trouve;
    }
    const int32_t pas = versLaFin ? 1 : -1;
    for (int32_t i = debut; i >= 0 && i < n; i += pas) {
      const int c = M::Comparer(valeur, valeurs_[i], m, param);
      if (c == 0 || (c != -1 && c != 1)) {
        position = i;
        return c == 0;
      }
    }
    position = versLaFin ? n : -1;
    return false;
  }
  bool Chercher(const TypeValeur& valeur, int32_t& position, int32_t debut = 0, bool versLaFin = true) const {
    return ChercherSelon(valeur, ModeComparaison(), ParamComparaison(), debut, position, versLaFin);
  }
  bool Contient(const TypeValeur& valeur) const {
    int32_t position = 0;
    return Chercher(valeur, position, 0, true);
  }
  // False for an empty array.
  bool EstInclusDans(const TEMPLATE_ARRAY& autre) const {
    if (valeurs_.empty()) return false;
    for (const TypeValeur& v : valeurs_)
      if (!autre.Contient(v)) return false;
    return true;
  }

  // ---- plain dynamic arrays (value types only: objects keep one owner)
  void GetTableau(std::vector<TypeValeur>& tableau) const
    requires(!std::is_pointer_v<TypeValeur>)
  {
    tableau = valeurs_;
  }
  // Replaces the content; capacity = its length. A kept-sorted array is
  // sorted again.
  void SetTableau(const std::vector<TypeValeur>& tableau)
    requires(!std::is_pointer_v<TypeValeur>)
  {
    Vider();
    valeurs_ = tableau;
    taille_ = Nombre();
    SetTrie(false);
    if (ToujoursTrie()) Trier();
  }

  std::unique_ptr<Iterateur> CreerIterateur() const { return std::make_unique<Iterateur>(*this); }

  // ---- the operations of TCustomArray
  int32_t GetNombreElements() const override { return Nombre(); }
  void SetNombreElements(int32_t n) override {
    if (n < 0) n = 0;
    valeurs_.resize(static_cast<size_t>(n));
    if (n > taille_) taille_ = n;
  }
  int32_t GetTaille() const override { return taille_; }
  void SetTaille(int32_t n) override {
    if (n < Nombre()) return;
    taille_ = n;
    if (static_cast<size_t>(n) < valeurs_.capacity()) valeurs_.shrink_to_fit();
  }
  void LibererElement(int32_t i) override {
    if (Dans(i)) M::Liberer(valeurs_[i], LibererElements());
  }
  int ComparerElements(int32_t i, int32_t j, int32_t mode, TObject* param) const override {
    return M::Comparer(GetElements(i), GetElements(j), static_cast<TypeModeComparaison>(mode), param);
  }
  std::string TracerElement(int32_t i, uint8_t, TCustomTraceur* traceur) override {
    return M::Tracer(GetElements(i), traceur);
  }
  void EcrireElement(int32_t i, IFormatter* formatter, TClasseFormat format) override {
    M::Ecrire(GetElements(i), formatter, format);
  }
  void LireElement(int32_t i, IFormatter* formatter, TClasseFormat format) override {
    TypeValeur v = M::Lire(formatter, format);
    if (!Dans(i)) {
      M::Liberer(v, true);
      return;
    }
    M::Liberer(valeurs_[i], LibererElements());
    valeurs_[i] = std::move(v);
  }
  void SupprimerElement(int32_t i) override {
    if (Dans(i)) SupprimerSansControle(i);
  }
  bool EstElementVide(int32_t i) const override { return !Dans(i) || M::EstVide(valeurs_[i]); }
  bool ElementsLusSansProprietaire() const override { return std::is_same_v<TypeValeur, TObject*>; }
  void Copier(const TCustomArray& source) override {
    const TEMPLATE_ARRAY& s = Meme(source);
    if (&s == this) return;
    TCustomArray::Copier(source);
    valeurs_ = s.valeurs_;
    taille_ = Nombre();
  }
  void AjouterTableau(TCustomArray& autre) override {
    TEMPLATE_ARRAY& a = Meme(autre);
    if constexpr (std::is_pointer_v<TypeValeur>) {
      if (LibererElements() && a.LibererElements()) {
        if (&a == this) return;
        std::vector<TypeValeur> pris;
        pris.swap(a.valeurs_);
        AjouterLot(std::move(pris), true);
        return;
      }
    }
    AjouterLot(std::vector<TypeValeur>(a.valeurs_), false);
  }
  void SupprimerTableau(const TCustomArray& autre) override {
    // Every element equal to one of autre's goes, in one pass: autre's values
    // are sorted once and looked up by bisection. Released after the last
    // comparison: autre may be this very array.
    std::vector<TypeValeur> cherches = Meme(autre).valeurs_;
    if (cherches.empty() || valeurs_.empty()) return;
    const auto m = static_cast<TypeModeComparaison>(ModeComparaison());
    TObject* param = ParamComparaison();
    const auto avant = [&](const TypeValeur& x, const TypeValeur& y) { return M::Comparer(x, y, m, param) < 0; };
    std::sort(cherches.begin(), cherches.end(), avant);
    std::vector<TypeValeur> retires;
    size_t garde = 0;
    for (size_t i = 0; i < valeurs_.size(); ++i) {
      auto it = std::lower_bound(cherches.begin(), cherches.end(), valeurs_[i], avant);
      if (it != cherches.end() && M::Comparer(valeurs_[i], *it, m, param) == 0) {
        retires.push_back(std::move(valeurs_[i]));
        continue;
      }
      if (garde != i) valeurs_[garde] = std::move(valeurs_[i]);
      ++garde;
    }
    valeurs_.erase(valeurs_.begin() + static_cast<std::ptrdiff_t>(garde), valeurs_.end());
    Relacher(retires);
  }
  void Echanger(int32_t i, int32_t j) override {
    if (i != j && Dans(i) && Dans(j)) std::swap(valeurs_[i], valeurs_[j]);
  }
  void Deplacer(int32_t de, int32_t vers) override {
    // A target outside the shortened array would lose the element.
    if (ToujoursTrie() || de == vers || !Dans(de) || vers < 0 || vers >= Nombre()) return;
    TypeValeur v = std::move(valeurs_[de]);
    valeurs_.erase(valeurs_.begin() + de);
    valeurs_.insert(valeurs_.begin() + vers, std::move(v));
    SetTrie(false);
  }
  void GetParametre(int32_t i, TCustomParametre* parametre) const override {
    Typer(parametre)->SetValeur(GetElements(i));
  }
  void SetParametre(int32_t i, const TCustomParametre* parametre) override {
    SetElements(i, Typer(parametre)->GetValeur());
  }
  void InsererParametre(const TCustomParametre* parametre, int32_t i) override {
    Inserer(Typer(parametre)->GetValeur(), i);
  }
  int32_t AjouterParametre(const TCustomParametre* parametre) override {
    return Ajouter(Typer(parametre)->GetValeur());
  }
  int32_t SupprimerParametre(const TCustomParametre* parametre, int32_t nombre) override {
    return SupprimerOccurrences(Typer(parametre)->GetValeur(), nombre);
  }
  bool ChercherParametre(const TCustomParametre* parametre, int32_t mode, TObject* param, int32_t debut,
                         int32_t& position, bool versLaFin) const override {
    return ChercherSelon(Typer(parametre)->GetValeur(), mode, param, debut, position, versLaFin);
  }
  Ref<IMetaInfo> MetaInfoTypeElements() const override { return M::MetaInfo(); }

 private:
  int32_t Nombre() const { return static_cast<int32_t>(valeurs_.size()); }
  bool Dans(int32_t i) const { return i >= 0 && i < Nombre(); }

  static const TEMPLATE_ARRAY& Meme(const TCustomArray& a) {
    const auto* t = dynamic_cast<const TEMPLATE_ARRAY*>(&a);
    if (!t) ErreurTranstypage();
    return *t;
  }
  static TEMPLATE_ARRAY& Meme(TCustomArray& a) { return const_cast<TEMPLATE_ARRAY&>(Meme(std::as_const(a))); }
  template <class Q>
  static auto* Typer(Q* parametre) {
    using Cible = std::conditional_t<std::is_const_v<Q>, const P, P>;
    auto* p = dynamic_cast<Cible*>(parametre);
    if (!p) ErreurTranstypage();
    return p;
  }

  // Takes out up to nombre elements equal to valeur (all when nombre < 0)
  // without releasing them; the number taken. The first equal elements go,
  // as a search from the start repeated after each removal would find them,
  // in one pass.
  int32_t Retirer(const TypeValeur& valeur, int32_t nombre, std::vector<TypeValeur>& retires) {
    if (nombre == 0 || valeurs_.empty()) return 0;
    const auto m = static_cast<TypeModeComparaison>(ModeComparaison());
    TObject* param = ParamComparaison();
    const auto reste = [&](int32_t n) { return nombre < 0 || n < nombre; };
    int32_t n = 0;
    if (Trie()) {
      // Equal elements form one run, from the first not below the value.
      int32_t debut = 0;
      if (!Chercher(valeur, debut, 0, true)) return 0;
      int32_t fin = debut;
      while (fin < Nombre() && reste(fin - debut) && M::Comparer(valeur, valeurs_[fin], m, param) == 0) ++fin;
      for (int32_t i = debut; i < fin; ++i) retires.push_back(std::move(valeurs_[i]));
      valeurs_.erase(valeurs_.begin() + debut, valeurs_.begin() + fin);
      return fin - debut;
    }
    // A linear search stops at an element that cannot be compared.
    bool arret = false;
    size_t garde = 0;
    for (size_t i = 0; i < valeurs_.size(); ++i) {
      if (!arret && reste(n)) {
        const int c = M::Comparer(valeur, valeurs_[i], m, param);
        if (c == 0) {
          retires.push_back(std::move(valeurs_[i]));
          ++n;
          continue;
        }
        if (c != -1 && c != 1) arret = true;
      }
      if (garde != i) valeurs_[garde] = std::move(valeurs_[i]);
      ++garde;
    }
    valeurs_.erase(valeurs_.begin() + static_cast<std::ptrdiff_t>(garde), valeurs_.end());
    return n;
  }
  // Adds a batch as Ajouter would add each value in turn, with one sort and
  // one merge instead of a shift per value. With possede, a value refused for
  // an equal one belongs to nobody and is released.
  void AjouterLot(std::vector<TypeValeur>&& lot, bool possede) {
    if (lot.empty()) return;
    if (ToujoursTrie() && !Trie()) {
      // Not in order yet: each value goes where Ajouter's linear search puts it.
      for (TypeValeur& v : lot) {
        const int32_t avant = Nombre();
        const int32_t position = Ajouter(v);
        if constexpr (std::is_pointer_v<TypeValeur>) {
          if (possede && Nombre() == avant && valeurs_[position] != v) M::Liberer(v, true);
        }
      }
      return;
    }
    if (!ToujoursTrie()) {
      Grandir(lot.size());
      valeurs_.reserve(valeurs_.size() + lot.size());
      for (TypeValeur& v : lot) valeurs_.push_back(std::move(v));
      SetTrie(false);
      return;
    }
    const auto m = static_cast<TypeModeComparaison>(ModeComparaison());
    TObject* param = ParamComparaison();
    const auto avant = [&](const TypeValeur& x, const TypeValeur& y) { return M::Comparer(x, y, m, param) < 0; };
    const auto egal = [&](const TypeValeur& x, const TypeValeur& y) { return M::Comparer(x, y, m, param) == 0; };
    std::vector<TypeValeur> refuses;
    if (DoublonsAutorises()) {
      // Each value goes before the equal ones already there: among equals the
      // latest comes first.
      std::reverse(lot.begin(), lot.end());
      std::stable_sort(lot.begin(), lot.end(), avant);
    } else {
      // The first of equal values is kept, unless the array holds one already.
      std::stable_sort(lot.begin(), lot.end(), avant);
      size_t garde = 0;
      for (size_t i = 0; i < lot.size(); ++i) {
        const TypeValeur* gardien = garde > 0 && egal(lot[garde - 1], lot[i]) ? &lot[garde - 1] : nullptr;
        int32_t position = 0;
        if (!gardien && Chercher(lot[i], position, 0, true)) gardien = &valeurs_[position];
        if (gardien) {
          if constexpr (std::is_pointer_v<TypeValeur>) {
            if (possede && *gardien != lot[i]) refuses.push_back(lot[i]);
          }
          continue;
        }
        if (garde != i) lot[garde] = std::move(lot[i]);
        ++garde;
      }
      lot.erase(lot.begin() + static_cast<std::ptrdiff_t>(garde), lot.end());
    }
    Grandir(lot.size());
    std::vector<TypeValeur> fusion;
    fusion.reserve(valeurs_.size() + lot.size());
    std::merge(std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()),
               std::make_move_iterator(valeurs_.begin()), std::make_move_iterator(valeurs_.end()),
               std::back_inserter(fusion), avant);
    valeurs_.swap(fusion);
    for (TypeValeur v : refuses) M::Liberer(v, true);
  }
  // The visible capacity after n more elements, stepping as InsererSansControle does.
  void Grandir(size_t n) {
    for (size_t i = 0, nombre = valeurs_.size(); i < n; ++i, ++nombre)
      if (static_cast<int32_t>(nombre) >= taille_) taille_ = static_cast<int32_t>(nombre) + Pas();
  }
  void Relacher(std::vector<TypeValeur>& retires) {
    for (TypeValeur& v : retires) M::Liberer(v, LibererElements());
  }

  std::vector<TypeValeur> valeurs_;
  // The visible capacity, never below the count.
  int32_t taille_ = 0;
};

}  // namespace tq
