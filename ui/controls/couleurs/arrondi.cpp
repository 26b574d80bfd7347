/*
 * Changing what shapes the outline marks the region stale and asks for a repaint; the region is
 * rebuilt later, when DessinerContour runs, and framed there if a border is wanted. The radius and
 * the corner set also travel through the control tree: a setter pushes its value down to the
 * rounded descendants that follow, and their own setters look up to the nearest rounded ancestor
 * to decide whether they still follow. A value must therefore be stored before it is pushed.
 */
#include "ui/controls/couleurs/arrondi.h"

#include <algorithm>

#include "base/dialogue/message.h"
#include "ui/controls/noyau/canevas.h"

namespace tq {

TRegion RegionRectangleArrondi(int g, int h, int d, int b, int largeurEllipse, int hauteurEllipse) {
  return TRegion::RectangleArrondi(g, h, d - 1, b - 1, largeurEllipse, hauteurEllipse);
}

bool CreerRegionArrondie(TRegion& region, const TRectangle& r, int rayon, TCoinsArrondis coins) {
  const int w = r.Largeur(), h = r.Hauteur();
  if (w < 2 * rayon || h < 2 * rayon) rayon = std::min(w, h);
  // The added 1 cancels the 1 that RegionRectangleArrondi takes off. For edges 0, 0, 100, 40 and
  // radius 8, the platform gets 0, 0, 100, 40 with ellipses of 17; with the set 14 only bit 1 is
  // missing, so the 8 by 8 square at 0, 0 is joined back.
  region = RegionRectangleArrondi(r.Gauche, r.Haut, r.Droite + 1, r.Bas + 1, 2 * rayon + 1, 2 * rayon + 1);
  // The corners left out of the set are squared again.
  const struct {
    TCoinsArrondisKind coin;
    int g, h;
  } carres[] = {{akHautGauche, r.Gauche, r.Haut},
                {akHautDroit, r.Droite - rayon, r.Haut},
                {akBasGauche, r.Gauche, r.Bas - rayon},
                {akBasDroit, r.Droite - rayon, r.Bas - rayon}};
  for (const auto& c : carres)
    if (!(coins & Coin(c.coin))) region = region.Union(TRegion::Rectangle(c.g, c.h, c.g + rayon, c.h + rayon));
  return true;
}

TWZCustomArrondi::TWZCustomArrondi(TControle* controle)
    : couleurBordure_(controle, 0xB3B3B3, 0xB3B3B3), controle_(controle) {}

void TWZCustomArrondi::SetRayonCourbure(int32_t r) {
  if (r == rayon_) return;
  int32_t duParent;
  // A radius unlike the nearest rounded ancestor's ends the following. While the control loads,
  // the flag is left as it stands.
  if (parentRayon_ && !controle_->EnLecture && ChercherRayonCourbureParent(controle_, duParent) && duParent != r)
    parentRayon_ = false;
  // Must come before the push: a following child's setter reads this radius back through
  // ChercherRayonCourbureParent, and on finding the old one it would stop following.
  rayon_ = r;
  PropagerRayonCourbure(controle_, r);
  regionARefaire_ = true;
  controle_->Invalider();
}

void TWZCustomArrondi::SetParentRayonCourbure(bool b) {
  parentRayon_ = b;
  int32_t duParent;
  if (b && !controle_->EnLecture && ChercherRayonCourbureParent(controle_, duParent)) {
    rayon_ = duParent;
    regionARefaire_ = true;
    controle_->Invalider();
  }
}

void TWZCustomArrondi::SetCoinsArrondis(TCoinsArrondis c) {
  if (c == coins_) return;
  TCoinsArrondis duParent;
  if (parentCoins_ && !controle_->EnLecture && ChercherCoinsArrondisParent(controle_, duParent) && duParent != c)
    parentCoins_ = false;
  // Stored before the push for the same reason as the radius.
  coins_ = c;
  PropagerCoinsArrondis(controle_, c);
  regionARefaire_ = true;
  controle_->Invalider();
}

void TWZCustomArrondi::SetParentCoinsArrondis(bool b) {
  parentCoins_ = b;
  TCoinsArrondis duParent;
  if (b && !controle_->EnLecture && ChercherCoinsArrondisParent(controle_, duParent)) {
    coins_ = duParent;
    regionARefaire_ = true;
    controle_->Invalider();
  }
}

void TWZCustomArrondi::SetBordure(bool b) {
  if (b == bordure_) return;
  bordure_ = b;
  regionARefaire_ = true;
  controle_->Invalider();
}

void TWZCustomArrondi::SetLargeurBordure(uint32_t w) {
  if (w == largeurBordure_) return;
  largeurBordure_ = w;
  regionARefaire_ = true;
  controle_->Invalider();
}

void TWZCustomArrondi::SetCouleurBordure(TWZCouleurActive*) { controle_->Invalider(); }

void TWZCustomArrondi::Encadrer(const TRegion& region) {
  TCanevas* fenetre = controle_->CanevasFenetre();
  if (!fenetre) return;
  // The brush is put back afterwards, so other drawing on the window's canvas doesn't inherit the
  // border's colour and style.
  const TBrosse avant = fenetre->Brosse;
  fenetre->Brosse.Couleur = couleurBordure_.GetCouleur(controle_->Actif());
  fenetre->Brosse.Style = TStyleBrosse::Plein;
  fenetre->EncadrerRegion(region, static_cast<int>(largeurBordure_), static_cast<int>(largeurBordure_));
  fenetre->Brosse = avant;
}

void TWZCustomArrondi::DessinerContour(bool fenetre, TCanevas* canevas, const TRectangle& r,
                                       std::optional<TRegion>& region) {
  if (garde_) return;
  const TColor brosse = canevas ? canevas->Brosse.Couleur : 0;
  if (canevas) canevas->Brosse.Couleur = couleurBordure_.GetCouleur(controle_->Actif());
  if (fenetre && controle_->FenetreCreee()) {
    if (regionARefaire_) {
      TRegion nouvelle;
      if (CreerRegionArrondie(nouvelle, r, rayon_, coins_)) {
        // The caller's region takes a copy, since the original is moved into the window next.
        region = nouvelle;
        // regionARefaire_ is still set during this call, so a drawing nested in it would build and
        // give the region again; garde_ turns it away.
        garde_ = true;
        controle_->SetRegionFenetre(std::move(nouvelle));
        garde_ = false;
      }
      regionARefaire_ = false;
      // The repaint finds regionARefaire_ cleared and goes straight to the frame, so the two don't
      // chase each other.
      controle_->Invalider();
    }
    if (bordure_ && largeurBordure_ > 0 && controle_->RegionFenetre()) Encadrer(*controle_->RegionFenetre());
  } else {
    if (fenetre && !controle_->EstFenetre() && controle_->EnConception)
      AfficherMessage(true, "Le composant doit dériver de TwinControl pour que son contour soit arrondissable", "",
                      TGenreMessage::Alerte, kBoutonsFermer);
    // Without a border to draw nothing is built here and regionARefaire_ stays set, which leaves
    // the build to the first drawing that has one.
    if (bordure_ && largeurBordure_ > 0 && controle_->FenetreCreee()) {
      if (regionARefaire_) {
        region.reset();
        TRegion nouvelle;
        if (CreerRegionArrondie(nouvelle, r, rayon_, coins_)) region = std::move(nouvelle);
        regionARefaire_ = false;
      }
      if (region) Encadrer(*region);
    }
  }
  if (canevas) canevas->Brosse.Couleur = brosse;
}

void TWZCustomArrondi::RafraichirCadre() {
  if (controle_->FenetreCreee() && (controle_->ParentControle() || controle_->EstFiche)) controle_->RecalculerCadre();
}

void TWZCustomArrondi::PropagerRayonCourbure(TControle* controle, int32_t r) {
  if (!controle->EstFenetre()) return;
  // The loop runs over a copy of the child list, so a setter that alters the list can't upset it.
  // A rounded child ends the descent: its setter carries the value on, and one that doesn't follow
  // shields its whole subtree. Other children are passed through.
  for (TControle* e : std::vector<TControle*>(controle->Enfants())) {
    if (Ref<IContourArrondi> c = Interroger<IContourArrondi>(static_cast<IInterface*>(e))) {
      if (c->GetParentRayonCourbure()) c->SetRayonCourbure(r);
    } else {
      PropagerRayonCourbure(e, r);
    }
  }
}

bool TWZCustomArrondi::ChercherRayonCourbureParent(TControle* controle, int32_t& r) {
  // Starts above the control itself and stops at the first rounded ancestor; r is left untouched
  // when there is none.
  for (TControle* p = controle->ParentControle(); p; p = p->ParentControle())
    if (Ref<IContourArrondi> c = Interroger<IContourArrondi>(static_cast<IInterface*>(p))) {
      r = c->GetRayonCourbure();
      return true;
    }
  return false;
}

void TWZCustomArrondi::PropagerCoinsArrondis(TControle* controle, TCoinsArrondis coins) {
  if (!controle->EstFenetre()) return;
  for (TControle* e : std::vector<TControle*>(controle->Enfants())) {
    if (Ref<IContourArrondi> c = Interroger<IContourArrondi>(static_cast<IInterface*>(e))) {
      if (c->GetParentCoinsArrondis()) c->SetCoinsArrondis(coins);
    } else {
      PropagerCoinsArrondis(e, coins);
    }
  }
}

bool TWZCustomArrondi::ChercherCoinsArrondisParent(TControle* controle, TCoinsArrondis& coins) {
  for (TControle* p = controle->ParentControle(); p; p = p->ParentControle())
    if (Ref<IContourArrondi> c = Interroger<IContourArrondi>(static_cast<IInterface*>(p))) {
      coins = c->GetCoinsArrondis();
      return true;
    }
  return false;
}

}  // namespace tq
