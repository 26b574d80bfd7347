/*
 * Keeps the control tree consistent from both ends: a control's parent_ and its place in the
 * parent's enfants_ change together. Neither link owns the other control, and changes of place or
 * state call Invalider.
 */
#include "ui/controls/noyau/controle.h"

#include <algorithm>

namespace tq {

TControle::TControle(bool fenetre) : TObjetInterfacable(nullptr, false), fenetre_(fenetre) { ApresConstruction(); }

TControle::~TControle() {
  Detacher();
  // Children are not deleted, only left without a parent.
  for (TControle* e : enfants_) e->parent_ = nullptr;
}

void TControle::Detacher() {
  if (!parent_) return;
  auto& f = parent_->enfants_;
  f.erase(std::remove(f.begin(), f.end(), this), f.end());
  parent_->Invalider();
  parent_ = nullptr;
}

void TControle::SetLimites(const TRectangle& r) {
  // Compared before limites_ is overwritten; a mere move does not call Redimensionne.
  const bool taille = r.Largeur() != limites_.Largeur() || r.Hauteur() != limites_.Hauteur();
  limites_ = r;
  Invalider();
  if (taille) Redimensionne();
}

void TControle::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Invalider();
}

void TControle::SetActif(bool v) {
  if (v == actif_) return;
  actif_ = v;
  Invalider();
}

// A parent that is not a TControle becomes null, which detaches the control.
void TControle::SetParent(IControle* p) { SetParentControle(dynamic_cast<TControle*>(p)); }

void TControle::SetParentControle(TControle* p) {
  if (p == parent_) return;
  // A graphic control has no children: the platform refuses such a parent.
  if (p && !p->fenetre_) return;
  for (TControle* a = p; a; a = a->parent_)
    if (a == this) return;  // no cycle
  Detacher();
  parent_ = p;
  if (p) {
    p->enfants_.push_back(this);
    p->Invalider();
  }
}

}  // namespace tq
