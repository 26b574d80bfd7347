// TImage32: a picture of 32-bit pixels, the form in which the controls read,
// recolour and draw pictures. A pixel word holds blue in its low byte, then
// green, red and a fourth byte that nothing here interprets (it is kept as it
// is, and read as alpha only where a caller says so). Rows are stored from
// the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/images/bitmap.h"
#include "platform/images/couleurs.h"

namespace tq {

class TImage32 {
 public:
  TImage32() = default;
  // A size of 0 (or less) on either side gives the empty picture.
  TImage32(int largeur, int hauteur, uint32_t fond = 0);

  int Largeur() const { return largeur_; }
  int Hauteur() const { return hauteur_; }
  bool Vide() const { return largeur_ == 0 || hauteur_ == 0; }
  void SetTaille(int largeur, int hauteur, uint32_t fond = 0);

  // Unchecked: 0 <= x < Largeur, 0 <= y < Hauteur (y from the top).
  uint32_t Pixel(int x, int y) const { return pixels_[Indice(x, y)]; }
  void SetPixel(int x, int y, uint32_t p) { pixels_[Indice(x, y)] = p; }
  // The whole block, Largeur × Hauteur words.
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  size_t NombrePixels() const { return pixels_.size(); }

  // Drawn with the pixels of the transparent colour left out (its three
  // colour bytes compared).
  bool Transparent = false;
  TColor CouleurTransparente = 0;

  bool operator==(const TImage32&) const = default;

 private:
  size_t Indice(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x);
  }
  int largeur_ = 0;
  int hauteur_ = 0;
  std::vector<uint32_t> pixels_;
};

// The word of a colour (0x00BBGGRR; a system colour is resolved first), with
// the given fourth byte, and back (the fourth byte dropped).
uint32_t PixelDeCouleur(TColor couleur, uint8_t quatrieme = 0);
TColor CouleurDePixel(uint32_t pixel);

// The pixels of a picture in the platform's bitmap form (its fourth byte 0,
// or the fourth byte of a 32-bit BMP); false, with the reason, when the
// picture is empty or its BMP coding is one this reader does not take.
bool ImageDeBitmap(const TBitmap& bitmap, TImage32& image, std::string* erreur = nullptr);

}  // namespace tq
