// TEMPLATE_ASSOC (known as _TEMPLATE_ASSOC, a name C++ reserves): the one
// generic association, an interfaced object mapping keys to values with its
// pairs kept sorted by key (pairs of equal keys by value), and on request also
// by value, so that keys, values and pairs are found by binary search. Each
// association of the system is a named subclass fixing the key and value
// types, their orders and its options. Both orders are counted B-trees of
// slot numbers: a search, an addition or a removal costs O(log n), reading
// at a position too.
//
// Contracts:
// - Created with free-at-zero clear: its owner deletes it, whatever
//   interface references exist.
// - The default value is never stored: associating it with a key removes the
//   key, and an absent key reads as it.
// - With owned values, a value is released through LibererValeur when the last
//   pair holding it leaves (removal, replacement, Vider, destruction); nobody
//   else frees it while it is stored.
// - A subclass that overrides LibererValeur calls Vider() in its own
//   destructor: the base's destructor no longer reaches the override.
// - Cursors are positions: adding or removing pairs during an enumeration
//   shifts what the next step returns.
// - Used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/sequence_cardinaux.h"
#include "base/core/objet_interfacable.h"

namespace tq {

template <class K, class V, auto ComparerK, auto ComparerV>
class TEMPLATE_ASSOC : public TObjetInterfacable {
 public:
  TQ_CLASSE(TEMPLATE_ASSOC, TObjetInterfacable)

  using TypeClef = K;
  using TypeValeur = V;

  ~TEMPLATE_ASSOC() override { Vider(); }

  // Unique keys: replaces the value of a present key or adds the pair; the
  // default value removes the key; the value already stored changes nothing.
  void Associer(const K& clef, const V& valeur);
  // Several values per key: adds (present) or removes the pair; the default
  // value removes every pair of the key.
  void Associer(const K& clef, const V& valeur, bool present);

  // The value of the key (the first in value order with several), else the default.
  V Valeur(const K& clef) const;
  bool ExisteClef(const K& clef) const;
  // With the value index: the smallest key holding the value; clef untouched
  // and false when none does (or without the value index).
  bool ClefDeValeur(const V& valeur, K& clef) const;
  // Removes every pair of the key; answers their number.
  int SupprimerClef(const K& clef);
  // Distinct keys; with several values per key this runs the key enumeration.
  int NombreClefs();

  // The distinct keys in order; ClefSuivante takes the key it gave last.
  bool PremiereClef(K& clef);
  bool ClefSuivante(K& clef);
  // The key of the pair at a position of the key order; K{} outside 0..pairs-1.
  K ClefALaPosition(int position) const;
  // With the value index: the distinct values in order.
  bool PremiereValeur(V& valeur);
  bool ValeurSuivante(V& valeur);
  // The values of one key, in value order.
  bool PremiereValeurDeClef(const K& clef, V& valeur);
  bool ValeurDeClefSuivante(const K& clef, V& valeur);
  // Ends the value and per-key enumerations early.
  void TerminerEnumeration() { curseurValeur_ = curseurParClef_ = -1; }
  // Every pair in key order; shares the cursor of the key enumeration.
  bool PremierCouple(K& clef, V& valeur);
  bool CoupleSuivant(K& clef, V& valeur);

  // Deferred removal: queued pairs (a default value standing for every pair
  // of its key) are removed by AppliquerSuppressions, which answers how many,
  // in one pass over the association when they are many.
  void AjouterASupprimer(const K& clef, const V& valeur) { aSupprimer_.push_back({clef, valeur}); }
  int AppliquerSuppressions();
  void ViderASupprimer() { aSupprimer_.clear(); }

  // Empties the association, releasing owned values once each; keeps the storage.
  void Vider();

  int NombreCouples() const { return static_cast<int>(indexClefs_.Taille()); }
  // Slots handed out since the last emptying, used and free.
  int NombreEmplacements() const { return static_cast<int>(emplacements_.size()); }
  const V& Defaut() const { return defaut_; }
  bool ClefsUniques() const { return clefsUniques_; }
  bool ProprietaireValeurs() const { return proprietaire_; }
  bool AvecIndexValeurs() const { return avecIndexValeurs_; }

 protected:
  TEMPLATE_ASSOC(V defaut, bool clefsUniques, bool proprietaireValeurs, bool avecIndexValeurs)
      : TObjetInterfacable(nullptr, false),
        defaut_(std::move(defaut)),
        clefsUniques_(clefsUniques),
        proprietaire_(proprietaireValeurs),
        avecIndexValeurs_(avecIndexValeurs) {}

  static int ComparerClefs(const K& a, const K& b) { return ComparerK(a, b); }
  static int ComparerValeurs(const V& a, const V& b) { return ComparerV(a, b); }
  bool EstDefaut(const V& v) const { return ComparerValeurs(v, defaut_) == 0; }

  // Releases one owned value; nothing here.
  virtual void LibererValeur(V& valeur) {}

  // Positions: the key's (its leftmost pair with several values), else where
  // it would go.
  bool ChercherClef(const K& clef, int& position) const;
  // In the value index: the leftmost pair holding the value, else where it would go.
  bool ChercherValeur(const V& valeur, int& position) const;
  // The pair in the key index (key, then value) or in the value index (value, then key).
  bool ChercherCouple(const K& clef, const V& valeur, int& position) const;
  bool ChercherCoupleInverse(const K& clef, const V& valeur, int& position) const;

  void AjouterCouple(const K& clef, const V& valeur, int position);
  void SupprimerALaPosition(int position);
  void ModifierALaPosition(int position, const V& valeur);

  const K& ClefA(int position) const { return emplacements_[indexClefs_.A(position)].Clef; }
  // The value of the pair at a key position; a change in place must keep the
  // value index (when kept) and the ownership counts unaffected.
  V& ValeurA(int position) { return emplacements_[indexClefs_.A(position)].Valeur; }
  const V& ValeurA(int position) const { return emplacements_[indexClefs_.A(position)].Valeur; }

 private:
  struct TCouple {
    K Clef;
    V Valeur;
  };
  // Owned values that more than one pair may hold (object references) are
  // counted when no value index tells whether another pair holds them.
  static constexpr bool kPartageable = std::is_pointer_v<V>;
  using TDetenteurs = std::conditional_t<kPartageable, std::unordered_map<V, int32_t>, char>;

  const V& ValeurAIndexValeurs(int position) const { return emplacements_[indexValeurs_.A(position)].Valeur; }
  const K& ClefAIndexValeurs(int position) const { return emplacements_[indexValeurs_.A(position)].Clef; }
  // Binary search over an index; comparer(slot) orders the sought item
  // against the pair in that slot. The leftmost match (pairs are unique in
  // either order, and so are keys when they are said to be).
  template <class C>
  static bool Chercher(const TSequenceCardinaux& index, C comparer, int& position);
  void Retenir(const V& valeur);
  // After one pair holding an owned value has left: true when no pair holds it any more.
  bool DernierePaire(const V& valeur);
  // Empties a slot whose pair left both indexes; answers its value.
  V LibererEmplacement(int32_t emplacement);

  std::vector<TCouple> emplacements_;
  std::vector<TCouple> aSupprimer_;
  std::vector<int32_t> libres_;  // the top is the slot freed last
  TSequenceCardinaux indexClefs_;    // slots in key order
  TSequenceCardinaux indexValeurs_;  // slots in value order, when kept
  TDetenteurs detenteurs_{};
  int curseurClef_ = -1;
  int curseurValeur_ = -1;
  int curseurParClef_ = -1;
  V defaut_;
  const bool clefsUniques_;
  const bool proprietaire_;
  const bool avecIndexValeurs_;
};

// ---------------------------------------------------------------------------

template <class K, class V, auto CK, auto CV>
template <class C>
bool TEMPLATE_ASSOC<K, V, CK, CV>::Chercher(const TSequenceCardinaux& index, C comparer, int& position) {
  const uint32_t p = index.BorneInf([&](uint32_t emplacement, uint32_t) { return comparer(emplacement) > 0; });
  position = static_cast<int>(p);
  return p < index.Taille() && comparer(index.A(p)) == 0;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ChercherClef(const K& clef, int& position) const {
  return Chercher(
      indexClefs_, [&](uint32_t e) { return ComparerClefs(clef, emplacements_[e].Clef); }, position);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ChercherValeur(const V& valeur, int& position) const {
  return Chercher(
      indexValeurs_, [&](uint32_t e) { return ComparerValeurs(valeur, emplacements_[e].Valeur); }, position);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ChercherCouple(const K& clef, const V& valeur, int& position) const {
  return Chercher(
      indexClefs_,
      [&](uint32_t e) {
        const int c = ComparerClefs(clef, emplacements_[e].Clef);
        return c != 0 ? c : ComparerValeurs(valeur, emplacements_[e].Valeur);
      },
      position);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ChercherCoupleInverse(const K& clef, const V& valeur, int& position) const {
  return Chercher(
      indexValeurs_,
      [&](uint32_t e) {
        const int c = ComparerValeurs(valeur, emplacements_[e].Valeur);
        return c != 0 ? c : ComparerClefs(clef, emplacements_[e].Clef);
      },
      position);
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::Retenir(const V& valeur) {
  if constexpr (kPartageable)
    if (proprietaire_ && !avecIndexValeurs_) ++detenteurs_[valeur];
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::DernierePaire(const V& valeur) {
  if (avecIndexValeurs_) {
    int position;
    return !ChercherValeur(valeur, position);
  }
  if constexpr (kPartageable) {
    auto it = detenteurs_.find(valeur);
    if (it == detenteurs_.end()) return false;
    if (--it->second > 0) return false;
    detenteurs_.erase(it);
  }
  return true;
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::AjouterCouple(const K& clef, const V& valeur, int position) {
  int32_t emplacement;
  if (libres_.empty()) {
    emplacement = static_cast<int32_t>(emplacements_.size());
    emplacements_.push_back({clef, valeur});
  } else {
    emplacement = libres_.back();
    libres_.pop_back();
    emplacements_[emplacement] = {clef, valeur};
  }
  int positionValeur = 0;
  if (avecIndexValeurs_) ChercherCoupleInverse(clef, valeur, positionValeur);
  indexClefs_.Inserer(static_cast<uint32_t>(position), static_cast<uint32_t>(emplacement));
  if (avecIndexValeurs_) indexValeurs_.Inserer(static_cast<uint32_t>(positionValeur), static_cast<uint32_t>(emplacement));
  if (proprietaire_) Retenir(valeur);
}

template <class K, class V, auto CK, auto CV>
V TEMPLATE_ASSOC<K, V, CK, CV>::LibererEmplacement(int32_t emplacement) {
  TCouple& couple = emplacements_[emplacement];
  V valeur = std::exchange(couple.Valeur, defaut_);
  couple.Clef = K{};
  libres_.push_back(emplacement);
  return valeur;
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::SupprimerALaPosition(int position) {
  const int32_t emplacement = static_cast<int32_t>(indexClefs_.A(position));
  const TCouple& couple = emplacements_[emplacement];
  if (avecIndexValeurs_) {
    int positionValeur;
    if (ChercherCoupleInverse(couple.Clef, couple.Valeur, positionValeur))
      indexValeurs_.Supprimer(static_cast<uint32_t>(positionValeur));
  }
  indexClefs_.Supprimer(static_cast<uint32_t>(position));
  V valeur = LibererEmplacement(emplacement);
  if (proprietaire_ && !EstDefaut(valeur) && DernierePaire(valeur)) LibererValeur(valeur);
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::ModifierALaPosition(int position, const V& valeur) {
  const int32_t emplacement = static_cast<int32_t>(indexClefs_.A(position));
  TCouple& couple = emplacements_[emplacement];
  if (proprietaire_) Retenir(valeur);
  V ancienne;
  if (!clefsUniques_ || avecIndexValeurs_) {
    if (avecIndexValeurs_) {
      int positionValeur;
      if (ChercherCoupleInverse(couple.Clef, couple.Valeur, positionValeur))
        indexValeurs_.Supprimer(static_cast<uint32_t>(positionValeur));
    }
    indexClefs_.Supprimer(static_cast<uint32_t>(position));
    ancienne = std::exchange(couple.Valeur, valeur);
    int nouvelle, nouvelleValeur = 0;
    ChercherCouple(couple.Clef, valeur, nouvelle);
    if (avecIndexValeurs_) ChercherCoupleInverse(couple.Clef, valeur, nouvelleValeur);
    indexClefs_.Inserer(static_cast<uint32_t>(nouvelle), static_cast<uint32_t>(emplacement));
    if (avecIndexValeurs_) indexValeurs_.Inserer(static_cast<uint32_t>(nouvelleValeur), static_cast<uint32_t>(emplacement));
  } else {
    ancienne = std::exchange(couple.Valeur, valeur);
  }
  if (proprietaire_ && !EstDefaut(ancienne) && DernierePaire(ancienne)) LibererValeur(ancienne);
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::Associer(const K& clef, const V& valeur) {
  int position;
  const bool trouve = ChercherClef(clef, position);
  if (EstDefaut(valeur)) {
    if (trouve) SupprimerALaPosition(position);
  } else if (!trouve) {
    AjouterCouple(clef, valeur, position);
  } else if (ComparerValeurs(ValeurA(position), valeur) != 0) {
    ModifierALaPosition(position, valeur);
  }
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::Associer(const K& clef, const V& valeur, bool present) {
  if (EstDefaut(valeur)) {
    SupprimerClef(clef);
    return;
  }
  int position;
  const bool trouve = ChercherCouple(clef, valeur, position);
  if (!trouve && present)
    AjouterCouple(clef, valeur, position);
  else if (trouve && !present)
    SupprimerALaPosition(position);
}

template <class K, class V, auto CK, auto CV>
V TEMPLATE_ASSOC<K, V, CK, CV>::Valeur(const K& clef) const {
  int position;
  return ChercherClef(clef, position) ? ValeurA(position) : defaut_;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ExisteClef(const K& clef) const {
  int position;
  return ChercherClef(clef, position);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ClefDeValeur(const V& valeur, K& clef) const {
  int position;
  if (!avecIndexValeurs_ || !ChercherValeur(valeur, position)) return false;
  clef = ClefAIndexValeurs(position);
  return true;
}

template <class K, class V, auto CK, auto CV>
int TEMPLATE_ASSOC<K, V, CK, CV>::SupprimerClef(const K& clef) {
  int position, n = 0;
  ChercherClef(clef, position);
  while (position < NombreCouples() && ComparerClefs(ClefA(position), clef) == 0) {
    SupprimerALaPosition(position);
    ++n;
  }
  return n;
}

template <class K, class V, auto CK, auto CV>
int TEMPLATE_ASSOC<K, V, CK, CV>::NombreClefs() {
  if (clefsUniques_) return NombreCouples();
  int n = 0;
  K clef{};
  for (bool encore = PremiereClef(clef); encore; encore = ClefSuivante(clef)) ++n;
  return n;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::PremiereClef(K& clef) {
  if (NombreCouples() == 0) {
    curseurClef_ = -1;
    return false;
  }
  curseurClef_ = 0;
  clef = ClefA(0);
  return true;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ClefSuivante(K& clef) {
  if (curseurClef_ < 0) return false;
  ++curseurClef_;
  if (!clefsUniques_)
    while (curseurClef_ < NombreCouples() && ComparerClefs(ClefA(curseurClef_), clef) == 0) ++curseurClef_;
  if (curseurClef_ >= NombreCouples()) {
    curseurClef_ = -1;
    return false;
  }
  clef = ClefA(curseurClef_);
  return true;
}

template <class K, class V, auto CK, auto CV>
K TEMPLATE_ASSOC<K, V, CK, CV>::ClefALaPosition(int position) const {
  if (position < 0 || position >= NombreCouples()) return K{};
  return ClefA(position);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::PremiereValeur(V& valeur) {
  if (indexValeurs_.EstVide()) {
    curseurValeur_ = -1;
    return false;
  }
  curseurValeur_ = 0;
  valeur = ValeurAIndexValeurs(0);
  return true;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ValeurSuivante(V& valeur) {
  if (curseurValeur_ < 0) return false;
  const int n = static_cast<int>(indexValeurs_.Taille());
  ++curseurValeur_;
  while (curseurValeur_ < n && ComparerValeurs(ValeurAIndexValeurs(curseurValeur_), valeur) == 0) ++curseurValeur_;
  if (curseurValeur_ >= n) {
    curseurValeur_ = -1;
    return false;
  }
  valeur = ValeurAIndexValeurs(curseurValeur_);
  return true;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::PremiereValeurDeClef(const K& clef, V& valeur) {
  if (!ChercherClef(clef, curseurParClef_)) {
    curseurParClef_ = -1;
    return false;
  }
  valeur = ValeurA(curseurParClef_);
  return true;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::ValeurDeClefSuivante(const K& clef, V& valeur) {
  if (curseurParClef_ < 0) return false;
  ++curseurParClef_;
  if (curseurParClef_ >= NombreCouples() || ComparerClefs(ClefA(curseurParClef_), clef) != 0) {
    curseurParClef_ = -1;
    return false;
  }
  valeur = ValeurA(curseurParClef_);
  return true;
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::PremierCouple(K& clef, V& valeur) {
  curseurClef_ = -1;
  return CoupleSuivant(clef, valeur);
}

template <class K, class V, auto CK, auto CV>
bool TEMPLATE_ASSOC<K, V, CK, CV>::CoupleSuivant(K& clef, V& valeur) {
  if (++curseurClef_ >= NombreCouples()) {
    curseurClef_ = -1;
    return false;
  }
  clef = ClefA(curseurClef_);
  valeur = ValeurA(curseurClef_);
  return true;
}

template <class K, class V, auto CK, auto CV>
int TEMPLATE_ASSOC<K, V, CK, CV>::AppliquerSuppressions() {
  std::vector<TCouple> file;
  file.swap(aSupprimer_);
  // The slots of the queued pairs, found on the association as it stands
  // (a pair queued twice goes once).
  std::vector<uint8_t> marque(emplacements_.size(), 0);
  std::vector<int32_t> retires;
  const auto Marquer = [&](uint32_t e) {
    if (!marque[e]) {
      marque[e] = 1;
      retires.push_back(static_cast<int32_t>(e));
    }
  };
  for (const TCouple& e : file) {
    int position;
    if (EstDefaut(e.Valeur)) {
      ChercherClef(e.Clef, position);
      for (int p = position; p < NombreCouples(); ++p) {
        const uint32_t emplacement = indexClefs_.A(p);
        if (ComparerClefs(emplacements_[emplacement].Clef, e.Clef) != 0) break;
        Marquer(emplacement);
      }
    } else if (ChercherCouple(e.Clef, e.Valeur, position)) {
      Marquer(indexClefs_.A(position));
    }
  }
  if (retires.empty()) return 0;
  const size_t n = indexClefs_.Taille();
  if (retires.size() * 16 < n) {
    // A few: each leaves both indexes by its positions.
    for (int32_t emplacement : retires) {
      const TCouple& couple = emplacements_[emplacement];
      int position;
      if (avecIndexValeurs_ && ChercherCoupleInverse(couple.Clef, couple.Valeur, position))
        indexValeurs_.Supprimer(static_cast<uint32_t>(position));
      if (ChercherCouple(couple.Clef, couple.Valeur, position)) indexClefs_.Supprimer(static_cast<uint32_t>(position));
    }
  } else {
    // Many: both indexes are rebuilt once without the marked slots.
    const auto Compacter = [&](TSequenceCardinaux& index) {
      std::vector<uint32_t> garde;
      garde.reserve(n);
      index.Lister(garde);
      std::erase_if(garde, [&](uint32_t e) { return marque[e] != 0; });
      index.Construire(garde);
    };
    Compacter(indexClefs_);
    if (avecIndexValeurs_) Compacter(indexValeurs_);
  }
  // Owned values are released once no pair holds them, after the
  // association is consistent again, each once.
  std::vector<V> aLiberer;
  for (int32_t emplacement : retires) {
    V valeur = LibererEmplacement(emplacement);
    if (proprietaire_ && !EstDefaut(valeur) && DernierePaire(valeur)) aLiberer.push_back(std::move(valeur));
  }
  if (avecIndexValeurs_ && aLiberer.size() > 1) {
    // Pairs sharing a value all left: it is there once per pair.
    std::stable_sort(aLiberer.begin(), aLiberer.end(),
                     [](const V& a, const V& b) { return ComparerValeurs(a, b) < 0; });
    aLiberer.erase(std::unique(aLiberer.begin(), aLiberer.end(),
                               [](const V& a, const V& b) { return ComparerValeurs(a, b) == 0; }),
                   aLiberer.end());
  }
  for (V& v : aLiberer) LibererValeur(v);
  return static_cast<int>(retires.size());
}

template <class K, class V, auto CK, auto CV>
void TEMPLATE_ASSOC<K, V, CK, CV>::Vider() {
  // Values are released after the association is empty, so that a released
  // value that looks at the association finds it consistent.
  std::vector<V> aLiberer;
  if (proprietaire_) {
    std::vector<uint32_t> ordre;
    (avecIndexValeurs_ ? indexValeurs_ : indexClefs_).Lister(ordre);
    if (avecIndexValeurs_) {
      for (uint32_t e : ordre)
        if (aLiberer.empty() || ComparerValeurs(emplacements_[e].Valeur, aLiberer.back()) != 0)
          aLiberer.push_back(emplacements_[e].Valeur);
    } else if constexpr (kPartageable) {
      for (const auto& [valeur, n] : detenteurs_) aLiberer.push_back(valeur);
    } else {
      for (uint32_t e : ordre) aLiberer.push_back(emplacements_[e].Valeur);
    }
  }
  emplacements_.clear();
  libres_.clear();
  indexClefs_.Vider();
  indexValeurs_.Vider();
  aSupprimer_.clear();
  if constexpr (kPartageable) detenteurs_.clear();
  curseurClef_ = curseurValeur_ = curseurParClef_ = -1;
  for (V& v : aLiberer)
    if (!EstDefaut(v)) LibererValeur(v);
}

}  // namespace tq
