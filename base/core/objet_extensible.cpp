#include "base/core/objet_extensible.h"

namespace tq {

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  if (!extensions_) return;
  // The count is 0 here: each extension's last release goes through this
  // object, which must not free itself again, and lets a free-at-zero
  // extension free itself.
  SetLibererAZero(false);
  for (auto it = extensions_->rbegin(); it != extensions_->rend(); ++it) {
    _AddRef();
    it->second.objet->_Release();
  }
  extensions_.reset();
}

bool TObjetInterfacableExtensible::AjouterInterface(const TGUID& iid, IAvecConteneur* objet) {
  if (!extensions_) extensions_ = std::make_unique<std::map<TGUID, TExtension, TOrdreGuid>>();
  Ref<IInterface> moi(static_cast<IInterfaceExtensible*>(this));
  if (!objet) return false;
  void* interface = nullptr;
  if (objet->QueryInterface(iid, &interface) != S_OK) return false;
  // The reference just taken is counted on objet until it is attached here.
  IInterface* extension = objet;
  if (extensions_->count(iid) != 0 || !objet->AttacherConteneur(moi.get())) {
    extension->_Release();
    return false;
  }
  extensions_->emplace(iid, TExtension{interface, extension});
  _Release();
  return true;
}

bool TObjetInterfacableExtensible::ChercherInterface(const TGUID& iid, void** out) {
  if (TObjetInterfacable::ChercherInterface(iid, out)) return true;
  if (ChercherParmi<IInterfaceExtensible>(this, iid, out)) return true;
  if (!extensions_) return false;
  auto it = extensions_->find(iid);
  if (it == extensions_->end()) return false;
  *out = it->second.interface;
  return true;
}

}  // namespace tq
