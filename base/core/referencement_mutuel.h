// Mutual references between two counted objects that must not keep each other
// alive: each party is reached through a link, registered under a GUID, that
// holds an uncounted pointer to the party's interface. The parties count
// references to links only. A link reaches the other links of its registry by
// GUID.
//
// The registry has no owner: it frees itself when its last link is destroyed,
// so create it with Creer() and take at least one link from it at once. A weak
// pointer in a link goes stale when its object is freed: the parties clear or
// outlive the links they are set on. One thread only.
#pragma once

#include <map>

#include "base/core/objet_interfacable.h"

namespace tq {

struct ILienInterfaces : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{AD4279C9-5EB6-4632-A027-22506A81D04F}");
  // A counted copy of the interface the link refers to (empty when none).
  virtual Ref<IInterface> GetInterface() = 0;
  // Refers to i without counting a reference to it.
  virtual void SetInterface(IInterface* i) = 0;
  // GetInterface / SetInterface of the registry's link for guid (created when missing).
  virtual Ref<IInterface> GetInterfaceLien(const TGUID& guid) = 0;
  virtual void SetInterfaceLien(const TGUID& guid, IInterface* i) = 0;
};

class TLienInterfaces;

class TReferencementMutuelDInterfaces {
 public:
  static TReferencementMutuelDInterfaces* Creer() { return new TReferencementMutuelDInterfaces(); }
  TReferencementMutuelDInterfaces(const TReferencementMutuelDInterfaces&) = delete;
  TReferencementMutuelDInterfaces& operator=(const TReferencementMutuelDInterfaces&) = delete;

  // The link registered for guid, counted; a new one when there is none.
  Ref<ILienInterfaces> Lien(const TGUID& guid);
  int NombreLiens() const { return static_cast<int>(liens_.size()); }

 private:
  friend class TLienInterfaces;
  struct Ordre {
    bool operator()(const TGUID& a, const TGUID& b) const { return GuidInferieur(a, b); }
  };

  TReferencementMutuelDInterfaces() = default;
  ~TReferencementMutuelDInterfaces() = default;
  // nullptr removes guid.
  void Enregistrer(const TGUID& guid, TLienInterfaces* lien);

  // Uncounted; full addresses, which a GUID-to-cardinal association cannot hold.
  std::map<TGUID, TLienInterfaces*, Ordre> liens_;
};

class TLienInterfaces : public TObjetInterfacable, public ILienInterfaces {
 public:
  TQ_CLASSE(TLienInterfaces, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ILienInterfaces)

  // Registers itself in registre under guid; create with Nouveau.
  TLienInterfaces(TReferencementMutuelDInterfaces* registre, const TGUID& guid);
  // Unregisters; frees the registry when it was its last link.
  ~TLienInterfaces() override;

  Ref<IInterface> GetInterface() override { return Ref<IInterface>(interface_); }
  void SetInterface(IInterface* i) override { interface_ = i; }
  Ref<IInterface> GetInterfaceLien(const TGUID& guid) override;
  void SetInterfaceLien(const TGUID& guid, IInterface* i) override;

 private:
  TReferencementMutuelDInterfaces* registre_;  // uncounted
  TGUID guid_;
  IInterface* interface_ = nullptr;  // uncounted
};

}  // namespace tq
