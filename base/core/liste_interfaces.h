// TListeInterfaces: an ordered list of counted interface references that any
// thread may use (the class library's interface list). Interfaces are
// compared by identity of their IInterface.
#pragma once

#include <mutex>
#include <vector>

#include "base/core/interface.h"
#include "base/core/objet.h"

namespace tq {

class TListeInterfaces : public TObject {
 public:
  TQ_CLASSE(TListeInterfaces, TObject)

  TListeInterfaces() = default;
  ~TListeInterfaces() override;

  int Count() const;
  // Empty when i is out of bounds.
  Ref<IInterface> Item(int i) const;
  int Ajouter(IInterface* intf);
  int IndexDe(IInterface* intf) const;
  // Removes intf; answers its former index or -1.
  int Retirer(IInterface* intf);
  void Vider();
  // The references at this moment, for walking without the lock.
  std::vector<Ref<IInterface>> Copie() const;

 private:
  mutable std::mutex verrou_;
  std::vector<Ref<IInterface>> items_;
};

}  // namespace tq
