// A generic in-memory table of records numbered from 1 (the largest free
// number is reused first), observed by hooks that can veto or follow each
// change; sorted indexes are such hooks. One instance per record type:
//
//   TEMPLATE_TABLE<TypeTraduction> table;
//   TEMPLATE_INDEX<TypeTraduction>* parCle = table.CreerIndex(true, ComparerCles, false);
//
// The table owns its records and the indexes it creates; hooks added with
// AjouterHook stay the caller's and must outlive the table. One thread at a
// time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace tq {

template <class T>
class TEMPLATE_TABLE;

template <class T>
class TEMPLATE_HOOK {
 public:
  virtual ~TEMPLATE_HOOK() = default;
  // false vetoes.
  virtual bool AvantAjout(const T& enregistrement, uint32_t numero) { return true; }
  virtual void ApresAjout(uint32_t numero) {}
  virtual bool AvantModification(uint32_t numero, const T& nouveau) { return true; }
  virtual void ApresModification(uint32_t numero) {}
  virtual bool AvantSuppression(uint32_t numero) { return true; }
  virtual void ApresSuppression(uint32_t numero) {}
  // The table is being destroyed.
  virtual void Liberer() {}
  // The table was emptied.
  virtual void Vider() {}
  virtual void SetActif(bool actif) { Actif = actif; }

  bool Actif = true;  // inactive hooks are skipped
};

template <class T>
class TEMPLATE_INDEX : public TEMPLATE_HOOK<T> {
 public:
  using TFonctionComparaison = int (*)(const T& a, const T& b);
  struct TMethodeComparaison {
    int (*Code)(void* objet, const T& a, const T& b) = nullptr;
    void* Objet = nullptr;
  };

  TEMPLATE_INDEX(TEMPLATE_TABLE<T>* table, bool unique, TFonctionComparaison fonction, TMethodeComparaison methode,
                 bool decroissant)
      : Unique(unique), Decroissant(decroissant), table_(table), fonction_(fonction), methode_(methode) {}

  // The first record in index order whose key equals cle's; numero 0 when none.
  bool Chercher(const T& cle, uint32_t& numero) {
    auto [p, trouve] = Rechercher(cle, 0);
    numero = trouve && p < entrees_.size() && Comparer(table_->Enregistrement(entrees_[p]), cle) == 0 ? entrees_[p] : 0;
    return numero != 0;
  }
  bool ChercherEnregistrement(const T& cle, uint32_t& numero, T& enregistrement) {
    if (!Chercher(cle, numero)) return false;
    enregistrement = table_->Enregistrement(numero);
    return true;
  }
  // False, and the index switched off and empty, when a unique index meets
  // two equal keys.
  bool Reconstruire() {
    entrees_.clear();
    std::vector<uint32_t> numeros;
    for (uint32_t n = 1; n <= table_->PlusGrandNumero(); ++n)
      if (table_->EstValide(n)) numeros.push_back(n);
    // Stable: equal keys keep the order of numbers.
    std::stable_sort(numeros.begin(), numeros.end(), [this](uint32_t a, uint32_t b) {
      return Comparer(table_->Enregistrement(a), table_->Enregistrement(b)) < 0;
    });
    if (Unique) {
      for (size_t i = 1; i < numeros.size(); ++i) {
        if (Comparer(table_->Enregistrement(numeros[i - 1]), table_->Enregistrement(numeros[i])) == 0) {
          this->Actif = false;
          return false;
        }
      }
    }
    entrees_ = std::move(numeros);
    return true;
  }
  const std::vector<uint32_t>& Entrees() const { return entrees_; }

  bool AvantAjout(const T& enregistrement, uint32_t numero) override {
    auto [p, trouve] = Rechercher(enregistrement, numero);
    if (trouve && Unique) return false;
    positionTrouvee_ = p;
    return true;
  }
  void ApresAjout(uint32_t numero) override {
    entrees_.insert(entrees_.begin() + static_cast<std::ptrdiff_t>(positionTrouvee_), numero);
  }
  bool AvantModification(uint32_t numero, const T& nouveau) override {
    const T& ancien = table_->Enregistrement(numero);
    if (Comparer(nouveau, ancien) == 0) {
      anciennePosition_ = positionTrouvee_ = 0;
      return true;
    }
    anciennePosition_ = PositionExacte(ancien, numero);
    auto [p, trouve] = Rechercher(nouveau, numero);
    if (trouve && Unique) return false;
    positionTrouvee_ = p;
    return true;
  }
  void ApresModification(uint32_t numero) override {
    if (anciennePosition_ >= entrees_.size()) return;  // not found: nothing to move
    size_t cible = positionTrouvee_;
    if (anciennePosition_ < cible) --cible;
    if (cible == anciennePosition_) return;
    entrees_.erase(entrees_.begin() + static_cast<std::ptrdiff_t>(anciennePosition_));
    entrees_.insert(entrees_.begin() + static_cast<std::ptrdiff_t>(cible), numero);
  }
  bool AvantSuppression(uint32_t numero) override {
    anciennePosition_ = PositionExacte(table_->Enregistrement(numero), numero);
    return true;
  }
  void ApresSuppression(uint32_t numero) override {
    if (anciennePosition_ < entrees_.size() && entrees_[anciennePosition_] == numero)
      entrees_.erase(entrees_.begin() + static_cast<std::ptrdiff_t>(anciennePosition_));
  }
  void Vider() override { entrees_.clear(); }
  void SetActif(bool actif) override {
    if (actif == this->Actif) return;
    this->Actif = actif;
    if (actif)
      Reconstruire();
    else
      entrees_.clear();
  }

  bool Unique;
  bool Decroissant;

 private:
  int Comparer(const T& a, const T& b) const {
    int c = fonction_ ? fonction_(a, b) : methode_.Code(methode_.Objet, a, b);
    return Decroissant ? -c : c;
  }
  // Leftmost place whose entry is above cle, or equal with a number not below
  // numero; trouve when a comparison met an equal key.
  std::pair<size_t, bool> Rechercher(const T& cle, uint32_t numero) const {
    size_t lo = 0, hi = entrees_.size();
    bool trouve = false;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const int c = Comparer(table_->Enregistrement(entrees_[mid]), cle);
      if (c == 0) trouve = true;
      if (c < 0 || (c == 0 && entrees_[mid] < numero))
        lo = mid + 1;
      else
        hi = mid;
    }
    return {lo, trouve};
  }
  // The place of numero's entry (its record is enregistrement); past the end when absent.
  size_t PositionExacte(const T& enregistrement, uint32_t numero) const {
    size_t lo = 0, hi = entrees_.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (entrees_[mid] == numero) return mid;
      const int c = Comparer(table_->Enregistrement(entrees_[mid]), enregistrement);
      if (c < 0 || (c == 0 && entrees_[mid] < numero))
        lo = mid + 1;
      else
        hi = mid;
    }
    return entrees_.size();
  }

  std::vector<uint32_t> entrees_;
  TEMPLATE_TABLE<T>* table_;
  TFonctionComparaison fonction_;
  TMethodeComparaison methode_;
  size_t anciennePosition_ = 0;
  size_t positionTrouvee_ = 0;
};

template <class T>
class TEMPLATE_TABLE {
 public:
  TEMPLATE_TABLE() { Vider(); }
  TEMPLATE_TABLE(const TEMPLATE_TABLE&) = delete;
  TEMPLATE_TABLE& operator=(const TEMPLATE_TABLE&) = delete;
  virtual ~TEMPLATE_TABLE() {
    for (TEMPLATE_HOOK<T>* h : hooks_) h->Liberer();
    hooks_.clear();
    Vider();
  }

  // Releases what one record owns.
  virtual void LibererElement(T& enregistrement) { enregistrement = T{}; }
  virtual void LibererTout() {
    for (uint32_t n = 1; n <= PlusGrandNumero(); ++n)
      if (EstValide(n)) LibererElement(enregistrements_[n - 1]);
  }

  bool EstValide(uint32_t n) const { return n >= 1 && n <= PlusGrandNumero() && !libres_.count(n); }
  uint32_t PlusGrandNumero() const { return nombre_ + static_cast<uint32_t>(libres_.size()); }
  uint32_t Nombre() const { return nombre_; }
  // Places of the record array.
  size_t Capacite() const { return enregistrements_.size(); }
  // n is valid.
  const T& Enregistrement(uint32_t n) const { return enregistrements_[n - 1]; }

  bool Ajouter(const T& enregistrement, uint32_t& numero) {
    numero = 0;
    const uint32_t candidat = libres_.empty() ? nombre_ + 1 : *libres_.rbegin();
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif && !h->AvantAjout(enregistrement, candidat)) return false;
    ++nombre_;
    if (!libres_.empty()) {
      libres_.erase(candidat);
    } else if (enregistrements_.size() < nombre_) {
      enregistrements_.resize(enregistrements_.empty() ? 10 : nombre_ + nombre_ / 2 + 1);
    }
    enregistrements_[candidat - 1] = enregistrement;
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif) h->ApresAjout(candidat);
    numero = candidat;
    return true;
  }
  bool Ajouter(const T& enregistrement) {
    uint32_t numero;
    return Ajouter(enregistrement, numero);
  }

  bool Modifier(uint32_t n, const T& enregistrement) {
    if (!EstValide(n)) return false;
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif && !h->AvantModification(n, enregistrement)) return false;
    enregistrements_[n - 1] = enregistrement;
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif) h->ApresModification(n);
    return true;
  }

  // False when n is not valid or a hook vetoes.
  bool Supprimer(uint32_t n) {
    if (!EstValide(n)) return false;
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif && !h->AvantSuppression(n)) return false;
    LibererElement(enregistrements_[n - 1]);
    --nombre_;
    libres_.insert(n);
    // Free numbers stay below the highest one in use.
    while (!libres_.empty() && *libres_.rbegin() == PlusGrandNumero()) libres_.erase(std::prev(libres_.end()));
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif) h->ApresSuppression(n);
    return true;
  }

  // The record array keeps its places.
  void Vider() {
    if (LibererAuVidage) LibererTout();
    for (TEMPLATE_HOOK<T>* h : hooks_)
      if (h->Actif) h->Vider();
    libres_.clear();
    nombre_ = 0;
  }

  class Iterateur {
   public:
    explicit Iterateur(const TEMPLATE_TABLE* table) : table_(table) {}
    // Ascending numbers of the live records.
    bool Suivant() {
      ++courant_;
      while (!table_->libres_.empty() && table_->libres_.count(courant_)) ++courant_;
      return courant_ <= table_->PlusGrandNumero();
    }
    uint32_t Courant() const { return courant_; }

   private:
    const TEMPLATE_TABLE* table_;
    uint32_t courant_ = 0;
  };
  Iterateur CreerIterateur() const { return Iterateur(this); }

  // The hook stays the caller's.
  void AjouterHook(TEMPLATE_HOOK<T>* hook) { hooks_.push_back(hook); }
  // A new active index, owned by the table; the table should be empty or the
  // index rebuilt.
  TEMPLATE_INDEX<T>* CreerIndex(bool unique, typename TEMPLATE_INDEX<T>::TFonctionComparaison fonction,
                                bool decroissant) {
    return Posseder(std::make_unique<TEMPLATE_INDEX<T>>(this, unique, fonction,
                                                        typename TEMPLATE_INDEX<T>::TMethodeComparaison{}, decroissant));
  }
  TEMPLATE_INDEX<T>* CreerIndex(bool unique, typename TEMPLATE_INDEX<T>::TMethodeComparaison methode,
                                bool decroissant) {
    return Posseder(std::make_unique<TEMPLATE_INDEX<T>>(this, unique, nullptr, methode, decroissant));
  }

  bool LibererAuVidage = false;

 private:
  TEMPLATE_INDEX<T>* Posseder(std::unique_ptr<TEMPLATE_INDEX<T>> index) {
    TEMPLATE_INDEX<T>* p = index.get();
    index_.push_back(std::move(index));
    hooks_.push_back(p);
    return p;
  }

  std::vector<T> enregistrements_;
  std::vector<TEMPLATE_HOOK<T>*> hooks_;
  std::set<uint32_t> libres_;
  uint32_t nombre_ = 0;
  std::vector<std::unique_ptr<TEMPLATE_INDEX<T>>> index_;  // destroyed after the hooks are told
};

}  // namespace tq
