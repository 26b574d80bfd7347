// The canvas the controls paint on, in place of the platform's device
// contexts: a brush, a pen and a font, and the drawing calls the controls
// make. The adapter of the toolkit paints for real; TCanevasEnregistreur
// records the calls for the tests. Text is drawn and measured with the flags
// of the platform's DrawText (DT_...), through a text-metrics interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ui/controles.h"
#include "platform/images/couleurs.h"
#include "platform/images/image32.h"
#include "ui/controls/noyau/region.h"

namespace tq {

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);

// Style bits of a font.
inline constexpr int fsGras = 1, fsItalique = 2, fsSouligne = 4, fsBarre = 8;

struct TPolice {
  std::string Nom = "Tahoma";
  int Taille = 8;  // points
  int Style = 0;   // fs... bits
  TColor Couleur = clWindowText;
  bool operator==(const TPolice&) const = default;
};

enum class TStyleBrosse { Plein, Vide };
struct TBrosse {
  TColor Couleur = clWhite;
  TStyleBrosse Style = TStyleBrosse::Plein;
};

enum class TStyleStylo { Plein, Pointille, Vide };
struct TStylo {
  TColor Couleur = clBlack;
  int Largeur = 1;
  TStyleStylo Style = TStyleStylo::Plein;
};

// DrawText flags, with the platform's values.
inline constexpr int DT_LEFT = 0, DT_TOP = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
                     DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
                     DT_NOPREFIX = 0x800;

struct TTailleTexte {
  int Largeur = 0, Hauteur = 0;
  bool operator==(const TTailleTexte&) const = default;
};

// The size of one line of text in a font (no line break in it).
class IMesureTexte {
 public:
  virtual ~IMesureTexte() = default;
  virtual TTailleTexte Mesurer(const TPolice& police, std::string_view ligne) = 0;
};

// Every character the same width, every line the same height: for tests
// and for programs without a toolkit.
class TMesureTexteFixe : public IMesureTexte {
 public:
  explicit TMesureTexteFixe(int largeurCaractere = 6, int hauteurLigne = 13)
      : largeur_(largeurCaractere), hauteur_(hauteurLigne) {}
  TTailleTexte Mesurer(const TPolice&, std::string_view ligne) override {
    return {static_cast<int>(ligne.size()) * largeur_, hauteur_};
  }

 private:
  int largeur_, hauteur_;
};

// Where DrawText puts each line of a text in r (its "&" prefixes resolved
// unless DT_NOPREFIX); with DT_CALCRECT, r becomes the rectangle the text
// needs (its left and top kept).
struct TLigneTexte {
  std::string Texte;
  int X = 0, Y = 0;
  TTailleTexte Taille;
};
struct TMiseEnPageTexte {
  std::vector<TLigneTexte> Lignes;
  int Hauteur = 0;  // DrawText's result
};
TMiseEnPageTexte MettreEnPageTexte(IMesureTexte& mesure, const TPolice& police, std::string_view texte,
                                   TRectangle& r, int drapeaux);

class TCanevas : public ICanevas {
 public:
  TBrosse Brosse;
  TStylo Stylo;
  TPolice Police;

  // With the brush.
  virtual void RemplirRectangle(const TRectangle& r) = 0;
  virtual void RemplirRegion(const TRegion& region) = 0;
  // The region's border, w wide and h high, with the brush.
  virtual void EncadrerRegion(const TRegion& region, int w, int h) = 0;
  // Outline with the pen, inside with the brush.
  virtual void Rectangle(const TRectangle& r) = 0;
  virtual void Polygone(const std::vector<TPoint>& sommets) = 0;
  // From a to b with the pen, b itself left out.
  virtual void Ligne(TPoint a, TPoint b) = 0;
  virtual void SetPixel(int x, int y, TColor couleur) = 0;
  // The source part of the image at (x, y); the image's transparent colour,
  // when it is transparent, is left out.
  virtual void DessinerImage(int x, int y, const TImage32& image, const TRectangle& source) = 0;
  // DrawText: draws (or, with DT_CALCRECT, measures into r) and answers the
  // height of the text.
  virtual int DessinerTexte(std::string_view texte, TRectangle& r, int drapeaux) = 0;
  // Later calls draw only inside the region; nullptr draws everywhere.
  virtual void SetDecoupage(const TRegion* region) = 0;

  // The base library's canvas calls.
  void Remplir(const TRectangle& r) override { RemplirRectangle(r); }
  void EcrireTexte(const TRectangle& r, std::string_view texte, int drapeaux) override;
};

}  // namespace tq
