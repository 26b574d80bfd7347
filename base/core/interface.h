// Interfaces and the one counted-reference pointer.
//
// An interface is an abstract class deriving virtually from IInterface and
// carrying its identity as `static constexpr TGUID IID`:
//
//   struct ILiberable : virtual IInterface {
//     static constexpr TGUID IID = TGUID::Lire("{28853946-B73F-4638-98F3-333F9DDC32A0}");
//     virtual void Liberer() = 0;
//   };
//
// A counted reference is always a Ref<I>; nothing else calls _AddRef/_Release.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/core/guid.h"

namespace tq {

inline constexpr int32_t S_OK = 0;
inline constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002u);

struct IInterface {
  static constexpr TGUID IID = TGUID::Lire("{00000000-0000-0000-C000-000000000046}");
  // On success *out points at the asked interface (of the type whose IID it
  // is) and holds one counted reference; otherwise *out is null.
  virtual int32_t QueryInterface(const TGUID& iid, void** out) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  ~IInterface() = default;
};

template <class I>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(I* p) : p_(p) {
    if (p_) p_->_AddRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  // Only where J* converts to I* (J is I or derives from it): any other cast
  // goes through Interroger, which asks the object. A compile error here
  // ("constraints not satisfied") marks such a cast.
  template <class J>
    requires std::is_convertible_v<J*, I*>
  Ref(const Ref<J>& o) : Ref(static_cast<I*>(o.get())) {}
  template <class J>
    requires std::is_convertible_v<J*, I*>
  Ref(Ref<J>&& o) noexcept : p_(o.Detacher()) {}
  ~Ref() { Vider(); }

  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Takes over a reference already counted (as QueryInterface hands out).
  static Ref Adopter(I* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  // Gives up the reference without releasing it.
  I* Detacher() { return std::exchange(p_, nullptr); }

  void Vider() {
    if (I* p = std::exchange(p_, nullptr)) p->_Release();
  }

  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// The interface I of an object, counted; empty when it does not support it.
template <class I>
Ref<I> Interroger(IInterface* o) {
  void* p = nullptr;
  if (o && o->QueryInterface(I::IID, &p) == S_OK) return Ref<I>::Adopter(static_cast<I*>(p));
  return {};
}
template <class I, class J>
Ref<I> Interroger(const Ref<J>& o) {
  return Interroger<I>(static_cast<IInterface*>(o.get()));
}

inline bool Supporte(IInterface* o, const TGUID& iid) {
  void* p = nullptr;
  if (!o || o->QueryInterface(iid, &p) != S_OK) return false;
  // Every interface derives from IInterface; the found one is released through
  // the object itself, which counts the same references.
  o->_Release();
  return true;
}

// For ChercherInterface overrides: *out = the first of I... whose IID matches.
template <class... I, class Self>
bool ChercherParmi(Self* self, const TGUID& iid, void** out) {
  return ((iid == I::IID ? (*out = static_cast<I*>(self), true) : false) || ...);
}

}  // namespace tq
