#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "base/tests/reference_python.h"
#include "ui/controls/couleurs/utilitaires_couleur.h"

namespace tq {
namespace {

TEST(UtilitairesCouleur, TablesOfTheConversions) {
  double t, s, l;
  TUtilitairesCouleur::CouleurEnTSL(0x0000FF, t, s, l);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(s, 100);
  EXPECT_EQ(l, 50);
  EXPECT_EQ(TUtilitairesCouleur::TSLEnCouleur(0, 100, 50), 0x0000FF);
  EXPECT_EQ(TUtilitairesCouleur::TSLEnCouleur(120, 0, 50), 0x808080);  // no saturation: grey
  // Hue 360 is taken modulo 360: red, as hue 0 (not (v, p, v), magenta).
  EXPECT_EQ(TUtilitairesCouleur::TSVEnCouleur(360, 100, 100), 0x0000FF);
  EXPECT_EQ(TUtilitairesCouleur::TSVEnCouleur(720 + 120, 100, 100), 0x00FF00);
  EXPECT_EQ(TUtilitairesCouleur::TSVEnCouleur(-120, 100, 100), 0xFF0000);
  EXPECT_EQ(TUtilitairesCouleur::ComposantesEnCouleur(256, 1, 2), 0x020100);
  EXPECT_EQ(TUtilitairesCouleur::ComposantesEnCouleur(0x1FF, 0, 0), 0xFF);
  EXPECT_EQ(TUtilitairesCouleur::CouleurEnRGB(static_cast<TColor>(0xAA112233u)), 0x332211u);
  EXPECT_EQ(TUtilitairesCouleur::RGBEnCouleur(0xFF332211u), 0x112233);
  EXPECT_TRUE(TUtilitairesCouleur::EstGris(0x7F7F7F));
  EXPECT_FALSE(TUtilitairesCouleur::EstGris(0x7F7F7E));
  EXPECT_TRUE(TUtilitairesCouleur::EstGrisRGB(0x00404040));
  EXPECT_TRUE(TUtilitairesCouleur::CouleursEgales(0x123456, static_cast<TColor>(0x7F123456)));
  EXPECT_FALSE(TUtilitairesCouleur::CouleursEgales(0x123456, 0x123457));
  // A system colour: the button face, 240 240 240, a grey of lightness 94.
  TUtilitairesCouleur::CouleurEnTSL(static_cast<TColor>(0xFF00000Fu), t, s, l);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(l, 94);
}

// The model prints its values for 262,144 colours; ours must match each.
TEST(UtilitairesCouleur, MatchTheSinglePrecisionReferenceOverAllColours) {
  const std::vector<std::string> lignes =
      LignesPython("reference_tsl_tsv.py", "", "", "ui/controls/tests/tools");
  ASSERT_EQ(lignes.size(), 262145u);
  EXPECT_EQ(lignes.back(), "colorsys 0");
  int ecarts = 0;
  for (size_t i = 0; i + 1 < lignes.size(); ++i) {
    unsigned c, retourTsl, retourTsv;
    int t1, s1, l1, t2, s2, v2;
    ASSERT_EQ(std::sscanf(lignes[i].c_str(), "%x %d %d %d %d %d %d %x %x", &c, &t1, &s1, &l1, &t2, &s2, &v2,
                          &retourTsl, &retourTsv),
              9);
    double t, s, l, tv, sv, v;
    TUtilitairesCouleur::CouleurEnTSL(static_cast<TColor>(c), t, s, l);
    TUtilitairesCouleur::CouleurEnTSV(static_cast<TColor>(c), tv, sv, v);
    const bool egal = t == t1 && s == s1 && l == l1 && tv == t2 && sv == s2 && v == v2 &&
                      static_cast<unsigned>(TUtilitairesCouleur::TSLEnCouleur(t1, s1, l1)) == retourTsl &&
                      static_cast<unsigned>(TUtilitairesCouleur::TSVEnCouleur(t2, s2, v2)) == retourTsv;
    if (!egal && ++ecarts <= 5) ADD_FAILURE() << lignes[i] << " / " << t << " " << s << " " << l << " " << tv << " " << sv << " " << v;
  }
  EXPECT_EQ(ecarts, 0);
}

TEST(UtilitairesCouleur, DominantColourIsTheFirstToExceedTheBestCount) {
  // The bottom row first, each from the left: A, B, B, A gives B (B reaches 2 first).
  const uint32_t a = 0x00102030, b = 0x00405060;
  TImage32 image(2, 2);
  image.SetPixel(0, 1, a), image.SetPixel(1, 1, b);
  image.SetPixel(0, 0, b), image.SetPixel(1, 0, a | 0xFF000000u);  // the fourth byte is not the colour
  EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(image), TUtilitairesCouleur::RGBEnCouleur(b));
  // Equal counts met in the other order: the first from the bottom row wins.
  TImage32 deux(2, 1);
  deux.SetPixel(0, 0, b), deux.SetPixel(1, 0, a);
  EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(deux), TUtilitairesCouleur::RGBEnCouleur(b));
  EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(TImage32()), 0);
}

}  // namespace
}  // namespace tq
