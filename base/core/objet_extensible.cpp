#include "base/core/objet_extensible.h"

namespace tq {

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  if (!extensions_) return;
  // Releases made through the extensions must not free this object again.
  SetLibererAZero(false);
  for (auto it = extensions_->rbegin(); it != extensions_->rend(); ++it) {
    if (it->second.aLiberer) {
      delete it->second.aLiberer;
    } else if (!dynamic_cast<TObjetInterfacable*>(it->second.objet)) {
      // Another kind of extension frees itself at its last release.
      _AddRef();
      it->second.objet->_Release();
    }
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
  // The group's last release may come through the extension itself: it must
  // not free itself then, this object frees it.
  TObjetInterfacable* aLiberer = dynamic_cast<TObjetInterfacable*>(objet);
  if (aLiberer && aLiberer->LibererAZero())
    aLiberer->SetLibererAZero(false);
  else
    aLiberer = nullptr;
  extensions_->emplace(iid, TExtension{interface, extension, aLiberer});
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
