// TUtilitairesCouleur: the controls' colour arithmetic (never instantiated).
// Colours are 0x00BBGGRR values; an RGB value holds the same bytes with red
// and blue exchanged (0x00RRGGBB). Hue is in degrees, saturation, lightness
// and value in percent; the conversions take and give whole values as
// doubles and compute in single precision, rounding halves to even.
#pragma once

#include <cstdint>

#include "platform/images/couleurs.h"
#include "platform/images/image32.h"

namespace tq {

class TUtilitairesCouleur {
 public:
  TUtilitairesCouleur() = delete;

  static uint32_t CouleurEnRGB(TColor couleur);
  static TColor RGBEnCouleur(uint32_t rgb);
  // Each component taken as its low byte (256 gives 0).
  static TColor ComposantesEnCouleur(int rouge, int vert, int bleu);

  static TColor TSLEnCouleur(double teinte, double saturation, double luminosite);
  // A system colour is resolved first.
  static void CouleurEnTSL(TColor couleur, double& teinte, double& saturation, double& luminosite);
  // The hue step of the HSL conversion, between the bounds m1 and m2.
  static float TeinteEnComposante(float x, float m1, float m2);

  // The hue can come out as 360.
  static void CouleurEnTSV(TColor couleur, double& teinte, double& saturation, double& valeur);
  // The hue is taken modulo 360.
  static TColor TSVEnCouleur(double teinte, double saturation, double valeur);

  static bool EstGris(TColor couleur);
  static bool EstGrisRGB(uint32_t rgb);
  // The three low bytes compared.
  static bool CouleursEgales(TColor a, TColor b);

  // The most frequent colour of the picture, rows from the bottom up, each
  // from the left: a colour wins when its count becomes greater than the best
  // so far. 0 for an empty picture.
  static TColor CouleurDominante(const TImage32& image);
};

}  // namespace tq
