/*
 * Checks recolouring from one colour scheme to another at three levels: the curves that map
 * values, the colour pairs and curves applied to single colours, and whole pictures. The picture
 * tests call the skin code directly, then run the recolorer program and have a Python model
 * compare its input and output files. Two colour layouts meet here: picture words carry blue in
 * the low byte, while TColor carries red there, so expected values must be written in the layout
 * of the call that takes them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "base/tests/reference_python.h"
#include "platform/images/image_png.h"
#include "platform/tests/dossier_temporaire.h"
#include "ui/controls/couleurs/changement_couleur.h"
#include "ui/controls/couleurs/jeux_couleurs.h"
#include "ui/controls/couleurs/utilitaires_couleur.h"
#include "ui/controls/habillage/skin_data.h"

namespace tq {
namespace {

// A scanline word of red, green, blue and a fourth byte.
uint32_t Mot(uint8_t r, uint8_t g, uint8_t b, uint8_t quatrieme = 0x5A) {
  // Mot(200, 100, 50) is 0x5AC86432. The casts keep the shifts by 16 and 24 unsigned, since a
  // fourth byte of 0x80 or more would not fit in an int.
  return b | g << 8 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(quatrieme) << 24;
}

// The fourth byte tells a kept pixel from one rewritten with the same colour: sources carry 0x5A
// or 0x77, and a recoloured pixel comes back with 0.
TEST(Recoloration, KeptPixelsKeepTheirFourthByteChangedOnesLoseIt) {
  const auto& jeux = JeuxCouleursPredefinis();
  const std::vector<uint32_t> gardes = {Mot(255, 0, 255), Mot(255, 255, 255), Mot(0, 0, 0), Mot(128, 128, 128)};
  TImage32 image(static_cast<int>(gardes.size()) + 2, 1);
  for (size_t i = 0; i < gardes.size(); ++i) image.SetPixel(static_cast<int>(i), 0, gardes[i]);
  image.SetPixel(4, 0, PixelDeCouleur(jeux[kJeuOlive].Couleur(4), 0x77));  // colour 4 of the source
  image.SetPixel(5, 0, Mot(200, 100, 50));                                 // through the curves
  TWZbsSkinData skin;
  // The pictures are recoloured in place, so each run works on a copy and image stays as the
  // reference.
  TImage32 vers = image;
  ASSERT_TRUE(skin.RecolorerImages(vers, jeux[kJeuOlive], false, &jeux[kJeuMandarine]));
  for (size_t i = 0; i < gardes.size(); ++i) EXPECT_EQ(vers.Pixel(static_cast<int>(i), 0), gardes[i]) << i;
  EXPECT_EQ(vers.Pixel(4, 0), PixelDeCouleur(jeux[kJeuMandarine].Couleur(4), 0));
  EXPECT_EQ(vers.Pixel(5, 0) >> 24, 0u);
  EXPECT_NE(vers.Pixel(5, 0), image.Pixel(5, 0));
  // Towards the grey scheme (colour 7 grey) greys are recoloured too.
  TImage32 gris = image;
  skin.RecolorerImages(gris, jeux[kJeuOlive], false, &jeux[kJeuSouris]);
  EXPECT_NE(gris.Pixel(3, 0), image.Pixel(3, 0));
  EXPECT_EQ(gris.Pixel(0, 0), image.Pixel(0, 0));  // magenta still kept
  EXPECT_EQ(gris.Pixel(1, 0), image.Pixel(1, 0));  // and white
  // Only the pairs: a colour outside them is kept.
  TImage32 paires = image;
  // With true, pixel 5, which the curves changed above, stays as it was, while pixel 4 gets the
  // same result as in the full run.
  skin.RecolorerImages(paires, jeux[kJeuOlive], true, &jeux[kJeuMandarine]);
  EXPECT_EQ(paires.Pixel(5, 0), image.Pixel(5, 0));
  EXPECT_EQ(paires.Pixel(4, 0), vers.Pixel(4, 0));
}

TEST(Recoloration, PairsToBlackAreNotStoredAndTheFirstSourceValueMakesThePoint) {
  TBitmapChangeColor c;
  c.AjouterCorrespondance(0x102030, 0x405060);
  c.AjouterCorrespondance(0x102030, 0x405061);  // replaces
  c.AjouterCorrespondance(0x000080, 0);         // not stored
  ASSERT_EQ(c.Correspondances().size(), 1u);
  EXPECT_EQ(c.Correspondances()[0].second, 0x405061u);
  c.AjouterCorrespondance(0x102030, 0);  // removes
  EXPECT_TRUE(c.Correspondances().empty());

  // An all-black target: no pairs, identity curves, every colour takes hue 0.
  TBitmapChangeColor noir;
  // Each target is 0, so none of the seven pairs is stored and the value curve is left with its
  // two starting points.
  for (int i = 0; i < 7; ++i) noir.AjouterCorrespondance(0x336699 + i, 0);
  noir.PreparerCourbes();
  EXPECT_EQ(noir.CourbeValeur.NombrePoints(), 2);
  uint32_t n;
  ASSERT_TRUE(noir.ConvertirCouleur(Mot(0x33, 0x66, 0x99), n));
  double t, s, v, t2, s2, v2;
  // 0x996633 is the TColor of the word converted above: red 0x33, green 0x66, blue 0x99. Its hue
  // is 210, so a result of 0 shows that the hue was replaced while saturation and value were kept.
  TUtilitairesCouleur::CouleurEnTSV(0x996633, t, s, v);
  TUtilitairesCouleur::CouleurEnTSV(CouleurDePixel(n), t2, s2, v2);
  EXPECT_EQ(t2, 0);
  EXPECT_EQ(s2, s);
  EXPECT_EQ(v2, v);

  // Two sources of the same value (60): only the lower source colour gives its point.
  TBitmapChangeColor deux;
  deux.AjouterCorrespondance(0x990000, 0xCC0000);  // value 60 -> 80
  deux.AjouterCorrespondance(0x000099, 0x000033);  // value 60 -> 20, lower source colour
  deux.PreparerCourbes();
  double y;
  // 0x99 is 153 of 255, value 60, for both sources. The pair added second wins because 0x000099 is
  // below 0x990000, so the order of the calls does not matter: the ordinate is 20, not 80.
  ASSERT_TRUE(deux.CourbeValeur.OrdonneeEn(60, y));
  EXPECT_DOUBLE_EQ(y, 20);
  // The two points present without pairs, plus the single one at 60.
  EXPECT_EQ(deux.CourbeValeur.NombrePoints(), 3);
  // Teinte: the first target, in source order, whose hue is not 0 (red has hue 0).
  EXPECT_EQ(deux.Teinte, 240);
  // An empty picture fails and changes nothing.
  TImage32 vide;
  EXPECT_FALSE(deux.ConvertirBitmap(vide));
}

// The points go in out of order on purpose, as the segments must follow X. Slopes are 3 from 10 to
// 20 and 1 from 20 to 30, and the end segments extend outwards: 0 gives 20 - 30 = -10, 40 gives 60
// + 10 = 70.
TEST(Recoloration, PiecewiseCurves) {
  TDroitesParMorceaux c;
  double y;
  // One point is not enough either: an ordinate needs a segment, so two points.
  EXPECT_FALSE(c.OrdonneeEn(3, y));
  c.AjouterPoint(10, 20);
  EXPECT_FALSE(c.OrdonneeEn(3, y));
  c.AjouterPoint(30, 60);
  c.AjouterPoint(20, 50);
  c.AjouterPoint(20, 0);  // an X already present is ignored
  EXPECT_EQ(c.NombrePoints(), 3);
  struct {
    double x, y;
  } cas[] = {{0, -10}, {10, 20}, {15, 35}, {20, 50}, {25, 55}, {30, 60}, {40, 70}};
  for (auto k : cas) {
    ASSERT_TRUE(c.OrdonneeEn(k.x, y));
    EXPECT_DOUBLE_EQ(y, k.y) << k.x;
  }
  TDroite2D d = TDroite2D::CreateParPoints({1, 1}, {1, 5});  // vertical: no ordinate
  EXPECT_FALSE(d.OrdonneeEn(1, y));
  double a, b, k;
  EXPECT_FALSE(TDroite2D::CreateParPoints({2, 2}, {2, 2}).Coefficients(a, b, k));
  EXPECT_EQ(a + b + k, 0);
  TPoint2D p(3, 4);
  p.SetCoordonnee(1, 7);
  EXPECT_EQ(p.GetCoordonnee(1), 7);
  // 3 - 1 = 2: setting coordinate 1 above left X alone.
  EXPECT_EQ(Soustraire2D(p, {1, 1}).X, 2);
}

// Generated pictures through tq_recolorer, against the model written in Python.
TEST(Recoloration, TheProgramMatchesTheReferenceModelBitForBit) {
  TDossierTemporaire dossier("recolorer");
  const auto& jeux = JeuxCouleursPredefinis();
  // A fixed seed gives the same picture on each run, so a difference can be reproduced.
  std::mt19937 alea(118);
  TImage32 image(96, 64);
  for (int y = 0; y < image.Hauteur(); ++y)
    for (int x = 0; x < image.Largeur(); ++x) {
      uint32_t p = alea();
      // Half the columns hold random words; the others force the special cases: the seven source
      // scheme colours, magenta, greys from 0 to 252 in steps of 4, and rows of black and white in
      // turn with a random fourth byte.
      switch (x % 8) {
        case 0: p = PixelDeCouleur(jeux[kJeuOlive].Couleur(1 + y % 7), static_cast<uint8_t>(alea())); break;
        case 1: p = Mot(255, 0, 255, static_cast<uint8_t>(y)); break;
        case 2: p = Mot(static_cast<uint8_t>(y * 4), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(y * 4)); break;
        case 3: p = (p & 0xFF000000u) | (y % 2 ? 0xFFFFFF : 0); break;
        default: break;
      }
      image.SetPixel(x, y, p);
    }
  const std::string entree = dossier.Chemin() + "/entree.png";
  {
    const std::vector<uint8_t> octets = EcrirePng(image, true);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(entree, std::ios::binary).write(reinterpret_cast<const char*>(octets.data()),
                                                  static_cast<std::streamsize>(octets.size()));
  }
  // Hexadecimal values joined by commas without spaces, so that the shell passes each scheme as
  // one argument.
  auto liste = [](const TJeuxCouleurs& j) {
    std::string s;
    for (TColor c : j.Couleurs) {
      char t[12];
      std::snprintf(t, sizeof t, "%x", static_cast<uint32_t>(c));
      s += (s.empty() ? "" : ",") + std::string(t);
    }
    return s;
  };
  for (auto [de, vers] : {std::pair{kJeuOlive, kJeuMandarine}, {kJeuOlive, kJeuSouris}, {kJeuMandarine, kJeuViolette}}) {
    const std::string sortie = dossier.Chemin() + "/sortie" + std::to_string(vers) + ".png";
    const std::string commande = std::string(CheminEssai("recolorer")) + " --de " + std::to_string(de) + " --vers " +
                                 std::to_string(vers) + " " + entree + " " + sortie;
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    const std::vector<std::string> lignes =
        LignesPython("reference_recoloration.py",
                     entree + " " + sortie + " " + liste(jeux[static_cast<size_t>(de)]) + " " +
                         liste(jeux[static_cast<size_t>(vers)]),
                     "", "ui/controls/tests/tools");
    // Must stop the test here, as the next lines index the first two entries. The picture has 96 *
    // 64 = 6144 pixels.
    ASSERT_GE(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], "pixels 6144");
    EXPECT_EQ(lignes[1], "differences 0") << (lignes.size() > 2 ? lignes[2] : "");
  }
}

TEST(Recoloration, TheProgramRefusesBadArgumentsAndWritesTheSheet) {
  TDossierTemporaire dossier("recolorer");
  const std::string programme = CheminEssai("recolorer");
  // In turn: a scheme number past the last one (they run from 0 to 20), a scheme that is not a
  // number, a missing output name, and an input file that does not exist.
  for (const std::string& args : {std::string("--de 3 --vers 21 a.png b.png"), std::string("--de x --vers 1 a b"),
                                  std::string("--schemes"), std::string("--de 3 --vers 15 absent.png b.png")})
    EXPECT_NE(std::system((programme + " " + args + " 2>/dev/null").c_str()), 0) << args;
  const std::string planche = dossier.Chemin() + "/planche.png";
  ASSERT_EQ(std::system((programme + " --schemes " + planche).c_str()), 0);
  const std::string octets = ContenuFichier(planche);
  TImage32 image;
  ASSERT_TRUE(LirePng(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), image));
  // One column of 32 pixels for each of colours 1 to 7, one row for each of the 21 schemes.
  EXPECT_EQ(image.Largeur(), 7 * 32);
  EXPECT_EQ(image.Hauteur(), 21 * 32);
  // Row 15, colour 5: Mandarine's 0x4392FD.
  EXPECT_EQ(CouleurDePixel(image.Pixel(4 * 32 + 5, 15 * 32 + 5)), 0x4392FD);
}

}  // namespace
}  // namespace tq
