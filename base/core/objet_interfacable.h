// TObjetInterfacable: the reference-counted base of most classes. It can be
// attached to a container, after which every reference counted on it is
// counted on the container, so that a group of objects lives as one.
//
// Create objects with Nouveau<T>(...): construction is complete only then, and
// a release that reaches 0 before it never frees the object.
//
// A class that implements interfaces lists them once:
//   TQ_INTERFACES(TObjetInterfacable, IFoo, IBar)
#pragma once

#include <atomic>
#include <cstdint>

#include "base/core/interface.h"
#include "base/core/objet.h"

namespace tq {

struct IAvecConteneur : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  virtual bool AttacherConteneur(IInterface* conteneur) = 0;
};

struct ILiberable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{28853946-B73F-4638-98F3-333F9DDC32A0}");
  virtual void Liberer() = 0;
};

class TObjetInterfacable : public TObject, public virtual IAvecConteneur, public virtual ILiberable {
 public:
  TQ_CLASSE(TObjetInterfacable, TObject)

  // conteneur is stored uncounted; with it, references count on it from the first.
  explicit TObjetInterfacable(IInterface* conteneur = nullptr, bool libererAZero = true);
  ~TObjetInterfacable() override;

  int32_t QueryInterface(const TGUID& iid, void** out) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  // Frees at once when unattached and unreferenced, else frees at the last release.
  void Liberer() override;
  void LibererParCollecteur() override { Liberer(); }
  // One-way: false when a container is already attached.
  bool AttacherConteneur(IInterface* conteneur) override;

  // Marks construction complete; called by Nouveau. Overrides call the base.
  virtual void ApresConstruction() { construit_.store(true, std::memory_order_release); }

  int32_t CompteurReferences() const { return compteur_.load(std::memory_order_relaxed); }
  IInterface* Conteneur() const { return conteneur_; }
  bool LibererAZero() const { return libererAZero_.load(std::memory_order_acquire); }
  void SetLibererAZero(bool v) { libererAZero_.store(v, std::memory_order_release); }
  bool EstConstruit() const { return construit_.load(std::memory_order_acquire); }

 protected:
  // Looks iid up among the interfaces of the class; *out is cleared first. No count.
  virtual bool ChercherInterface(const TGUID& iid, void** out);

 private:
  void DetruireSoiMeme();

  std::atomic<int32_t> compteur_{0};
  IInterface* conteneur_ = nullptr;
  // Atomic: another thread's release may read them while they change.
  std::atomic<bool> libererAZero_;
  std::atomic<bool> construit_{false};
};

template <class T, class... A>
T* Nouveau(A&&... args) {
  T* o = new T(std::forward<A>(args)...);
  o->ApresConstruction();
  return o;
}

}  // namespace tq

#define TQ_INTERFACES(Parent, ...)                                              \
 protected:                                                                     \
  bool ChercherInterface(const ::tq::TGUID& iid, void** out) override {         \
    return ::tq::ChercherParmi<__VA_ARGS__>(this, iid, out) ||                  \
           Parent::ChercherInterface(iid, out);                                 \
  }                                                                             \
                                                                                \
 public:
