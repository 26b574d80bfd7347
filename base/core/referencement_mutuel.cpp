/*
 * Lets links find one another by GUID through a shared map, which each link enters in its
 * constructor and leaves in its destructor.
 */
#include "base/core/referencement_mutuel.h"

namespace tq {

Ref<ILienInterfaces> TReferencementMutuelDInterfaces::Lien(const TGUID& guid) {
  auto it = liens_.find(guid);
  if (it != liens_.end()) return Ref<ILienInterfaces>(it->second);
  // The constructor enters the new link in liens_, so nothing is inserted here.
  return Ref<ILienInterfaces>(Nouveau<TLienInterfaces>(this, guid));
}

void TReferencementMutuelDInterfaces::Enregistrer(const TGUID& guid, TLienInterfaces* lien) {
  if (lien)
    liens_[guid] = lien;
  else
    liens_.erase(guid);
}

TLienInterfaces::TLienInterfaces(TReferencementMutuelDInterfaces* registre, const TGUID& guid)
    : TObjetInterfacable(nullptr, true), registre_(registre), guid_(guid) {
  registre_->Enregistrer(guid_, this);
}

TLienInterfaces::~TLienInterfaces() {
  registre_->Enregistrer(guid_, nullptr);
  // Tested after the removal above, so the last link reads 0; registre_ must not be used past this
  // point.
  if (registre_->NombreLiens() == 0) delete registre_;
}

Ref<IInterface> TLienInterfaces::GetInterfaceLien(const TGUID& guid) {
  return registre_->Lien(guid)->GetInterface();
}

void TLienInterfaces::SetInterfaceLien(const TGUID& guid, IInterface* i) {
  registre_->Lien(guid)->SetInterface(i);
}

}  // namespace tq
