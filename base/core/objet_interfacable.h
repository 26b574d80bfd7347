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
  virtual void ApresConstruction() { etat_.fetch_or(kConstruit, std::memory_order_release); }

  int32_t CompteurReferences() const { return static_cast<int32_t>(etat_.load(std::memory_order_relaxed) & kCompte); }
  IInterface* Conteneur() const { return conteneur_; }
  bool LibererAZero() const { return etat_.load(std::memory_order_acquire) & kLibererAZero; }
  void SetLibererAZero(bool v);
  bool EstConstruit() const { return etat_.load(std::memory_order_acquire) & kConstruit; }

 protected:
  // Looks iid up among the interfaces of the class; *out is cleared first. No count.
  virtual bool ChercherInterface(const TGUID& iid, void** out);

 private:
  // The reference count and the two flags in one atomic word, so that a
  // release decides to free from the value its own decrement read.
  static constexpr uint32_t kCompte = (1u << 30) - 1;
  static constexpr uint32_t kLibererAZero = 1u << 30;
  static constexpr uint32_t kConstruit = 1u << 31;
  static bool Liberable(uint32_t etat) { return (etat & kLibererAZero) && (etat & kConstruit); }
  void DetruireSoiMeme();

  std::atomic<uint32_t> etat_;
  IInterface* conteneur_ = nullptr;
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
