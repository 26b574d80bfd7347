// The picture readers: a PNG file (first byte even), or a BMP file turned into
// 32-bit pixels (odd). A picture read is written as PNG and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/images/bitmap.h"
#include "platform/images/image32.h"
#include "platform/images/image_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  TLimitesPng limites;
  limites.PixelsMax = 1 << 20;
  TImage32 image;
  if (donnees[0] % 2 == 0) {
    if (!LirePng(donnees + 1, taille - 1, image, nullptr, limites)) return 0;
  } else {
    TBitmap b;
    if (!b.ChargerDepuisOctets(donnees + 1, taille - 1)) return 0;
    if (b.Largeur() > limites.LargeurMax || b.Hauteur() > limites.HauteurMax ||
        static_cast<uint64_t>(b.Largeur()) * static_cast<uint64_t>(b.Hauteur()) > limites.PixelsMax)
      return 0;
    if (!ImageDeBitmap(b, image)) return 0;
  }
  TImage32 relue;
  if (!LirePng(EcrirePng(image, true), relue, nullptr, limites) || !(relue == image)) std::abort();
  return 0;
}
