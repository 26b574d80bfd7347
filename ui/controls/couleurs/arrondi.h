// The rounded outline of a control: TWZCustomArrondi holds its settings
// (radius, rounded corners, whether they follow the nearest rounded parent,
// border) and builds, applies and frames the rounded window region. A control
// offers them to others through IContourArrondi, answered by its
// TWZCustomArrondi (TControleContourArrondi does that forwarding).
#pragma once

#include <cstdint>
#include <optional>

#include "base/core/interface.h"
#include "ui/controls/couleurs/couleur_active.h"
#include "ui/controls/noyau/controle.h"
#include "ui/controls/noyau/region.h"

namespace tq {

class TCanevas;

enum TCoinsArrondisKind : uint8_t { akHautGauche, akBasGauche, akHautDroit, akBasDroit };
// A set of corners as stored: bit 1 << kind (top-left 1, bottom-left 2,
// top-right 4, bottom-right 8).
using TCoinsArrondis = uint8_t;
constexpr TCoinsArrondis Coin(TCoinsArrondisKind k) { return static_cast<TCoinsArrondis>(1u << k); }
inline constexpr TCoinsArrondis kCoinsArrondisDefaut = 14;  // all but the top-left

// The platform's round rectangle: the pixels of (g, h, d - 1, b - 1), its
// corners cut by ellipses of that size (clamped to the rectangle).
TRegion RegionRectangleArrondi(int g, int h, int d, int b, int largeurEllipse, int hauteurEllipse);

// The pixels of r (a platform round rectangle one pixel larger) with the
// corners of the set rounded to the radius, which the smaller side replaces
// when the rectangle is less than twice the radius; false when no region
// could be made.
bool CreerRegionArrondie(TRegion& region, const TRectangle& r, int rayon, TCoinsArrondis coins);

struct IContourArrondi : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{0DFAF31E-B697-40A4-917B-A68180A263B6}");
  virtual int32_t GetRayonCourbure() = 0;
  virtual void SetRayonCourbure(int32_t r) = 0;
  virtual bool GetParentRayonCourbure() = 0;
  virtual void SetParentRayonCourbure(bool b) = 0;
  virtual TCoinsArrondis GetCoinsArrondis() = 0;
  virtual void SetCoinsArrondis(TCoinsArrondis c) = 0;
  virtual bool GetParentCoinsArrondis() = 0;
  virtual void SetParentCoinsArrondis(bool b) = 0;
  virtual bool GetBordure() = 0;
  virtual void SetBordure(bool b) = 0;
  virtual uint32_t GetLargeurBordure() = 0;
  virtual void SetLargeurBordure(uint32_t w) = 0;
  virtual TWZCouleurActive* GetCouleurBordure() = 0;
  virtual void SetCouleurBordure(TWZCouleurActive* c) = 0;
  virtual bool GetRegionARefaire() = 0;
  virtual void SetRegionARefaire(bool b) = 0;
  virtual void DessinerContour(bool fenetre, TCanevas* canevas, const TRectangle& r,
                               std::optional<TRegion>& region) = 0;
  virtual void RafraichirCadre() = 0;
};

class TWZCustomArrondi {
 public:
  // controle must outlive it.
  explicit TWZCustomArrondi(TControle* controle);
  TWZCustomArrondi(const TWZCustomArrondi&) = delete;
  TWZCustomArrondi& operator=(const TWZCustomArrondi&) = delete;

  int32_t GetRayonCourbure() const { return rayon_; }
  void SetRayonCourbure(int32_t r);
  bool GetParentRayonCourbure() const { return parentRayon_; }
  void SetParentRayonCourbure(bool b);
  TCoinsArrondis GetCoinsArrondis() const { return coins_; }
  void SetCoinsArrondis(TCoinsArrondis c);
  bool GetParentCoinsArrondis() const { return parentCoins_; }
  void SetParentCoinsArrondis(bool b);
  bool GetBordure() const { return bordure_; }
  void SetBordure(bool b);
  uint32_t GetLargeurBordure() const { return largeurBordure_; }
  void SetLargeurBordure(uint32_t w);
  TWZCouleurActive* GetCouleurBordure() { return &couleurBordure_; }
  // Keeps its own pair (its colours change through the pair) and repaints.
  void SetCouleurBordure(TWZCouleurActive* c);
  bool GetRegionARefaire() const { return regionARefaire_; }
  void SetRegionARefaire(bool b) { regionARefaire_ = b; }

  // After the control painted. fenetre: the region becomes the window's
  // region (region then holds what the window was given); otherwise the
  // region stays the caller's and is only framed. The frame is drawn on the
  // control's whole-window canvas.
  void DessinerContour(bool fenetre, TCanevas* canevas, const TRectangle& r, std::optional<TRegion>& region);
  // The window gives its frame again, when it exists and has a parent.
  void RafraichirCadre();

  static void PropagerRayonCourbure(TControle* controle, int32_t r);
  static bool ChercherRayonCourbureParent(TControle* controle, int32_t& r);
  static void PropagerCoinsArrondis(TControle* controle, TCoinsArrondis c);
  static bool ChercherCoinsArrondisParent(TControle* controle, TCoinsArrondis& c);

 private:
  void Encadrer(const TRegion& region);

  int32_t rayon_ = 8;
  TCoinsArrondis coins_ = kCoinsArrondisDefaut;
  bool bordure_ = false;
  uint32_t largeurBordure_ = 2;
  TWZCouleurActive couleurBordure_;
  bool parentRayon_ = true;
  bool parentCoins_ = true;
  bool regionARefaire_ = true;
  bool garde_ = false;  // while the region is given to the window
  TControle* controle_;
};

// A control whose IContourArrondi is its Arrondi.
class TControleContourArrondi : public TControle, public virtual IContourArrondi {
 public:
  TQ_CLASSE(TControleContourArrondi, TControle)
  TQ_INTERFACES(TControle, IContourArrondi)

  explicit TControleContourArrondi(bool fenetre = true) : TControle(fenetre), Arrondi(this) {}

  TWZCustomArrondi Arrondi;
  // The control's own window-region field, given to DessinerContour.
  std::optional<TRegion> RegionContour;

  int32_t GetRayonCourbure() override { return Arrondi.GetRayonCourbure(); }
  void SetRayonCourbure(int32_t r) override { Arrondi.SetRayonCourbure(r); }
  bool GetParentRayonCourbure() override { return Arrondi.GetParentRayonCourbure(); }
  void SetParentRayonCourbure(bool b) override { Arrondi.SetParentRayonCourbure(b); }
  TCoinsArrondis GetCoinsArrondis() override { return Arrondi.GetCoinsArrondis(); }
  void SetCoinsArrondis(TCoinsArrondis c) override { Arrondi.SetCoinsArrondis(c); }
  bool GetParentCoinsArrondis() override { return Arrondi.GetParentCoinsArrondis(); }
  void SetParentCoinsArrondis(bool b) override { Arrondi.SetParentCoinsArrondis(b); }
  bool GetBordure() override { return Arrondi.GetBordure(); }
  void SetBordure(bool b) override { Arrondi.SetBordure(b); }
  uint32_t GetLargeurBordure() override { return Arrondi.GetLargeurBordure(); }
  void SetLargeurBordure(uint32_t w) override { Arrondi.SetLargeurBordure(w); }
  TWZCouleurActive* GetCouleurBordure() override { return Arrondi.GetCouleurBordure(); }
  void SetCouleurBordure(TWZCouleurActive* c) override { Arrondi.SetCouleurBordure(c); }
  bool GetRegionARefaire() override { return Arrondi.GetRegionARefaire(); }
  void SetRegionARefaire(bool b) override { Arrondi.SetRegionARefaire(b); }
  void DessinerContour(bool fenetre, TCanevas* canevas, const TRectangle& r,
                       std::optional<TRegion>& region) override {
    Arrondi.DessinerContour(fenetre, canevas, r, region);
  }
  void RafraichirCadre() override { Arrondi.RafraichirCadre(); }

 protected:
  // A resize rebuilds the region at the next outline drawing.
  void Redimensionne() override { Arrondi.SetRegionARefaire(true); }
};

}  // namespace tq
