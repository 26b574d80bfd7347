#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/images/bitmap.h"
#include "platform/images/image32.h"
#include "platform/images/image_png.h"

namespace tq {
namespace {

TImage32 ImageDegrade(int l, int h) {
  TImage32 image(l, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < l; ++x)
      image.SetPixel(x, y, static_cast<uint32_t>(x * 7 | (y * 13) << 8 | ((x ^ y) & 0xFF) << 16 | (x + y) << 24));
  return image;
}

TEST(Image32, PngRoundTripsKeepColoursAndAlphaWhenAsked) {
  const TImage32 image = ImageDegrade(37, 19);
  TImage32 relue;
  std::string erreur;
  ASSERT_TRUE(LirePng(EcrirePng(image, true), relue, &erreur)) << erreur;
  EXPECT_EQ(relue, image);
  // Without alpha the fourth byte is dropped and reads back as opaque.
  ASSERT_TRUE(LirePng(EcrirePng(image), relue, &erreur)) << erreur;
  ASSERT_EQ(relue.Largeur(), 37);
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(relue.Pixel(x, y), (image.Pixel(x, y) & 0xFFFFFF) | 0xFF000000u);
  EXPECT_TRUE(EcrirePng(TImage32()).empty());
}

// A PNG of one chunk sequence built by hand: IHDR, the chunk given (when
// named), the IDAT given, IEND; a claimed length other than the body's when asked.
std::vector<uint8_t> Png(uint32_t l, uint32_t h, uint8_t profondeur, uint8_t type, const std::vector<uint8_t>& brut,
                         const char* autre = nullptr, const std::vector<uint8_t>& corpsAutre = {},
                         uint32_t longueurAutre = 0) {
  std::vector<uint8_t> o = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto morceau = [&](const char* genre, const std::vector<uint8_t>& corps, uint32_t longueur = 0) {
    const uint32_t n = longueur ? longueur : static_cast<uint32_t>(corps.size());
    for (int i = 3; i >= 0; --i) o.push_back(static_cast<uint8_t>(n >> (8 * i)));
    const size_t debut = o.size();
    o.insert(o.end(), genre, genre + 4);
    o.insert(o.end(), corps.begin(), corps.end());
    const uLong crc = crc32(0, o.data() + debut, static_cast<uInt>(o.size() - debut));
    for (int i = 3; i >= 0; --i) o.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {l, h})
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
  ihdr.insert(ihdr.end(), {profondeur, type, 0, 0, 0});
  morceau("IHDR", ihdr);
  if (autre) morceau(autre, corpsAutre, longueurAutre);
  uLongf n = compressBound(static_cast<uLong>(brut.size()));
  std::vector<uint8_t> z(n);
  compress(z.data(), &n, brut.data(), static_cast<uLong>(brut.size()));
  z.resize(n);
  morceau("IDAT", z);
  morceau("IEND", {});
  return o;
}

TEST(Image32, PngOfOtherColourTypesIsReadAsRgba) {
  // 2 × 1 grey of 16 bits, then 2 × 1 grey of 1 bit.
  TImage32 image;
  std::string erreur;
  ASSERT_TRUE(LirePng(Png(2, 1, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}), image, &erreur)) << erreur;
  EXPECT_EQ(image.Pixel(0, 0), 0xFF121212u);
  EXPECT_EQ(image.Pixel(1, 0), 0xFFABABABu);
  ASSERT_TRUE(LirePng(Png(2, 1, 1, 0, {0, 0x40}), image, &erreur)) << erreur;
  EXPECT_EQ(image.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(image.Pixel(1, 0), 0xFFFFFFFFu);
  // Text chunks are passed over, a large one as a small one.
  std::vector<uint8_t> texte(3 << 20, 'a');
  texte[5] = 0;
  ASSERT_TRUE(LirePng(Png(1, 1, 8, 0, {0, 0x42}, "tEXt", texte), image, &erreur)) << erreur;
  EXPECT_EQ(image.Pixel(0, 0), 0xFF424242u);
}

TEST(Image32, DamagedOrOversizedPngIsRefusedAndLeavesThePicture) {
  const std::vector<uint8_t> bon = EcrirePng(ImageDegrade(20, 20));
  const TImage32 temoin(1, 1, 0x123456);
  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
    TLimitesPng limites;
  };
  std::vector<Cas> cas;
  cas.push_back({"empty", {}, {}});
  cas.push_back({"signature only", std::vector<uint8_t>(bon.begin(), bon.begin() + 8), {}});
  cas.push_back({"cut in the pixels", std::vector<uint8_t>(bon.begin(), bon.begin() + bon.size() / 2), {}});
  std::vector<uint8_t> crc = bon;
  crc[30] ^= 0xFF;  // inside IHDR: its CRC no longer matches
  cas.push_back({"bad CRC", crc, {}});
  cas.push_back({"bit depth 3", Png(1, 1, 3, 0, {0, 0}), {}});
  cas.push_back({"width 0", Png(0, 1, 8, 0, {0}), {}});
  cas.push_back({"short pixel data", Png(4, 4, 8, 2, {0, 1, 2}), {}});
  cas.push_back({"wider than the limit", bon, {10, 16384, 1 << 26}});
  cas.push_back({"more pixels than the limit", bon, {16384, 16384, 399}});
  // A text chunk claiming 1.4 GB within a file of a few bytes.
  cas.push_back({"huge text chunk", Png(1, 1, 8, 0, {0, 0}, "tEXt", {'T', 0, 'x'}, 0x5400000B), {}});
  // 100000 × 100000 declared, a few bytes given: refused before any allocation.
  cas.push_back({"huge declared size", Png(100000, 100000, 8, 6, {0}), {}});
  for (const Cas& c : cas) {
    TImage32 image = temoin;
    std::string erreur;
    EXPECT_FALSE(LirePng(c.octets, image, &erreur, c.limites)) << c.nom;
    EXPECT_FALSE(erreur.empty()) << c.nom;
    EXPECT_EQ(image, temoin) << c.nom;
  }
}

TEST(Image32, BitmapsBecomePixelBlocks) {
  TBitmap b;
  b.SetTaille(2, 2, {10, 20, 30});
  b.EcrirePixel(1, 0, {255, 0, 128});
  TImage32 image;
  ASSERT_TRUE(ImageDeBitmap(b, image));
  EXPECT_EQ(image.Pixel(0, 1), 0x000A141Eu);
  EXPECT_EQ(image.Pixel(1, 0), 0x00FF0080u);
  // Loaded back from its bytes (a bottom-up 24-bit file), the same pixels.
  TBitmap relu;
  ASSERT_TRUE(relu.ChargerDepuisOctets(b.EnregistrerEnOctets()));
  TImage32 image2;
  ASSERT_TRUE(ImageDeBitmap(relu, image2));
  EXPECT_EQ(image2, image);
  // A 1-bit top-down file with its two-colour table.
  std::vector<uint8_t> o(14 + 40 + 8 + 8, 0);
  auto pose = [&](size_t p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) o[p + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  o[0] = 'B', o[1] = 'M';
  pose(2, static_cast<uint32_t>(o.size()), 4);
  pose(10, 62, 4);
  pose(14, 40, 4);
  pose(18, 3, 4);
  pose(22, static_cast<uint32_t>(-2), 4);
  pose(26, 1, 2);
  pose(28, 1, 2);
  pose(54, 0x00112233, 4);
  pose(58, 0x00AABBCC, 4);
  o[62] = 0xA0;  // top row 1 0 1
  o[66] = 0x40;  // bottom row 0 1 0
  TBitmap un;
  ASSERT_TRUE(un.ChargerDepuisOctets(o));
  ASSERT_TRUE(ImageDeBitmap(un, image));
  EXPECT_EQ(image.Pixel(0, 0), 0x00AABBCCu);
  EXPECT_EQ(image.Pixel(1, 0), 0x00112233u);
  EXPECT_EQ(image.Pixel(1, 1), 0x00AABBCCu);
  std::string erreur;
  EXPECT_FALSE(ImageDeBitmap(TBitmap(), image, &erreur));
  EXPECT_EQ(erreur, "empty picture");
}

TEST(Image32, ColoursAndPixelWordsExchangeRedAndBlue) {
  EXPECT_EQ(PixelDeCouleur(0x0000FF, 7), 0x07FF0000u);
  EXPECT_EQ(CouleurDePixel(0x07FF0000u), 0x0000FF);
  // A system colour is resolved first: the button face, 240 240 240.
  EXPECT_EQ(PixelDeCouleur(static_cast<TColor>(0xFF00000Fu)), 0x00F0F0F0u);
}

}  // namespace
}  // namespace tq
