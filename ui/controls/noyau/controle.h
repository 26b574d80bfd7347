// TControle: a node of the control tree, without a toolkit. It keeps what the
// controls' logic reads and changes (parent, ordered children, bounds,
// enabled and visible states, its window region) and counts what it asks of
// the window behind it (repaints, frame recomputations); the toolkit adapter
// derives from it and does them for real.
//
// Controls are components: references counted on them never free them (the
// owner that created a control deletes it), and interfaces are found by GUID
// through Interroger, as on every interfaced object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/ui/controles.h"
#include "ui/controls/noyau/region.h"

namespace tq {

class TCanevas;

class TControle : public TObjetInterfacable, public virtual IControle {
 public:
  TQ_CLASSE(TControle, TObjetInterfacable)

  // fenetre: a windowed control (one that has a window and children);
  // otherwise a graphic control drawn on its parent.
  explicit TControle(bool fenetre = true);
  // Leaves its parent; its children are left without one.
  ~TControle() override;
  TControle(const TControle&) = delete;
  TControle& operator=(const TControle&) = delete;

  std::string Nom;

  TRectangle Limites() const override { return limites_; }
  void SetLimites(const TRectangle& r) override;
  int Largeur() const { return limites_.Largeur(); }
  int Hauteur() const { return limites_.Hauteur(); }
  TRectangle RectangleClient() const { return {0, 0, Largeur(), Hauteur()}; }

  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override;
  bool Actif() const { return actif_; }
  virtual void SetActif(bool v);

  IControle* Parent() const override { return parent_; }
  // p must be a TControle (or null).
  void SetParent(IControle* p) override;
  TControle* ParentControle() const { return parent_; }
  // Appended at the end of the new parent's children.
  void SetParentControle(TControle* p);
  const std::vector<TControle*>& Enfants() const { return enfants_; }

  bool EstFenetre() const { return fenetre_; }
  // Whether the window behind a windowed control exists.
  bool FenetreCreee() const { return fenetre_ && fenetreCreee_; }
  void SetFenetreCreee(bool v) { fenetreCreee_ = v; }
  bool EstFiche = false;      // a form: a top-level window
  bool EnConception = false;  // at design time
  bool EnLecture = false;     // while being read from a form stream

  // Asks for a repaint (Invalidate).
  virtual void Invalider() { ++invalidations_; }
  uint64_t Invalidations() const { return invalidations_; }
  // The window gives its frame again (SetWindowPos with the frame changed).
  virtual void RecalculerCadre() { ++recalculsCadre_; }
  uint64_t RecalculsCadre() const { return recalculsCadre_; }

  // The window's region (SetWindowRgn); none for a plain rectangle.
  virtual void SetRegionFenetre(std::optional<TRegion> r) { region_ = std::move(r); }
  const std::optional<TRegion>& RegionFenetre() const { return region_; }
  // The canvas of the whole window, frame included; none until the adapter
  // (or a test) gives one. Not owned.
  virtual TCanevas* CanevasFenetre() { return canevasFenetre_; }
  void SetCanevasFenetre(TCanevas* c) { canevasFenetre_ = c; }

  // The background-erase message; skinned controls take their skin there.
  virtual void EffacerFond(TCanevas* canevas) {}

 protected:
  // After the bounds changed.
  virtual void Redimensionne() {}

 private:
  void Detacher();

  bool fenetre_;
  bool fenetreCreee_ = true;
  bool visible_ = true;
  bool actif_ = true;
  TRectangle limites_;
  TControle* parent_ = nullptr;
  std::vector<TControle*> enfants_;
  uint64_t invalidations_ = 0;
  uint64_t recalculsCadre_ = 0;
  std::optional<TRegion> region_;
  TCanevas* canevasFenetre_ = nullptr;
};

}  // namespace tq
