#include "base/core/objet_interfacable.h"

namespace tq {

TObjetInterfacable::TObjetInterfacable(IInterface* conteneur, bool libererAZero)
    : conteneur_(conteneur), libererAZero_(libererAZero) {}

TObjetInterfacable::~TObjetInterfacable() {
  // Releases made while the object is being destroyed must never free it again.
  libererAZero_ = false;
  conteneur_ = nullptr;
}

bool TObjetInterfacable::ChercherInterface(const TGUID& iid, void** out) {
  *out = nullptr;
  return ChercherParmi<IAvecConteneur, ILiberable, IInterface>(this, iid, out);
}

int32_t TObjetInterfacable::QueryInterface(const TGUID& iid, void** out) {
  if (conteneur_) return conteneur_->QueryInterface(iid, out);
  if (ChercherInterface(iid, out)) {
    _AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

int32_t TObjetInterfacable::_AddRef() {
  if (conteneur_) return conteneur_->_AddRef();
  return compteur_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TObjetInterfacable::_Release() {
  int32_t r;
  // Read before the container's release, which may free this object with
  // itself (a host freeing its extensions): nothing of it is touched after.
  const bool liberer = libererAZero_ && construit_;
  if (conteneur_) {
    try {
      r = conteneur_->_Release();
    } catch (...) {
      r = -1;
    }
  } else {
    r = compteur_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  }
  if (r == 0 && liberer) {
    try {
      delete this;
    } catch (...) {
    }
  }
  return r;
}

void TObjetInterfacable::Liberer() {
  if (!conteneur_ && compteur_.load(std::memory_order_acquire) == 0)
    delete this;
  else
    libererAZero_ = true;
}

bool TObjetInterfacable::AttacherConteneur(IInterface* conteneur) {
  if (conteneur_) return false;
  conteneur_ = conteneur;
  for (int32_t n = compteur_.exchange(0); n > 0; --n) conteneur_->_AddRef();
  return true;
}

}  // namespace tq
