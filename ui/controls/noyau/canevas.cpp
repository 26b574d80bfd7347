/*
 * Works out where each line of a text goes, following DrawText's flags. The text first loses its
 * prefixes, is split into lines and optionally wrapped, then each line is measured and placed;
 * with DT_CALCRECT the caller's rectangle is resized along the way. EcrireTexte turns the base
 * library's drawing flags into these and hands over to DessinerTexte, calling it twice for a
 * multi-line block centred vertically.
 */
#include "ui/controls/noyau/canevas.h"

#include <algorithm>

namespace tq {

namespace {

// A single "&" at the very end vanishes: "a&&b&c&" gives "a&bc".
std::string SansPrefixes(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size()) r += s[++i];  // "&&" gives "&", "&x" gives "x"
      continue;
    }
    r += s[i];
  }
  return r;
}

// The words of a line broken to fit the width; a word wider than it stays whole.
void Couper(IMesureTexte& m, const TPolice& p, const std::string& ligne, int largeur, std::vector<std::string>& out) {
  std::string courante;
  size_t i = 0;
  while (i < ligne.size()) {
    size_t j = ligne.find(' ', i);
    if (j == std::string::npos) j = ligne.size();
    std::string mot = ligne.substr(i, j - i);
    std::string essai = courante.empty() ? mot : courante + " " + mot;
    // At 6 a character and a width of 30, "aa bb cc" gives "aa bb" (exactly 30, which still fits)
    // and "cc".
    if (!courante.empty() && m.Mesurer(p, essai).Largeur > largeur) {
      out.push_back(courante);
      courante = mot;
    } else {
      courante = essai;
    }
    i = j + 1;
  }
  // Pushed even when empty, so a blank line keeps its height in the block.
  out.push_back(courante);
}

}  // namespace

TMiseEnPageTexte MettreEnPageTexte(IMesureTexte& m, const TPolice& p, std::string_view texte, TRectangle& r,
                                   int drapeaux) {
  const std::string t = drapeaux & DT_NOPREFIX ? std::string(texte) : SansPrefixes(texte);
  std::vector<std::string> lignes;
  if (drapeaux & DT_SINGLELINE) {
    std::string une = t;
    std::replace(une.begin(), une.end(), '\n', ' ');
    std::erase(une, '\r');
    lignes.push_back(une);
  } else {
    size_t i = 0;
    while (true) {
      size_t j = t.find('\n', i);
      std::string l = t.substr(i, j == std::string::npos ? std::string::npos : j - i);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (drapeaux & DT_WORDBREAK)
        Couper(m, p, l, r.Largeur(), lignes);
      else
        lignes.push_back(l);
      // A text ending in a line break yields one last empty line.
      if (j == std::string::npos) break;
      i = j + 1;
    }
  }
  TMiseEnPageTexte mp;
  int largeurMax = 0;
  for (const std::string& l : lignes) {
    TLigneTexte lt{l, 0, 0, m.Mesurer(p, l)};
    largeurMax = std::max(largeurMax, lt.Taille.Largeur);
    mp.Hauteur += lt.Taille.Hauteur;
    mp.Lignes.push_back(std::move(lt));
  }
  // Done before placing, so centred and right-aligned lines are set within the new width, not the
  // one passed in.
  if (drapeaux & DT_CALCRECT) {
    r.Droite = r.Gauche + largeurMax;
    r.Bas = r.Haut + mp.Hauteur;
  }
  int y = r.Haut;
  if (drapeaux & DT_SINGLELINE) {
    if (drapeaux & DT_VCENTER)
      y = r.Haut + (r.Hauteur() - mp.Hauteur) / 2;
    else if (drapeaux & DT_BOTTOM)
      y = r.Bas - mp.Hauteur;
  }
  for (TLigneTexte& l : mp.Lignes) {
    l.Y = y;
    l.X = drapeaux & DT_CENTER  ? r.Gauche + (r.Largeur() - l.Taille.Largeur) / 2
          : drapeaux & DT_RIGHT ? r.Droite - l.Taille.Largeur
                                : r.Gauche;
    y += l.Taille.Hauteur;
  }
  return mp;
}

void TCanevas::EcrireTexte(const TRectangle& r, std::string_view texte, int drapeaux) {
  int dt = DT_NOPREFIX;
  if (drapeaux & kDessinCentre) dt |= DT_CENTER;
  if (drapeaux & kDessinMultiligne)
    dt |= DT_WORDBREAK;
  else
    dt |= DT_SINGLELINE | (drapeaux & kDessinCentreVertical ? DT_VCENTER : 0);
  TRectangle z = r;
  if ((drapeaux & kDessinMultiligne) && (drapeaux & kDessinCentreVertical)) {
    // DrawText centres a single line only: measure the block, then place it.
    TRectangle mesure = r;
    DessinerTexte(texte, mesure, dt | DT_CALCRECT);
    // In a rectangle 100 high, a block of two lines of 13 starts 37 below the top.
    z.Haut = r.Haut + (r.Hauteur() - mesure.Hauteur()) / 2;
  }
  DessinerTexte(texte, z, dt);
}

}  // namespace tq
