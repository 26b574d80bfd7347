/*
 * Stores pictures as one block of 32-bit words, converts colours to and from such words, and turns
 * a platform bitmap into a picture. ImageDeBitmap takes one of two ways: a bitmap whose pixels can
 * be read directly is copied pixel by pixel, and the others are serialised to BMP bytes and
 * decoded here from the headers, masks and palette. Both ways build a separate picture and move it
 * into the result at the end, so a refusal leaves the caller's picture as it was.
 */
#include "platform/images/image32.h"

#include <string>

namespace tq {

TImage32::TImage32(int largeur, int hauteur, uint32_t fond) { SetTaille(largeur, hauteur, fond); }

void TImage32::SetTaille(int largeur, int hauteur, uint32_t fond) {
  // One side at zero or below empties both, so the casts below never see a negative size and the
  // block has no words.
  if (largeur <= 0 || hauteur <= 0) largeur = hauteur = 0;
  largeur_ = largeur;
  hauteur_ = hauteur;
  pixels_.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur), fond);
}

// Red and blue change places, green stays: pure red 0x000000FF becomes 0x00FF0000 under a fourth
// byte of 0.
uint32_t PixelDeCouleur(TColor couleur, uint8_t quatrieme) {
  const auto c = static_cast<uint32_t>(CouleurVersRGB(couleur));
  return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 | static_cast<uint32_t>(quatrieme) << 24;
}

TColor CouleurDePixel(uint32_t p) { return static_cast<TColor>((p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16); }

namespace {

uint32_t Lu32Bmp(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool RefusBmp(std::string* erreur, const char* raison) {
  if (erreur) *erreur = raison;
  return false;
}

// The value of a bit-field channel scaled to 8 bits.
uint8_t Canal(uint32_t v, uint32_t masque) {
  // The loop below looks for the lowest set bit and would not end on an empty mask.
  if (!masque) return 0;
  int decalage = 0;
  while (!(masque >> decalage & 1)) ++decalage;
  const uint32_t m = masque >> decalage;
  const uint32_t x = (v & masque) >> decalage;
  // With mask 0x7C00 the shift is 10 and m is 31, so a field of 16 gives 16 * 255 / 31 = 131 and a
  // full field gives 255. The 64-bit product keeps wide masks from overflowing.
  return static_cast<uint8_t>(uint64_t{x} * 255 / m);
}

}  // namespace

bool ImageDeBitmap(const TBitmap& bitmap, TImage32& image, std::string* erreur) {
  if (bitmap.Vide()) return RefusBmp(erreur, "empty picture");
  TPixelRgb p;
  if (bitmap.LirePixel(0, 0, p)) {  // made here: its pixels are at hand
    TImage32 r(bitmap.Largeur(), bitmap.Hauteur());
    for (int y = 0; y < r.Hauteur(); ++y)
      for (int x = 0; x < r.Largeur(); ++x) {
        bitmap.LirePixel(x, y, p);
        r.SetPixel(x, y, p.Bleu | p.Vert << 8 | static_cast<uint32_t>(p.Rouge) << 16);
      }
    image = std::move(r);
    return true;
  }
  // A loaded picture: its bytes passed TBitmap's checks of headers and sizes.
  const std::vector<uint8_t> o = bitmap.EnregistrerEnOctets();
  const uint32_t tailleInfo = Lu32Bmp(o.data() + 14);
  if (tailleInfo == 12) return RefusBmp(erreur, "OS/2 headers are not read");
  const uint8_t* info = o.data() + 14;
  const int largeur = bitmap.Largeur(), hauteur = bitmap.Hauteur();
  // A positive height in the header means that the rows are stored from the bottom up.
  const bool basEnHaut = static_cast<int32_t>(Lu32Bmp(info + 8)) > 0;
  const int bits = info[14] | info[15] << 8;
  const uint32_t compression = Lu32Bmp(info + 16);
  uint32_t masques[3] = {0, 0, 0};
  if (compression == 3) {
    for (int i = 0; i < 3; ++i) masques[i] = Lu32Bmp(info + 40 + 4 * i);
  } else if (compression != 0) {
    return RefusBmp(erreur, "run-length coded pictures are not read");
  } else if (bits == 16) {
    masques[0] = 0x7C00, masques[1] = 0x3E0, masques[2] = 0x1F;
  } else if (bits == 32) {
    masques[0] = 0xFF0000, masques[1] = 0xFF00, masques[2] = 0xFF;
  }
  // A 40-byte header with bit fields is followed by three 4-byte masks, which come before the
  // palette.
  const uint8_t* palette = info + tailleInfo + (compression == 3 && tailleInfo == 40 ? 12 : 0);
  uint32_t couleurs = Lu32Bmp(info + 32);
  if (couleurs == 0 && bits <= 8) couleurs = 1u << bits;
  const uint8_t* debut = o.data() + Lu32Bmp(o.data() + 10);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes.
  const size_t ligne = (static_cast<size_t>(largeur) * static_cast<size_t>(bits) + 31) / 32 * 4;
  TImage32 r(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y) {
    const uint8_t* l = debut + ligne * static_cast<size_t>(basEnHaut ? hauteur - 1 - y : y);
    for (int x = 0; x < largeur; ++x) {
      uint32_t px;
      if (bits <= 8) {
        const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
        // The leftmost pixel is in the high bits: at 4 bits, x = 3 starts at bit 12, so byte 1 is
        // shifted by 8 - 4 - 4 = 0 and its low half is taken.
        const uint32_t i = (l[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
        // An index past the palette gives black instead of reading beyond its entries.
        px = i < couleurs ? (Lu32Bmp(palette + 4 * i) & 0xFFFFFF) : 0;
      } else if (bits == 24) {
        const uint8_t* q = l + 3 * static_cast<size_t>(x);
        px = q[0] | q[1] << 8 | static_cast<uint32_t>(q[2]) << 16;
      } else {
        const uint32_t v = bits == 16 ? static_cast<uint32_t>(l[2 * x] | l[2 * x + 1] << 8) : Lu32Bmp(l + 4 * x);
        px = Canal(v, masques[2]) | Canal(v, masques[1]) << 8 | static_cast<uint32_t>(Canal(v, masques[0])) << 16;
        if (bits == 32 && compression == 0) px |= v & 0xFF000000u;
      }
      r.SetPixel(x, y, px);
    }
  }
  image = std::move(r);
  return true;
}

}  // namespace tq
