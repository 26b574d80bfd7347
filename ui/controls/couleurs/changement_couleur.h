// TBitmapChangeColor: recolours a 32-bit picture through a table of colour
// pairs and, for the other colours, through two piecewise-linear curves on
// the HSV value and saturation, giving them one hue. Each distinct colour is
// computed once and cached for the object's life (one recolouring call).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/images/couleurs.h"
#include "platform/images/image32.h"
#include "ui/controls/couleurs/droites.h"

namespace tq {

class TBitmapChangeColor {
 public:
  bool IgnorerTransparent = true;
  uint8_t CouleurTransparente[3] = {255, 0, 255};  // red, green, blue: magenta
  bool IgnorerGris = true;
  bool SeulementCorrespondances = false;
  double Teinte = 0;
  TDroitesParMorceaux CourbeValeur;
  TDroitesParMorceaux CourbeSaturation;

  // A later pair of the same source replaces an earlier one; a pair to
  // black (0) removes the source's pair instead of storing it.
  void AjouterCorrespondance(TColor source, TColor cible);
  // The pairs, sources ascending.
  const std::vector<std::pair<uint32_t, uint32_t>>& Correspondances() const { return paires_; }

  // The curves from the pairs (and the hue of the first target that has
  // one); the identity points (0, 0) and (100, 100) added.
  bool PreparerCourbes();
  // A pixel as a 32-bit scanline word; false when it is kept. A changed
  // pixel's fourth byte is 0.
  bool ConvertirCouleur(uint32_t pixel, uint32_t& nouveau);
  // false, nothing changed, for an empty picture. The curves are prepared at
  // the first picture, from the pairs present then; the curves and the hue
  // are read as they stand at the first colour computed.
  bool ConvertirBitmap(TImage32& image);

 private:
  // Open addressing: colour (24 bits) to its result; kGarde marks a kept colour.
  static constexpr uint32_t kVide = 0xFFFFFFFFu;
  static constexpr uint32_t kGarde = 0x80000000u;
  const uint32_t* TrouverCache(uint32_t c) const;
  void Cacher(uint32_t c, uint32_t resultat);
  uint32_t Calculer(uint32_t c);
  bool ChercherPaire(uint32_t c, uint32_t& cible) const;

  // HSV gives whole saturations and values 0 to 100: the curves and the
  // colour they make are computed once per pair (saturation, value).
  uint32_t ParSaturationValeur(int s, int v);

  std::vector<std::pair<uint32_t, uint32_t>> paires_;
  std::vector<uint32_t> parSV_;  // 101 × 101, kVide until computed
  std::vector<std::pair<uint32_t, uint32_t>> cache_;  // (colour or kVide, result)
  size_t nombreCache_ = 0;
};

}  // namespace tq
