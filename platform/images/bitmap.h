// TBitmap: a picture in the platform's bitmap form (BMP). A picture loaded
// from BMP bytes keeps those bytes and saves them back unchanged; a picture
// made here (a size and its pixels) saves as a 24-bit BI_RGB file. Loading
// checks the headers against the bytes: nothing is read beyond them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

struct TPixelRgb {
  uint8_t Rouge = 0, Vert = 0, Bleu = 0;
  bool operator==(const TPixelRgb&) const = default;
};

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = default;
  TBitmap& operator=(const TBitmap&) = default;

  int Largeur() const { return largeur_; }
  int Hauteur() const { return hauteur_; }
  // No pixel: saves as no bytes.
  bool Vide() const { return largeur_ == 0 || hauteur_ == 0; }

  // A picture of that size, every pixel of that colour (white by default);
  // a size of 0 (or less) on either side gives the empty picture.
  void SetTaille(int largeur, int hauteur, TPixelRgb fond = {255, 255, 255});
  // Pixels of a picture made here; none of a loaded picture (false).
  bool LirePixel(int x, int y, TPixelRgb& pixel) const;
  bool EcrirePixel(int x, int y, TPixelRgb pixel);
  void Vider() { *this = TBitmap(); }

  // Takes BMP bytes; false, with the reason, and the picture unchanged when
  // they do not hold a BMP picture.
  bool ChargerDepuisOctets(const uint8_t* octets, size_t taille, std::string* erreur = nullptr);
  bool ChargerDepuisOctets(const std::vector<uint8_t>& octets, std::string* erreur = nullptr) {
    return ChargerDepuisOctets(octets.data(), octets.size(), erreur);
  }
  // The BMP form: the bytes loaded, or the 24-bit encoding of a picture made
  // here; nothing for the empty picture.
  std::vector<uint8_t> EnregistrerEnOctets() const;

  bool operator==(const TBitmap&) const = default;

 private:
  int largeur_ = 0;
  int hauteur_ = 0;
  // The bytes loaded (empty for a picture made here).
  std::vector<uint8_t> charges_;
  // Rows from the top, of a picture made here.
  std::vector<TPixelRgb> pixels_;
};

}  // namespace tq
