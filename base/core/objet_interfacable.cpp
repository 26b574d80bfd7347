#include "base/core/objet_interfacable.h"

#include "base/core/assertion.h"

namespace tq {

TObjetInterfacable::TObjetInterfacable(IInterface* conteneur, bool libererAZero)
    : conteneur_(conteneur), libererAZero_(libererAZero) {}

TObjetInterfacable::~TObjetInterfacable() {
  // Releases made while the object is being destroyed must never free it again.
  libererAZero_.store(false, std::memory_order_relaxed);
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
#ifndef NDEBUG
  // An object that frees itself at zero comes from Nouveau; a plain new
  // would never be freed by its releases.
  TQ_ASSERT(construit_.load(std::memory_order_relaxed) || !libererAZero_.load(std::memory_order_relaxed) ||
                compteur_.load(std::memory_order_relaxed) > 0,
            "TObjetInterfacable._AddRef: objet non construit par Nouveau");
#endif
  return compteur_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TObjetInterfacable::_Release() {
  if (IInterface* c = conteneur_) {
    // Read before the container's release, which may free this object with
    // itself (a host freeing its extensions): nothing of it is touched after.
    const bool liberer = libererAZero_.load(std::memory_order_acquire) && construit_.load(std::memory_order_acquire);
    int32_t r;
    try {
      r = c->_Release();
    } catch (...) {
      r = -1;
    }
    if (r == 0 && liberer) DetruireSoiMeme();
    return r;
  }
  const int32_t r = compteur_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // Read after the count reached 0: the flags then include every change made
  // before the other holders' releases (see Liberer).
  if (r == 0 && libererAZero_.load(std::memory_order_acquire) && construit_.load(std::memory_order_acquire))
    DetruireSoiMeme();
  return r;
}

void TObjetInterfacable::DetruireSoiMeme() {
  try {
    delete this;
  } catch (...) {
  }
}

void TObjetInterfacable::Liberer() {
  if (conteneur_) {
    libererAZero_.store(true, std::memory_order_release);
    return;
  }
  // Held while the flags change, then released: of every release made
  // meanwhile, only the one that reaches 0 frees, and it sees the flags.
  compteur_.fetch_add(1, std::memory_order_relaxed);
  construit_.store(true, std::memory_order_release);
  libererAZero_.store(true, std::memory_order_release);
  if (compteur_.fetch_sub(1, std::memory_order_acq_rel) == 1) DetruireSoiMeme();
}

bool TObjetInterfacable::AttacherConteneur(IInterface* conteneur) {
  if (conteneur_) return false;
  conteneur_ = conteneur;
  for (int32_t n = compteur_.exchange(0); n > 0; --n) conteneur_->_AddRef();
  return true;
}

}  // namespace tq
