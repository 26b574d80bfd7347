/*
 * Removes objects from a list of pointers, deleting them if possede_ is set, and answers interface
 * requests, through controleur_ when there is one.
 */
#include "base/core/liste_objets.h"

#include <algorithm>

namespace tq {

int TListeObjets::IndexDe(const TObject* o) const {
  auto it = std::find(items_.begin(), items_.end(), o);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListeObjets::Supprimer(int i) {
  TObject* o = items_.at(Verifier(i));
  items_.erase(items_.begin() + i);
  // Deleted after the erase, so a destructor that searches the list no longer finds it.
  if (possede_) delete o;
}

int TListeObjets::Retirer(TObject* o) {
  int i = IndexDe(o);
  if (i >= 0) Supprimer(i);
  return i;
}

TObject* TListeObjets::Extraire(TObject* o) {
  int i = IndexDe(o);
  if (i < 0) return nullptr;
  // Does not delete, whatever possede_ says.
  items_.erase(items_.begin() + i);
  return o;
}

void TListeObjets::Vider() {
  std::vector<TObject*> items;
  // Emptied first, so destructors see an empty list.
  items.swap(items_);
  if (possede_)
    for (auto it = items.rbegin(); it != items.rend(); ++it) delete *it;
}

int32_t TListeObjetsInterfacable::QueryInterface(const TGUID& iid, void** out) {
  if (controleur_) return controleur_->QueryInterface(iid, out);
  if (iid == IInterface::IID) {
    *out = static_cast<IInterface*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

}  // namespace tq
