/*
 * Climbs the parent chain to find skin data, and pushes it down the control tree. The two holders
 * meet the tree through ISkinnable: setting data on one cascades to the skinned children, whose
 * setters then carry it into their own subtrees. Both use the same search and cascade, but one
 * keeps the pointer itself and the other reads and writes it in the pack control. A pointer that
 * does not change is not passed on again.
 */
#include "ui/controls/habillage/skinnable.h"

#include <vector>

namespace tq {

namespace {

Ref<ISkinnable> Skinnable(TControle* c) { return Interroger<ISkinnable>(static_cast<IInterface*>(c)); }

}  // namespace

bool TOutilSkinnable::ChercherSkinDataParent(TControle* controle, TWZbsSkinData*& d) {
  d = nullptr;
  // The climb starts at the parent, so the control's own data never counts. An ancestor with
  // EnConception set may stop it with d still null and a true result.
  for (TControle* p = controle ? controle->ParentControle() : nullptr; p; p = p->ParentControle())
    if (Ref<ISkinnable> s = Skinnable(p); s && s->AvecSkinData()) {
      d = s->GetWZSkinData();
      return true;
    }
  return false;
}

bool TOutilSkinnable::ChercherSkinData(TControle* controle, TWZbsSkinData*& d) {
  if (Ref<ISkinnable> s = Skinnable(controle); s && s->AvecSkinData()) {
    d = s->GetWZSkinData();
    return true;
  }
  return ChercherSkinDataParent(controle, d);
}

void TOutilSkinnable::PropagerSkinData(TControle* controle, TWZbsSkinData* d) {
  // Only a windowed control can have children, so others end the recursion.
  if (!controle || !controle->EstFenetre()) return;
  // (a copy: a child's setter may change the tree)
  for (TControle* e : std::vector<TControle*>(controle->Enfants())) {
    if (Ref<ISkinnable> s = Skinnable(e)) {
      // Data the child already has shields its whole branch from a new skin, while null is handed
      // to it all the same.
      if (!s->AvecSkinData() || !d) s->SetWZSkinData(d);
    } else {
      PropagerSkinData(e, d);
    }
  }
}

void TWZCustomSkinnable::SetWZSkinData(TWZbsSkinData* d) {
  if (d == donnees_) return;
  // Stored before the cascade, so code run by a child's change already reads the new pointer here.
  donnees_ = d;
  TOutilSkinnable::PropagerSkinData(proprietaire_, d);
  if (d && surChangement_) surChangement_(d);
}

bool TWZCustomSkinnable::AvecSkinData() const { return donnees_ || proprietaire_->EnConception; }

bool TWZCustomSkinnable::ReprendreSkinDataParent() {
  TWZbsSkinData* d;
  if (!TOutilSkinnable::ChercherSkinDataParent(proprietaire_, d)) return false;
  SetWZSkinData(d);
  return true;
}

void TWZCustomSkinnable::AssurerSkinData() {
  if (!AvecSkinData()) ReprendreSkinDataParent();
}

void TWZCustomSkinnable::OublierSkinData(bool propager) {
  if (propager)
    SetWZSkinData(nullptr);
  else
    donnees_ = nullptr;
}

void TWZBSCustomSkinnable::EchangerSkinData(bool ecrire, bool propager, TWZbsSkinData*& d) {
  const TFamilleSkinPack famille = proprietaire_->Famille();
  if (famille == TFamilleSkinPack::Aucune) {
    if (!ecrire) d = nullptr;
    return;
  }
  if (!ecrire) {
    d = proprietaire_->SkinData();
    return;
  }
  if (proprietaire_->SkinData() == d) return;
  proprietaire_->SetSkinData(d);
  if (!d && famille != TFamilleSkinPack::Edition) proprietaire_->IndexObjetSkin = -1;
  if (propager && d) TOutilSkinnable::PropagerSkinData(proprietaire_, d);
}

TWZbsSkinData* TWZBSCustomSkinnable::GetWZSkinData() {
  TWZbsSkinData* d = nullptr;
  EchangerSkinData(false, false, d);
  return d;
}

void TWZBSCustomSkinnable::SetWZSkinData(TWZbsSkinData* d) {
  EchangerSkinData(true, true, d);
  if (d && surChangement_) surChangement_(d);
}

bool TWZBSCustomSkinnable::AvecSkinData() const { return proprietaire_->SkinData() || proprietaire_->EnConception; }

bool TWZBSCustomSkinnable::ReprendreSkinDataParent() {
  TWZbsSkinData* d;
  if (!TOutilSkinnable::ChercherSkinDataParent(proprietaire_, d)) return false;
  SetWZSkinData(d);
  return true;
}

void TWZBSCustomSkinnable::OublierSkinData(bool) {
  TWZbsSkinData* aucune = nullptr;
  EchangerSkinData(true, false, aucune);
}

}  // namespace tq
