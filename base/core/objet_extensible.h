// TObjetInterfacableExtensible: an interfaced object to which other objects add
// interfaces at run time. An added object is attached to this one as its
// container, so the group lives and dies as one and a query made on either
// answers the interfaces of the whole group.
//
// The extensible object must be referenced (count above 0) when an interface
// is added; the added object must not have a container yet. An added object
// created with free-at-zero is freed with the extensible object.
#pragma once

#include <map>
#include <memory>

#include "base/core/objet_interfacable.h"

namespace tq {

struct IInterfaceExtensible : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{E9500582-8844-43F5-AF12-3923B0E5892D}");
  // Adds the interface iid of objet; false (and no other effect) when objet
  // does not support iid, iid is already added, or objet has a container.
  virtual bool AjouterInterface(const TGUID& iid, IAvecConteneur* objet) = 0;
};

class TObjetInterfacableExtensible : public TObjetInterfacable, public virtual IInterfaceExtensible {
 public:
  TQ_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable)
  using TObjetInterfacable::TObjetInterfacable;
  ~TObjetInterfacableExtensible() override;

  bool AjouterInterface(const TGUID& iid, IAvecConteneur* objet) override;

 protected:
  // The class's own interfaces first, then the added ones.
  bool ChercherInterface(const TGUID& iid, void** out) override;

 private:
  struct TExtension {
    void* interface;            // the added interface, as QueryInterface gave it
    IInterface* objet;          // the extension, attached to this object
    TObjetInterfacable* aLiberer;  // freed with this object (it was free-at-zero)
  };
  struct TOrdreGuid {
    bool operator()(const TGUID& a, const TGUID& b) const { return GuidInferieur(a, b); }
  };
  // Created on the first addition. Its references count on this object and
  // are neutralised, so the table never keeps its owner alive.
  std::unique_ptr<std::map<TGUID, TExtension, TOrdreGuid>> extensions_;
};

}  // namespace tq
