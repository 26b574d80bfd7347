/*
 * Keeps a picture in one of two forms and writes it out as BMP bytes. SetTaille fills pixels_,
 * which LirePixel and EcrirePixel index; ChargerDepuisOctets checks the headers and fills charges_
 * without decoding a pixel. Both go through Vider first, so the two vectors are not filled
 * together, and EnregistrerEnOctets relies on this to choose between copying and encoding. The
 * small helpers read and write little-endian numbers a byte at a time, whatever the alignment or
 * byte order of the machine.
 */
#include "platform/images/bitmap.h"

#include <cstdlib>

namespace tq {

namespace {

constexpr size_t kEnteteFichier = 14;

// Each byte is widened before its shift: p[3] << 24 on a promoted int could reach the sign bit.
uint32_t Lu32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Lu16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Ec32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Ec16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}

// Always returns false, so a check can record its reason and leave in one statement; erreur may be
// null.
bool RefusImage(std::string* erreur, const char* raison) {
  if (erreur) *erreur = raison;
  return false;
}

}  // namespace

void TBitmap::SetTaille(int largeur, int hauteur, TPixelRgb fond) {
  Vider();
  if (largeur <= 0 || hauteur <= 0) return;
  largeur_ = largeur;
  hauteur_ = hauteur;
  // Both sides are widened before the product, which could overflow an int.
  pixels_.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur), fond);
}

bool TBitmap::LirePixel(int x, int y, TPixelRgb& pixel) const {
  // The test on pixels_ matters for a loaded picture: it has a size but no decoded pixels, so the
  // bounds alone would let the index through.
  if (pixels_.empty() || x < 0 || y < 0 || x >= largeur_ || y >= hauteur_) return false;
  pixel = pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x)];
  return true;
}

bool TBitmap::EcrirePixel(int x, int y, TPixelRgb pixel) {
  if (pixels_.empty() || x < 0 || y < 0 || x >= largeur_ || y >= hauteur_) return false;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x)] = pixel;
  return true;
}

bool TBitmap::ChargerDepuisOctets(const uint8_t* o, size_t n, std::string* erreur) {
  // 26 bytes cover the file header and the shortest info header, so every read up to the end of
  // the 12-byte branch is within n. Longer headers are checked again in their own branch.
  if (n < kEnteteFichier + 12) return RefusImage(erreur, "too short for the BMP headers");
  if (o[0] != 'B' || o[1] != 'M') return RefusImage(erreur, "no BMP signature");
  const uint64_t debutPixels = Lu32(o + 10);
  const uint32_t tailleInfo = Lu32(o + kEnteteFichier);
  const uint8_t* info = o + kEnteteFichier;
  int64_t largeur, hauteur;
  uint16_t plans, bits;
  uint32_t compression = 0, couleursUtilisees = 0, tailleImage = 0;
  size_t tailleCouleur = 4;
  if (tailleInfo == 12) {
    largeur = Lu16(info + 4);
    hauteur = Lu16(info + 6);
    plans = Lu16(info + 8);
    bits = Lu16(info + 10);
    tailleCouleur = 3;
  } else if (tailleInfo == 40 || tailleInfo == 52 || tailleInfo == 56 || tailleInfo == 108 || tailleInfo == 124) {
    if (n < kEnteteFichier + tailleInfo) return RefusImage(erreur, "info header beyond the bytes");
    largeur = static_cast<int32_t>(Lu32(info + 4));
    hauteur = static_cast<int32_t>(Lu32(info + 8));
    plans = Lu16(info + 12);
    bits = Lu16(info + 14);
    compression = Lu32(info + 16);
    tailleImage = Lu32(info + 20);
    couleursUtilisees = Lu32(info + 32);
  } else {
    return RefusImage(erreur, "unknown info header size");
  }
  const bool basEnHaut = hauteur > 0;
  // Held in 64 bits, a height of -2^31 becomes 2^31 without overflow and is then refused by the
  // upper bound.
  hauteur = std::llabs(hauteur);
  if (largeur <= 0 || hauteur <= 0 || largeur > 0x7FFFFFFF || hauteur > 0x7FFFFFFF)
    return RefusImage(erreur, "bad picture size");
  if (plans != 1) return RefusImage(erreur, "bad plane count");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return RefusImage(erreur, "bad bit count");
  // Masks of BI_BITFIELDS follow a 40-byte header.
  uint64_t finEntetes = kEnteteFichier + tailleInfo;
  uint64_t octetsPixels;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes. With both
  // sides below 2^31 and at most 32 bits a pixel, the row size times the height still fits in 64
  // bits.
  const uint64_t ligne = (static_cast<uint64_t>(largeur) * bits + 31) / 32 * 4;
  switch (compression) {
    case 0:  // BI_RGB
      octetsPixels = ligne * static_cast<uint64_t>(hauteur);
      break;
    case 3:  // BI_BITFIELDS
      if (bits != 16 && bits != 32) return RefusImage(erreur, "bit fields need 16 or 32 bits");
      // Only the 40-byte header has its three 4-byte masks after it; the longer ones contain them.
      if (tailleInfo == 40) finEntetes += 12;
      octetsPixels = ligne * static_cast<uint64_t>(hauteur);
      break;
    case 1:  // BI_RLE8
    case 2:  // BI_RLE4
      if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4))
        return RefusImage(erreur, "run-length coding of another bit count");
      if (!basEnHaut) return RefusImage(erreur, "run-length coding of a top-down picture");
      if (tailleImage == 0) return RefusImage(erreur, "run-length coding without its size");
      // The length of coded rows can't be worked out from the dimensions, so the declared size is
      // what gets checked.
      octetsPixels = tailleImage;
      break;
    default:
      return RefusImage(erreur, "unknown compression");
  }
  if (bits <= 8) {
    // A count of 0 means the full table: at 8 bits, 256 entries of 4 bytes, so after a 40-byte
    // header the headers end at 54 + 1024 = 1078.
    uint64_t couleurs = couleursUtilisees ? couleursUtilisees : (1u << bits);
    if (tailleInfo == 12) couleurs = 1u << bits;
    if (couleurs > (1u << bits)) return RefusImage(erreur, "colour table larger than the bit count allows");
    finEntetes += couleurs * tailleCouleur;
  }
  if (finEntetes > n) return RefusImage(erreur, "headers beyond the bytes");
  if (debutPixels < finEntetes || debutPixels > n) return RefusImage(erreur, "pixel offset outside the bytes");
  // The subtraction can't wrap, since debutPixels > n has just been refused.
  if (octetsPixels > n - debutPixels) return RefusImage(erreur, "pixels beyond the bytes");
  // Nothing is changed before this point, which is how a refusal leaves the old picture intact.
  Vider();
  largeur_ = static_cast<int>(largeur);
  hauteur_ = static_cast<int>(hauteur);
  charges_.assign(o, o + n);
  return true;
}

std::vector<uint8_t> TBitmap::EnregistrerEnOctets() const {
  if (Vide()) return {};
  if (!charges_.empty()) return charges_;
  const uint32_t ligne = (static_cast<uint32_t>(largeur_) * 24 + 31) / 32 * 4;
  const uint32_t octetsPixels = ligne * static_cast<uint32_t>(hauteur_);
  const uint32_t debut = kEnteteFichier + 40;
  std::vector<uint8_t> o;
  o.reserve(debut + octetsPixels);
  o.push_back('B');
  o.push_back('M');
  Ec32(o, debut + octetsPixels);
  Ec32(o, 0);
  Ec32(o, debut);
  Ec32(o, 40);
  Ec32(o, static_cast<uint32_t>(largeur_));
  Ec32(o, static_cast<uint32_t>(hauteur_));  // bottom-up
  Ec16(o, 1);
  Ec16(o, 24);
  Ec32(o, 0);  // BI_RGB
  Ec32(o, octetsPixels);
  Ec32(o, 0);
  Ec32(o, 0);
  Ec32(o, 0);
  Ec32(o, 0);
  // pixels_ starts with the top row while a positive height means bottom row first, so the rows
  // are walked backwards.
  for (int y = hauteur_ - 1; y >= 0; --y) {
    const TPixelRgb* p = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_)];
    for (int x = 0; x < largeur_; ++x) {
      o.push_back(p[x].Bleu);
      o.push_back(p[x].Vert);
      o.push_back(p[x].Rouge);
    }
    // Zeros fill the row up to ligne: a width of 3 has 9 bytes of colour and takes 3 more.
    o.insert(o.end(), ligne - static_cast<uint32_t>(largeur_) * 3, 0);
  }
  return o;
}

}  // namespace tq
