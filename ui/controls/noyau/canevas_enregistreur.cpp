/*
 * Turns drawing calls into lines of text in Appels. The brush, pen and font are read at the moment
 * of the call, so changing them afterwards leaves earlier lines as they are. A region appears in
 * its line only by its bounds, with a full copy in Regions. Text goes through MettreEnPageTexte,
 * so the height returned and the rectangle measured are those of a real layout with the given
 * metrics.
 */
#include "ui/controls/noyau/canevas_enregistreur.h"

#include <cstdio>

namespace tq {

std::string TexteCouleur(TColor c) {
  char t[16];
  // The cast to unsigned gives system colours their eight digits; nothing is padded, so black is
  // "0" and 0x0000FF is "ff".
  std::snprintf(t, sizeof t, "%x", static_cast<uint32_t>(c));
  return t;
}

std::string TexteRectangle(const TRectangle& r) {
  return std::to_string(r.Gauche) + " " + std::to_string(r.Haut) + " " + std::to_string(r.Droite) + " " +
         std::to_string(r.Bas);
}

namespace {

std::string TexteBrosse(const TBrosse& b) {
  return b.Style == TStyleBrosse::Vide ? "brosse=vide" : "brosse=" + TexteCouleur(b.Couleur);
}
std::string TexteStylo(const TStylo& s) {
  // A solid pen has no suffix: the default one gives "stylo=0,1", a dotted one
  // "stylo=0,1,pointille".
  const char* style = s.Style == TStyleStylo::Plein ? "" : s.Style == TStyleStylo::Pointille ? ",pointille" : ",vide";
  return "stylo=" + TexteCouleur(s.Couleur) + "," + std::to_string(s.Largeur) + style;
}

}  // namespace

TCanevasEnregistreur::TCanevasEnregistreur(IMesureTexte* mesure) : mesure_(mesure) {
  if (!mesure_) {
    // propre_ owns the default metrics and mesure_ only points to them, so a given object is never
    // deleted here.
    propre_ = std::make_unique<TMesureTexteFixe>();
    mesure_ = propre_.get();
  }
}

void TCanevasEnregistreur::Effacer() {
  // The three lists empty together, so their entries keep matching; brush, pen and font stay as
  // set.
  Appels.clear();
  Regions.clear();
  Pixels.clear();
}

void TCanevasEnregistreur::RemplirRectangle(const TRectangle& r) {
  Noter("RemplirRectangle " + TexteRectangle(r) + " " + TexteBrosse(Brosse));
}

void TCanevasEnregistreur::RemplirRegion(const TRegion& region) {
  Regions.push_back(region);
  Noter("RemplirRegion " + TexteRectangle(region.Limites()) + " " + TexteBrosse(Brosse));
}

void TCanevasEnregistreur::EncadrerRegion(const TRegion& region, int w, int h) {
  Regions.push_back(region);
  Noter("EncadrerRegion " + TexteRectangle(region.Limites()) + " " + std::to_string(w) + " " + std::to_string(h) +
        " " + TexteBrosse(Brosse));
}

void TCanevasEnregistreur::Rectangle(const TRectangle& r) {
  Noter("Rectangle " + TexteRectangle(r) + " " + TexteStylo(Stylo) + " " + TexteBrosse(Brosse));
}

void TCanevasEnregistreur::Polygone(const std::vector<TPoint>& sommets) {
  std::string l = "Polygone";
  for (const TPoint& p : sommets) l += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
  Noter(l + " " + TexteStylo(Stylo) + " " + TexteBrosse(Brosse));
}

void TCanevasEnregistreur::Ligne(TPoint a, TPoint b) {
  Noter("Ligne " + std::to_string(a.X) + " " + std::to_string(a.Y) + " " + std::to_string(b.X) + " " +
        std::to_string(b.Y) + " " + TexteStylo(Stylo));
}

void TCanevasEnregistreur::SetPixel(int x, int y, TColor couleur) {
  Pixels.push_back({x, y});
  Noter("SetPixel " + std::to_string(x) + " " + std::to_string(y) + " " + TexteCouleur(couleur));
}

void TCanevasEnregistreur::DessinerImage(int x, int y, const TImage32& image, const TRectangle& source) {
  // Only place, sizes and transparency are noted, not the pixels: two different images of equal
  // size can give the same line.
  Noter("DessinerImage " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(image.Largeur()) + "x" +
        std::to_string(image.Hauteur()) + " " + TexteRectangle(source) +
        (image.Transparent ? " transparent=" + TexteCouleur(image.CouleurTransparente) : ""));
}

int TCanevasEnregistreur::DessinerTexte(std::string_view texte, TRectangle& r, int drapeaux) {
  // Laid out before the line is noted, because DT_CALCRECT rewrites r and the line must show the
  // measured rectangle. The text itself is noted as given, "&" included.
  TMiseEnPageTexte mp = MettreEnPageTexte(*mesure_, Police, texte, r, drapeaux);
  if (drapeaux & DT_CALCRECT) {
    Noter("MesurerTexte \"" + std::string(texte) + "\" " + TexteRectangle(r));
  } else {
    std::string l = "DessinerTexte \"" + std::string(texte) + "\" " + TexteRectangle(r) + " " +
                    std::to_string(drapeaux) + " police=" + Police.Nom + "," + std::to_string(Police.Taille) + "," +
                    std::to_string(Police.Style) + "," + TexteCouleur(Police.Couleur);
    if (Brosse.Style == TStyleBrosse::Vide) l += " fond=vide";
    Noter(l);
  }
  return mp.Hauteur;
}

void TCanevasEnregistreur::SetDecoupage(const TRegion* region) {
  if (region) {
    Regions.push_back(*region);
    Noter("SetDecoupage " + TexteRectangle(region->Limites()));
  } else {
    Noter("SetDecoupage aucun");
  }
}

}  // namespace tq
