// TListeObjets: an ordered list of objects that may own them (the class
// library's object list), and TListeObjetsInterfacable, such a list that
// answers interface queries without counting references.
#pragma once

#include <cstddef>
#include <vector>

#include "base/core/exception.h"
#include "base/core/objet_interfacable.h"

namespace tq {

class TListeObjets : public TObject {
 public:
  TQ_CLASSE(TListeObjets, TObject)

  explicit TListeObjets(bool possedeObjets = true) : possede_(possedeObjets) {}
  ~TListeObjets() override { Vider(); }

  bool PossedeObjets() const { return possede_; }
  void SetPossedeObjets(bool v) { possede_ = v; }

  int Count() const { return static_cast<int>(items_.size()); }
  TObject* operator[](int i) const { return items_.at(Verifier(i)); }
  TObject* Item(int i) const { return (*this)[i]; }

  int Ajouter(TObject* o) {
    items_.push_back(o);
    return Count() - 1;
  }
  void Inserer(int i, TObject* o) {
    // Developer text, not translated: a caller's index.
    if (i < 0 || i > Count()) throw ERangeError("Index de liste hors limites");
    items_.insert(items_.begin() + i, o);
  }
  int IndexDe(const TObject* o) const;
  // Removes (and frees, when owning) the item at i.
  void Supprimer(int i);
  // Removes o; answers its former index or -1.
  int Retirer(TObject* o);
  // Takes o out without freeing it.
  TObject* Extraire(TObject* o);
  void Vider();

  std::vector<TObject*>::const_iterator begin() const { return items_.begin(); }
  std::vector<TObject*>::const_iterator end() const { return items_.end(); }

 private:
  size_t Verifier(int i) const {
    // Developer text, not translated: a caller's index.
    if (i < 0 || i >= Count()) throw ERangeError("Index de liste hors limites");
    return static_cast<size_t>(i);
  }

  std::vector<TObject*> items_;
  bool possede_;
};

class TListeObjetsInterfacable : public TListeObjets, public virtual IInterface {
 public:
  TQ_CLASSE(TListeObjetsInterfacable, TListeObjets)

  // controleur is held by a counted reference.
  explicit TListeObjetsInterfacable(bool possedeObjets, IInterface* controleur = nullptr)
      : TListeObjets(possedeObjets), controleur_(controleur) {}

  int32_t QueryInterface(const TGUID& iid, void** out) override;
  // The list is freed by its owner: references are not counted.
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

 private:
  Ref<IInterface> controleur_;
};

}  // namespace tq
