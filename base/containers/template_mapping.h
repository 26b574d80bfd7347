// TEMPLATE_MAPPING<K, V> (known as _TEMPLATE_MAPPING, a name C++ reserves):
// a sorted map with unique keys that lives in a record. It starts empty,
// assigning it shares its two arrays (the couples in order of insertion, and
// the key index of slot numbers sorted by key) until one side writes, and an
// absent key reads as the zero value V{}. Couples are never removed one by
// one. Keys are ordered by K's operator< (cardinals unsigned, integers
// signed, strings byte by byte); both arrays grow by 10 entries.
//
// Iterators walk the couples in ascending key order over the arrays as they
// were when created, so the mapping may change during the walk. A mapping
// and its copies are used by one thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/containers/tableau_partage.h"

namespace tq {

template <class K, class V>
class TEMPLATE_MAPPING {
 public:
  using TypeClef = K;
  using TypeValeur = V;

  struct TCouple {
    K Clef{};
    V Valeur{};
  };

  // What the key and value iterators share.
  class TIterateurMapping {
   public:
    explicit TIterateurMapping(const TEMPLATE_MAPPING& mapping)
        : index_(mapping.index_), couples_(mapping.couples_), dernier_(mapping.nombre_ - 1) {}
    virtual ~TIterateurMapping() = default;

    // Moves to the next couple; false after the last.
    bool Suivant() {
      if (courant_ == dernier_) return false;
      ++courant_;
      return true;
    }

   protected:
    // The current couple; none before the first Suivant or after the end.
    const TCouple* Courant() const {
      if (courant_ < 0 || courant_ > dernier_) return nullptr;
      return &couples_.Donnees()[index_.Donnees()[courant_]];
    }

   private:
    TTableauPartage<int32_t> index_;
    TTableauPartage<TCouple> couples_;
    int32_t dernier_;
    int32_t courant_ = -1;
  };

  class TIterateurMappingClef : public TIterateurMapping {
   public:
    using TIterateurMapping::TIterateurMapping;
    // The key of the current couple (K{} when there is none).
    K GetClef() const {
      const TCouple* c = this->Courant();
      return c ? c->Clef : K{};
    }
  };

  class TITerateurMappingValeur : public TIterateurMapping {
   public:
    using TIterateurMapping::TIterateurMapping;
    // The value of the current couple (V{} when there is none).
    V GetValeur() const {
      const TCouple* c = this->Courant();
      return c ? c->Valeur : V{};
    }
  };

  void Initialiser() { Vider(); }
  // No couple; the arrays keep their storage.
  void Vider() { nombre_ = 0; }

  // Sets the value of the key, adding the couple when the key is new.
  void Associer(const K& clef, V valeur) {
    int32_t position;
    if (ChercherClef(clef, position)) ValeurPourEcriture(position) = std::move(valeur);
    else AjouterCouple(clef, std::move(valeur), position);
  }
  // The value of the key, or V{} when absent.
  V GetValeur(const K& clef) const {
    int32_t position;
    return ChercherClef(clef, position) ? CoupleALaPosition(position).Valeur : V{};
  }
  // True and the value when present; valeur untouched when absent.
  bool ChercherValeur(const K& clef, V& valeur) const {
    int32_t position;
    if (!ChercherClef(clef, position)) return false;
    valeur = CoupleALaPosition(position).Valeur;
    return true;
  }
  bool Contient(const K& clef) const {
    int32_t position;
    return ChercherClef(clef, position);
  }
  int32_t GetNombre() const { return nombre_; }
  // Slots of the couples array, in use or not.
  int32_t CapaciteCouples() const { return couples_.Longueur(); }

  // New iterators over the present couples; the caller owns them.
  std::unique_ptr<TIterateurMappingClef> IterateurClefs() const {
    return std::make_unique<TIterateurMappingClef>(*this);
  }
  std::unique_ptr<TITerateurMappingValeur> IterateurValeurs() const {
    return std::make_unique<TITerateurMappingValeur>(*this);
  }

 protected:
  static constexpr int32_t kCroissance = 10;

  static int ComparerClefs(const K& a, const K& b) { return a < b ? -1 : (b < a ? 1 : 0); }

  // Binary search of the key index: the key's position, else where it would go.
  bool ChercherClef(const K& clef, int32_t& position) const {
    const int32_t* index = index_.Donnees();
    const TCouple* couples = couples_.Donnees();
    int32_t bas = 0, haut = nombre_ - 1;
    while (haut >= bas) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int c = ComparerClefs(clef, couples[index[milieu]].Clef);
      if (c <= 0) {
        haut = milieu - 1;
        if (c == 0) {
          position = milieu;
          return true;
        }
      } else {
        bas = milieu + 1;
      }
    }
    position = bas;
    return false;
  }
  const TCouple& CoupleALaPosition(int32_t position) const {
    return couples_.Donnees()[index_.Donnees()[position]];
  }
  // The value of the couple at a position of the key index, in a private couples array.
  V& ValeurPourEcriture(int32_t position) {
    couples_.RendreUnique(nombre_);
    return couples_.DonneesEcriture()[index_.Donnees()[position]].Valeur;
  }
  // The couple goes to the slot numbered by the count; its key to position.
  void AjouterCouple(const K& clef, V valeur, int32_t position) {
    if (nombre_ == couples_.Longueur()) couples_.Redimensionner(nombre_ + kCroissance, nombre_);
    else couples_.RendreUnique(nombre_);
    TCouple& c = couples_.DonneesEcriture()[nombre_];
    c.Clef = clef;
    c.Valeur = std::move(valeur);
    InsererIndex(position, nombre_);
  }
  void InsererIndex(int32_t position, int32_t emplacement) {
    if (nombre_ >= index_.Longueur()) index_.Redimensionner(nombre_ + kCroissance, nombre_);
    else index_.RendreUnique(nombre_);
    int32_t* index = index_.DonneesEcriture();
    std::move_backward(index + position, index + nombre_, index + nombre_ + 1);
    index[position] = emplacement;
    ++nombre_;
  }

 private:
  TTableauPartage<TCouple> couples_;
  TTableauPartage<int32_t> index_;
  int32_t nombre_ = 0;
};

}  // namespace tq
