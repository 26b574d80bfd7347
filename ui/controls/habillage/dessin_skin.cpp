/*
 * Lays out and paints a glyph with its text, draws dotted frames and builds window regions for
 * skinned controls. DessinerGlypheTexte measures the text, gives the sizes to
 * CalculerPositionsGlypheTexte and draws at the positions it gets back. DessinerCadrePointille
 * takes each step of its walk from PointSuivantCadre. The brush and pen settings made here are not
 * restored on the canvas afterwards.
 */
#include "ui/controls/habillage/dessin_skin.h"

#include "ui/controls/couleurs/arrondi.h"

namespace tq {

void CalculerPositionsGlypheTexte(int disposition, const TRectangle& r, int gw, int& glypheHaut, int& glypheGauche,
                                  int& texteHaut, int& texteGauche, int marge, int s, int th, int tw, int gh) {
  const int cx = r.Gauche + r.Largeur() / 2;
  const int cy = r.Haut + r.Hauteur() / 2;
  const bool centre = marge == -1;
  switch (disposition) {
    case 0:
    case 1:
      glypheHaut = cy - gh / 2;
      texteHaut = cy - th / 2;
      if (disposition == 0) {
        // In a width of 100 from 0, with gw 16, tw 40 and s 4, the block is 60 wide: glyph at 50 -
        // 30 = 20, text at 50 + 30 - 40 = 40. With s 5 the half of 61 is still 30, so the gap
        // shrinks to 4.
        glypheGauche = centre ? cx - (gw + tw + s) / 2 : r.Gauche + marge;
        texteGauche = centre ? cx + (gw + tw + s) / 2 - tw : r.Gauche + marge + gw + s;
      } else if (centre) {
        texteGauche = cx - (gw + tw + s) / 2;
        glypheGauche = cx + (gw + tw + s) / 2 - gw;
      } else {
        // With a fixed margin the glyph is set against the right edge first, and the text is
        // placed back from it.
        glypheGauche = r.Droite - gw - marge;
        texteGauche = glypheGauche - s - tw;
      }
      break;
    case 2:
    case 3:
      // Same scheme with the axes exchanged: both are centred across, and the margin applies to
      // the top or the bottom.
      glypheGauche = cx - gw / 2;
      texteGauche = cx - tw / 2;
      if (disposition == 2) {
        glypheHaut = centre ? cy - (th + gh + s) / 2 : r.Haut + marge;
        texteHaut = centre ? cy + (th + gh + s) / 2 - th : glypheHaut + gh + s;
      } else if (centre) {
        texteHaut = cy - (th + gh + s) / 2;
        glypheHaut = cy + (th + gh + s) / 2 - gh;
      } else {
        glypheHaut = r.Bas - gh - marge;
        texteHaut = glypheHaut - s - th;
      }
      break;
    default:
      break;
  }
}

void DessinerGlypheTexte(TCanevas& canevas, const TRectangle& r, int marge, bool enfonce, int numero, int nombre,
                         const TImage32& image, std::string_view texte, int disposition, int espacement) {
  // A count of 0 or less is taken as a single glyph. A remainder is dropped: 50 pixels for 4
  // glyphs give 12 each.
  const int gw = image.Vide() ? 0 : image.Largeur() / (nombre > 0 ? nombre : 1);
  const int gh = image.Vide() ? 0 : image.Hauteur();
  TRectangle mesure;
  // DT_CALCRECT only sizes the rectangle and draws nothing; the layout needs this size before any
  // position is known.
  canevas.DessinerTexte(texte, mesure, DT_CALCRECT);
  canevas.Brosse.Style = TStyleBrosse::Vide;
  // These zeros are the positions used when the layout is not one of 0 to 3.
  int gHaut = 0, gGauche = 0, tHaut = 0, tGauche = 0;
  CalculerPositionsGlypheTexte(disposition, r, gw, gHaut, gGauche, tHaut, tGauche, marge, espacement,
                               mesure.Hauteur(), mesure.Largeur(), gh);
  if (enfonce) ++gHaut, ++gGauche, ++tHaut, ++tGauche;
  TRectangle rt{tGauche, tHaut, tGauche, tHaut};
  canevas.DessinerTexte(texte, rt, DT_CALCRECT);
  rt.Droite += 2;
  canevas.DessinerTexte(texte, rt, DT_VCENTER | DT_CENTER);
  // Drawn after the text, so the glyph covers it where they overlap. numero counts from 0 and has
  // to stay below nombre, or the source rectangle leaves the strip.
  if (gw > 0) canevas.DessinerImage(gGauche, gHaut, image, {numero * gw, 0, (numero + 1) * gw, gh});
}

// Droite and Bas belong to the outline. The order of the tests settles the corners: at the top
// right the first test fails and the second goes down. For {0, 0, 2, 2} the walk has 8 points; a
// point that meets no test comes back unchanged.
TPoint PointSuivantCadre(TPoint p, const TRectangle& r) {
  if (p.Y == r.Haut && p.X <= r.Droite - 1) return {p.X + 1, p.Y};
  if (p.X == r.Droite && p.Y <= r.Bas - 1) return {p.X, p.Y + 1};
  if (p.Y == r.Bas && p.X > r.Gauche) return {p.X - 1, p.Y};
  if (p.X == r.Gauche && p.Y > r.Haut) return {p.X, p.Y - 1};
  return p;
}

void DessinerCadrePointille(TCanevas& canevas, const TRectangle& r, TColor couleur, bool premierPoint) {
  // The loop needs this to end: with no width or no height the walk swings between the last two
  // points and never returns to the start.
  if (r.Largeur() <= 0 || r.Hauteur() <= 0) return;
  canevas.Stylo.Style = TStyleStylo::Plein;
  canevas.Stylo.Largeur = 1;
  canevas.Stylo.Couleur = couleur;
  const TPoint depart{r.Gauche, r.Haut};
  TPoint p = depart;
  bool dessiner = premierPoint;
  do {
    if (dessiner) canevas.SetPixel(p.X, p.Y, couleur);
    // The outline has 2 * (width + height) points, an even number, so the alternation closes
    // without two equal neighbours. Calls with premierPoint true and false draw complementary
    // points.
    dessiner = !dessiner;
    p = PointSuivantCadre(p, r);
  } while (!(p == depart));
}

std::optional<TRegion> CreerRegionControleSkin(const TControleSkinPack& controle, int genre) {
  if (controle.IndexObjetSkin == -1) return std::nullopt;
  const int w = controle.Largeur(), h = controle.Hauteur();
  if (genre == 0) return RegionRectangleArrondi(0, 0, w + 1, h + 1, 5, 5);
  if (genre != 1) return std::nullopt;
  TRegion r = TRegion::Rectangle(0, 0, w, h);
  // Strips cut from the corners. The left corners lose 2 pixels in the outer row and 1 in the
  // next; the right corners lose 3, 2 and 1, their strips partly overlapping.
  const TRectangle coupes[] = {{0, 0, 2, 1},         {0, 1, 1, 2},         {0, h - 2, 1, h - 1},
                               {0, h - 1, 2, h},     {w - 3, 0, w, 1},     {w - 2, 0, w, 2},
                               {w - 1, 0, w, 3},     {w - 1, h - 3, w, h - 2}, {w - 2, h - 2, w, h - 1},
                               {w - 3, h - 1, w, h}};
  for (const TRectangle& c : coupes) r = r.Difference(TRegion::Rectangle(c));
  return r;
}

void DessinerFondParentControle(TCanevas*, TControle*, bool, int) {}

}  // namespace tq
