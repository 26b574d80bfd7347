/*
 * Turns a TColor into a plain RGB value: non-negative colours pass through, negative ones name a
 * system element looked up in a fixed table, not in the settings of the running desktop.
 */
#include "platform/images/couleurs.h"

#include <iterator>

namespace tq {

namespace {

// Red sits in the low byte and blue in the third: Rgb(0, 120, 215) is 0xD77800.
constexpr TColor Rgb(int r, int v, int b) { return static_cast<TColor>(r | (v << 8) | (b << 16)); }

// The default scheme's colours of the elements 0 (scroll bar) to 30 (menu bar).
constexpr TColor kCouleursSysteme[] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(51, 153, 255),
    Rgb(240, 240, 240)};

}  // namespace

TColor CouleurVersRGB(TColor couleur) {
  if (couleur >= 0) return couleur;
  // Only the low byte selects the element, so 0x80000005 gives entry 5, white. An index past 30
  // gives 0, black.
  const auto element = static_cast<size_t>(couleur & 0xFF);
  return element < std::size(kCouleursSysteme) ? kCouleursSysteme[element] : 0;
}

}  // namespace tq
