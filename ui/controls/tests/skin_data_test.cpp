#include <gtest/gtest.h>

#include <cstdio>

#include "ui/controls/couleurs/jeux_couleurs.h"
#include "ui/controls/habillage/skin_data.h"

namespace tq {
namespace {

// The #RRGGBB of a scheme colour.
std::string Diese(TColor c) {
  char t[8];
  const auto v = static_cast<uint32_t>(c);
  std::snprintf(t, sizeof t, "#%02X%02X%02X", v & 0xFF, v >> 8 & 0xFF, v >> 16 & 0xFF);
  return t;
}

TEST(JeuxCouleurs, BuiltInSchemesAndTheirKeys) {
  const auto& jeux = JeuxCouleursPredefinis();
  auto couleurs = [&](int j) {
    std::string s;
    for (TColor c : jeux[static_cast<size_t>(j)].Couleurs) s += (s.empty() ? "" : " ") + Diese(c);
    return s;
  };
  EXPECT_EQ(couleurs(kJeuSouris), "#F2F2F2 #D9D9D9 #CCCCCC #B3B3B3 #999999 #737373 #4D4D4D");
  EXPECT_EQ(couleurs(kJeuOlive), "#FEFFE5 #F1F2C2 #D6D98D #C9CC66 #AFB33E #898C1C #63660A");
  EXPECT_EQ(couleurs(kJeuViolette), "#FAF2FF #ECD8F9 #D4B8E5 #CBA1E5 #A970CC #8042A6 #5D2680");
  EXPECT_EQ(jeux[7].Nom, "Givré");
  EXPECT_EQ(jeux[kJeuMandarine].Nom, "Mandarine");
  EXPECT_EQ(JeuCouleursDefaut(), &jeux[kJeuSouris]);
  EXPECT_EQ(ChercherJeuCouleurs("MANDARINE"), &jeux[kJeuMandarine]);
  EXPECT_EQ(ChercherJeuCouleurs("Bleu"), nullptr);
  // The lightest first, the darkest last, in every one.
  for (const TJeuxCouleurs& j : jeux) {
    auto somme = [](TColor c) { return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF); };
    EXPECT_GT(somme(j.Couleur(1)), somme(j.Couleur(7))) << j.Nom;
  }
  EXPECT_EQ(TWZbsSkinData::CleJeuCouleurs(jeux[kJeuOlive]), "a66631c8c893eb3af66ccc98dd9d6c2f2f1e5fffe");
  EXPECT_TRUE(TJeuxCouleurs().EstVide());
}

TEST(SkinData, FontsByIndex) {
  TWZbsSkinData skin;
  ASSERT_EQ(skin.NombrePolices(), 7);
  EXPECT_EQ(skin.GetPolice(3)->Style, fsGras);
  EXPECT_EQ(skin.GetPolice(3)->Couleur, clWhite);
  EXPECT_EQ(skin.GetPolice(6)->Couleur, TPolice().Couleur);  // the new font's own colour
  EXPECT_EQ(skin.GetPolice(0)->Nom, "Arial");
  EXPECT_EQ(skin.GetPolice(0)->Taille, 8);
  // Beyond the count: created, with those before it; never null.
  TPolice* p = skin.GetPolice(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(skin.NombrePolices(), 11);
  EXPECT_EQ(*skin.GetPolice(8), TPolice());
  // Set replaces at its index modulo 128: the fixed indexes keep their fonts.
  TPolice rouge;
  rouge.Couleur = 0x0000FF;
  skin.SetPolice(&rouge, 128 + 1);
  EXPECT_EQ(skin.GetPolice(1)->Couleur, 0x0000FF);
  EXPECT_EQ(skin.GetPolice(3)->Couleur, clWhite);
  EXPECT_EQ(skin.NombrePolices(), 11);
  skin.SetPolice(nullptr, 2);
  EXPECT_EQ(skin.GetPolice(2)->Couleur, clBlack);
}

// A skin of three pictures (one a mask) and one named picture, all of
// colour 4 of the Olive scheme.
struct TSkinEssai {
  TWZbsSkinData skin;
  uint32_t olive4 = PixelDeCouleur(JeuxCouleursPredefinis()[kJeuOlive].Couleur(4), 0);
  TSkinEssai() {
    skin.ImagesSkin.push_back({"bouton", TImage32(2, 2, olive4)});
    skin.ImagesSkin.push_back({"lineMask1", TImage32(2, 2, olive4)});
    skin.ImagesSkin.push_back({"cadre", TImage32(3, 1, olive4)});
    skin.AjouterImage(TImage32(1, 1, olive4), "Logo");
  }
  uint32_t Jeu4(int jeu) { return PixelDeCouleur(JeuxCouleursPredefinis()[static_cast<size_t>(jeu)].Couleur(4), 0); }
};

TEST(SkinData, SchemesRecolourFromTheUntouchedOriginals) {
  TSkinEssai e;
  const auto& jeux = JeuxCouleursPredefinis();
  TImage32* logo = e.skin.GetImage("LOGO");
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->Transparent);
  EXPECT_EQ(logo->CouleurTransparente, 0xFF00FF);
  EXPECT_EQ(e.skin.GetImage("absent"), nullptr);

  // An all-zero scheme is ignored: it would make the next change a first one.
  e.skin.SetSkinJeuxCouleurs(TJeuxCouleurs());
  EXPECT_TRUE(e.skin.SkinJeuxCouleurs().EstVide());
  // The first scheme recolours nothing: the pictures count as drawn in it.
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuOlive]);
  EXPECT_EQ(e.skin.JeuCouleursOrigine(), jeux[kJeuOlive]);
  EXPECT_EQ(e.skin.ImagesSkin[0].Image.Pixel(0, 0), e.olive4);
  e.skin.SetSkinJeuxCouleurs(TJeuxCouleurs());
  EXPECT_EQ(e.skin.SkinJeuxCouleurs(), jeux[kJeuOlive]);

  for (int jeu : {kJeuMandarine, kJeuViolette, kJeuMandarine, kJeuMandarine}) {
    e.skin.SetSkinJeuxCouleurs(jeux[static_cast<size_t>(jeu)]);
    EXPECT_EQ(e.skin.SkinJeuxCouleurs(), jeux[static_cast<size_t>(jeu)]);
    EXPECT_EQ(e.skin.ImagesSkin[0].Image.Pixel(1, 1), e.Jeu4(jeu)) << jeu;  // no drift
    EXPECT_EQ(e.skin.ImagesSkin[2].Image.Pixel(2, 0), e.Jeu4(jeu));
    EXPECT_EQ(e.skin.GetImage("Logo")->Pixel(0, 0), e.Jeu4(jeu));
    EXPECT_EQ(e.skin.ImagesSkin[1].Image.Pixel(0, 0), e.olive4);  // a mask is never recoloured
  }
  // A picture registered later counts as drawn in the first scheme.
  e.skin.AjouterImage(TImage32(1, 1, e.olive4), "tard");
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuViolette]);
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuMandarine]);
  EXPECT_EQ(e.skin.GetImage("tard")->Pixel(0, 0), e.Jeu4(kJeuMandarine));
}

TEST(SkinData, AnEmptyPictureIsReportedAndTheOthersRecoloured) {
  TSkinEssai e;
  const auto& jeux = JeuxCouleursPredefinis();
  e.skin.ImagesSkin.insert(e.skin.ImagesSkin.begin(), {"vide", TImage32()});
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuOlive]);
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuMandarine]);
  EXPECT_EQ(e.skin.ImagesSkin[1].Image.Pixel(0, 0), e.Jeu4(kJeuMandarine));
  EXPECT_EQ(e.skin.GetImage("Logo")->Pixel(0, 0), e.Jeu4(kJeuMandarine));
  std::vector<TImage32*> liste;
  TImage32 vide, une(1, 1, e.olive4);
  liste.push_back(&vide);
  liste.push_back(&une);
  EXPECT_FALSE(e.skin.RecolorerImages(liste, jeux[kJeuOlive], false));
  EXPECT_EQ(une.Pixel(0, 0), e.Jeu4(kJeuMandarine));  // to the skin's scheme
  // One pair; greys kept.
  TImage32 gris(2, 1, 0x00808080);
  gris.SetPixel(1, 0, e.olive4);
  EXPECT_TRUE(e.skin.RecolorerBitmap(gris, jeux[kJeuOlive].Couleur(4), true, 0x0000FF));
  EXPECT_EQ(gris.Pixel(0, 0), 0x00808080u);
  EXPECT_EQ(gris.Pixel(1, 0), 0x00FF0000u);
  EXPECT_TRUE(e.skin.RecolorerBitmap(std::vector<TImage32*>{}, 0, false, 0));
  EXPECT_TRUE(TWZbsSkinData::EstImageExclue("ci_haut"));
  EXPECT_FALSE(TWZbsSkinData::EstImageExclue("cadre"));
}

TEST(SkinData, TheCacheOptionRestoresThePicturesOfACachedScheme) {
  TSkinEssai e;
  const auto& jeux = JeuxCouleursPredefinis();
  e.skin.SetOptionsSkin(TWZbsSkinData::kGarderOriginaux | TWZbsSkinData::kCacheParJeu);
  // A colour outside the pairs: recolouring towards Olive would give it Olive's hue.
  e.skin.ImagesSkin[2].Image.SetPixel(0, 0, 0x00C86432);
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuOlive]);
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuMandarine]);
  EXPECT_EQ(e.skin.ImagesSkin[0].Image.Pixel(0, 0), e.Jeu4(kJeuMandarine));
  // Back to the first scheme: its cached copies, the named pictures recoloured.
  e.skin.SetSkinJeuxCouleurs(jeux[kJeuOlive]);
  EXPECT_EQ(e.skin.ImagesSkin[0].Image.Pixel(0, 0), e.olive4);
  EXPECT_EQ(e.skin.ImagesSkin[2].Image.Pixel(0, 0), 0x00C86432u);
  EXPECT_EQ(e.skin.GetImage("Logo")->Pixel(0, 0), e.olive4);
  EXPECT_EQ(e.skin.SkinJeuxCouleurs(), jeux[kJeuOlive]);
}

}  // namespace
}  // namespace tq
