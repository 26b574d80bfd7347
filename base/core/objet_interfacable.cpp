#include "base/core/objet_interfacable.h"

#include "base/core/assertion.h"

namespace tq {

TObjetInterfacable::TObjetInterfacable(IInterface* conteneur, bool libererAZero)
    : etat_(libererAZero ? kLibererAZero : 0u), conteneur_(conteneur) {}

TObjetInterfacable::~TObjetInterfacable() {
  // Releases made while the object is being destroyed must never free it again.
  etat_.fetch_and(~kLibererAZero, std::memory_order_relaxed);
  conteneur_ = nullptr;
}

void TObjetInterfacable::SetLibererAZero(bool v) {
  if (v)
    etat_.fetch_or(kLibererAZero, std::memory_order_acq_rel);
  else
    etat_.fetch_and(~kLibererAZero, std::memory_order_acq_rel);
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
  const uint32_t avant = etat_.fetch_add(1, std::memory_order_relaxed);
#ifndef NDEBUG
  // An object that frees itself at zero comes from Nouveau; a plain new
  // would never be freed by its releases. Developer text, not translated.
  TQ_ASSERT((avant & kCompte) > 0 || (avant & kConstruit) || !(avant & kLibererAZero),
            "TObjetInterfacable._AddRef: objet non construit par Nouveau");
#endif
  return static_cast<int32_t>((avant + 1) & kCompte);
}

int32_t TObjetInterfacable::_Release() {
  if (IInterface* c = conteneur_) {
    // Read before the container's release, which may free this object with
    // itself (a host freeing its extensions): nothing of it is touched after.
    const bool liberer = Liberable(etat_.load(std::memory_order_acquire));
    int32_t r;
    try {
      r = c->_Release();
    } catch (...) {
      r = -1;
    }
    if (r == 0 && liberer) DetruireSoiMeme();
    return r;
  }
  // The count and the flags change in one word: the release that takes the
  // count to 0 decides from what it read, and touches nothing after unless
  // it frees.
  const uint32_t apres = etat_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if ((apres & kCompte) == 0 && Liberable(apres)) DetruireSoiMeme();
  return static_cast<int32_t>(apres & kCompte);
}

void TObjetInterfacable::DetruireSoiMeme() {
  try {
    delete this;
  } catch (...) {
  }
}

void TObjetInterfacable::Liberer() {
  if (conteneur_) {
    etat_.fetch_or(kLibererAZero, std::memory_order_acq_rel);
    return;
  }
  // Set in the word that holds the count: when nothing references the object
  // it goes now, otherwise the release that takes the count to 0 sees the
  // flags and frees it.
  const uint32_t avant = etat_.fetch_or(kLibererAZero | kConstruit, std::memory_order_acq_rel);
  if ((avant & kCompte) == 0) DetruireSoiMeme();
}

bool TObjetInterfacable::AttacherConteneur(IInterface* conteneur) {
  if (conteneur_) return false;
  conteneur_ = conteneur;
  for (uint32_t n = etat_.fetch_and(~kCompte, std::memory_order_acq_rel) & kCompte; n > 0; --n) conteneur_->_AddRef();
  return true;
}

}  // namespace tq
