/*
 * Checks how a bitmap is written to and read from BMP bytes, and how system colours become RGB.
 * The files are built or inspected byte by byte at fixed header offsets, and the damaged ones all
 * start from the same valid picture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/images/bitmap.h"
#include "platform/images/couleurs.h"

namespace tq {
namespace {

// Little-endian, as BMP fields are: 0x01020304 is stored as 04 03 02 01. The vector must already
// reach past the field, since the index is not checked.
void Pose32(std::vector<uint8_t>& o, size_t position, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[position + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Pose16(std::vector<uint8_t>& o, size_t position, uint16_t v) {
  o[position] = static_cast<uint8_t>(v);
  o[position + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(Bitmap, MadePicturesSaveAs24BitFilesThatLoadBack) {
  TBitmap vide;
  EXPECT_TRUE(vide.Vide());
  EXPECT_TRUE(vide.EnregistrerEnOctets().empty());
  TBitmap b;
  b.SetTaille(3, 2);
  ASSERT_TRUE(b.EcrirePixel(2, 0, {0x11, 0x22, 0x33}));
  // Columns run from 0 to 2 here, so 3 is the first one outside.
  EXPECT_FALSE(b.EcrirePixel(3, 0, {}));
  const std::vector<uint8_t> o = b.EnregistrerEnOctets();
  // 54 bytes of headers, rows of 9 bytes padded to 12.
  ASSERT_EQ(o.size(), 54u + 2 * 12);
  EXPECT_EQ(o[0], 'B');
  EXPECT_EQ(o[28], 24);
  // The top row is stored last; its third pixel blue-green-red.
  EXPECT_EQ(o[54 + 12 + 6], 0x33);
  // Byte 74: 54 of headers, 12 for the bottom row, 6 for two pixels, then red as the third byte.
  EXPECT_EQ(o[54 + 12 + 8], 0x11);
  // The first padding byte of the bottom row, right after its 9 bytes of pixels.
  EXPECT_EQ(o[54 + 9], 0);
  TBitmap relu;
  std::string erreur;
  ASSERT_TRUE(relu.ChargerDepuisOctets(o, &erreur)) << erreur;
  EXPECT_EQ(relu.Largeur(), 3);
  EXPECT_EQ(relu.Hauteur(), 2);
  EXPECT_EQ(relu.EnregistrerEnOctets(), o);
  TPixelRgb p;
  // A loaded picture refuses to read a pixel, even one inside it.
  EXPECT_FALSE(relu.LirePixel(0, 0, p));
  // One side of 0 is enough to make the picture empty.
  b.SetTaille(0, 5);
  EXPECT_TRUE(b.Vide());
}

// A 2 x 2 picture of 8 bits with its palette of 256 colours, then damaged.
std::vector<uint8_t> Bmp8Bits() {
  // File header, info header, 256 palette entries of 4 bytes, and two rows of 2 pixels padded to 4
  // bytes: 1086 bytes.
  std::vector<uint8_t> o(14 + 40 + 1024 + 8, 0);
  o[0] = 'B';
  o[1] = 'M';
  Pose32(o, 2, static_cast<uint32_t>(o.size()));
  Pose32(o, 10, 14 + 40 + 1024);
  Pose32(o, 14, 40);
  Pose32(o, 18, 2);
  Pose32(o, 22, static_cast<uint32_t>(-2));  // top-down
  Pose16(o, 26, 1);
  Pose16(o, 28, 8);
  return o;
}

TEST(Bitmap, LoadingChecksTheHeadersAgainstTheBytes) {
  {
    TBitmap b;
    std::string erreur;
    std::vector<uint8_t> o = Bmp8Bits();
    o.push_back(7);  // bytes after the pixels are kept as they are
    ASSERT_TRUE(b.ChargerDepuisOctets(o, &erreur)) << erreur;
    EXPECT_EQ(b.Hauteur(), 2);
    EXPECT_EQ(b.EnregistrerEnOctets(), o);
  }
  // Each function spoils one aspect of a fresh valid file, and the label names it when a check
  // fails. Some values sit just past a limit: 257 colours where 8 bits allow 256, or one byte less
  // than the pixels need. Others are so large that 32-bit sums on them would wrap, such as the
  // offset 0xFFFFFFF0.
  struct Cas {
    const char* libelle;
    void (*abimer)(std::vector<uint8_t>&);
  } cas[] = {
      {"short", [](std::vector<uint8_t>& o) { o.resize(20); }},
      {"signature", [](std::vector<uint8_t>& o) { o[1] = 'N'; }},
      {"info size", [](std::vector<uint8_t>& o) { Pose32(o, 14, 41); }},
      {"width 0", [](std::vector<uint8_t>& o) { Pose32(o, 18, 0); }},
      {"height 0", [](std::vector<uint8_t>& o) { Pose32(o, 22, 0); }},
      {"planes", [](std::vector<uint8_t>& o) { Pose16(o, 26, 2); }},
      {"bits", [](std::vector<uint8_t>& o) { Pose16(o, 28, 7); }},
      {"compression", [](std::vector<uint8_t>& o) { Pose32(o, 30, 9); }},
      {"top-down run-length", [](std::vector<uint8_t>& o) { Pose32(o, 30, 1); Pose32(o, 34, 4); }},
      {"pixels cut", [](std::vector<uint8_t>& o) { o.pop_back(); }},
      {"huge width", [](std::vector<uint8_t>& o) { Pose32(o, 18, 0x7FFFFFFF); }},
      {"offset in the palette", [](std::vector<uint8_t>& o) { Pose32(o, 10, 100); }},
      {"offset beyond", [](std::vector<uint8_t>& o) { Pose32(o, 10, 0xFFFFFFF0); }},
      {"palette too large", [](std::vector<uint8_t>& o) { Pose32(o, 46, 257); }},
      {"palette beyond", [](std::vector<uint8_t>& o) { o.resize(14 + 40 + 100); }},
  };
  // The same picture goes through all the cases: a refused load must give a message and leave the
  // earlier content as it was.
  TBitmap garde;
  garde.SetTaille(1, 1);
  const std::vector<uint8_t> avant = garde.EnregistrerEnOctets();
  for (const Cas& c : cas) {
    std::vector<uint8_t> o = Bmp8Bits();
    c.abimer(o);
    std::string erreur;
    EXPECT_FALSE(garde.ChargerDepuisOctets(o, &erreur)) << c.libelle;
    EXPECT_FALSE(erreur.empty()) << c.libelle;
    EXPECT_EQ(garde.EnregistrerEnOctets(), avant) << c.libelle;
  }
}

TEST(Bitmap, SystemColoursTakeTheDefaultScheme) {
  // A top byte of 0xFF marks a system colour whose number is in the low byte, so 0xFF00000F is
  // element 15. Other values come back unchanged.
  EXPECT_EQ(CouleurVersRGB(0x00123456), 0x00123456);
  EXPECT_EQ(CouleurVersRGB(static_cast<TColor>(0xFF00000F)), 0xF0F0F0);  // button face
  EXPECT_EQ(CouleurVersRGB(static_cast<TColor>(0xFF000005)), 0xFFFFFF);  // window
  EXPECT_EQ(CouleurVersRGB(static_cast<TColor>(0xFF0000C8)), 0);         // no such element
  EXPECT_EQ(CouleurVersRGB(0x1FFFFFFF), 0x1FFFFFFF);                      // "none" is no system colour
}

}  // namespace
}  // namespace tq
