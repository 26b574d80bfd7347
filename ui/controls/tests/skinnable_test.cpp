#include <gtest/gtest.h>

#include "ui/controls/habillage/dessin_skin.h"
#include "ui/controls/habillage/skinnable.h"
#include "ui/controls/noyau/canevas_enregistreur.h"

namespace tq {
namespace {

// Counts the skin changes a control is told of.
struct TCompteur {
  int appels = 0;
  TWZbsSkinData* dernier = nullptr;
  TSurChangementSkin Evenement() {
    return [this](TWZbsSkinData* d) {
      ++appels;
      dernier = d;
    };
  }
};

TEST(Skinnable, TakenAtTheFirstEraseNotAtCreation) {
  TWZbsSkinData skin;
  TControleSkinnable fiche;
  fiche.SetWZSkinData(&skin);
  TControle conteneur;  // not skinned: looked through
  conteneur.SetParentControle(&fiche);
  TControleSkinnable bouton;
  bouton.SetParentControle(&conteneur);
  EXPECT_EQ(bouton.GetWZSkinData(), nullptr);
  EXPECT_FALSE(bouton.AvecSkinData());
  bouton.EffacerFond(nullptr);
  EXPECT_EQ(bouton.GetWZSkinData(), &skin);
  // A pack control takes it the same way.
  TControleSkinPackSkinnable barre(TFamilleSkinPack::Controle);
  barre.SetParentControle(&fiche);
  barre.EffacerFond(nullptr);
  EXPECT_EQ(barre.SkinData(), &skin);

  TWZbsSkinData* trouve = &skin;
  TControleSkinnable seul;
  TControle sansSkin;
  seul.SetParentControle(&sansSkin);
  EXPECT_FALSE(TOutilSkinnable::ChercherSkinData(&seul, trouve));
  EXPECT_EQ(trouve, nullptr);
  EXPECT_TRUE(TOutilSkinnable::ChercherSkinData(&bouton, trouve));
  Ref<ISkinnable> i = Interroger<ISkinnable>(static_cast<IInterface*>(&bouton));
  ASSERT_TRUE(i);
  EXPECT_EQ(ISkinnable::IID.VersChaine(), "{ADFAF31E-B697-40A4-917B-A68180A263C9}");
  EXPECT_TRUE(i->GetUseSkinFont());
}

TEST(Skinnable, AnOwnSkinStopsPropagationAndNullClearsTheSubtree) {
  TWZbsSkinData a, b, c;
  TControleSkinnable fiche, panneau, caseACocher, frere;
  panneau.SetParentControle(&fiche);
  caseACocher.SetParentControle(&panneau);
  frere.SetParentControle(&fiche);
  TCompteur compteCase;
  caseACocher.SetSurChangementSkin(compteCase.Evenement());
  fiche.SetWZSkinData(&a);
  EXPECT_EQ(caseACocher.GetWZSkinData(), &a);
  EXPECT_EQ(compteCase.appels, 1);
  panneau.SetWZSkinData(&b);
  EXPECT_EQ(caseACocher.GetWZSkinData(), &a);  // it has its own already
  // New data on the form: the panel keeps its own, so the box is not reached.
  fiche.SetWZSkinData(&c);
  EXPECT_EQ(panneau.GetWZSkinData(), &b);
  EXPECT_EQ(caseACocher.GetWZSkinData(), &a);
  EXPECT_EQ(frere.GetWZSkinData(), &a);
  // Null on the form clears everything below, without an event.
  fiche.SetWZSkinData(nullptr);
  EXPECT_EQ(panneau.GetWZSkinData(), nullptr);
  EXPECT_EQ(caseACocher.GetWZSkinData(), nullptr);
  EXPECT_EQ(frere.GetWZSkinData(), nullptr);
  EXPECT_EQ(compteCase.appels, 1);

  // Forgetting without propagation drops only the pointer.
  fiche.SetWZSkinData(&a);
  fiche.OublierSkinData(false);
  EXPECT_EQ(fiche.GetWZSkinData(), nullptr);
  EXPECT_EQ(frere.GetWZSkinData(), &a);
  fiche.SetWZSkinData(&a);
  fiche.OublierSkinData(true);
  EXPECT_EQ(frere.GetWZSkinData(), nullptr);
  // At design time a holder always counts as having data.
  frere.EnConception = true;
  EXPECT_TRUE(frere.AvecSkinData());
}

TEST(Skinnable, SameDataTwiceFiresOnceOnAnOwnHolderTwiceOnAPackOne) {
  TWZbsSkinData skin;
  TControleSkinnable propre;
  TControleSkinPackSkinnable pack(TFamilleSkinPack::Controle);
  TCompteur cp, cpack;
  propre.SetSurChangementSkin(cp.Evenement());
  pack.SetSurChangementSkin(cpack.Evenement());
  for (int i = 0; i < 2; ++i) {
    propre.SetWZSkinData(&skin);
    pack.SetWZSkinData(&skin);
  }
  EXPECT_EQ(cp.appels, 1);
  EXPECT_EQ(cpack.appels, 2);
  EXPECT_EQ(pack.ChargementsSkin(), 1);  // the pack reloads only on a change

  // Cleared: no skin object (the pack's default look) and no window region;
  // an edit keeps its skin object.
  pack.IndexObjetSkin = 4;
  pack.SetLimites({0, 0, 20, 10});
  ASSERT_TRUE(CreerRegionControleSkin(pack, 0));
  pack.OublierSkinData(false);
  EXPECT_EQ(pack.SkinData(), nullptr);
  EXPECT_EQ(pack.IndexObjetSkin, -1);
  EXPECT_FALSE(CreerRegionControleSkin(pack, 0));
  TControleSkinPackSkinnable edition(TFamilleSkinPack::Edition);
  edition.SetWZSkinData(&skin);
  edition.IndexObjetSkin = 2;
  edition.OublierSkinData(true);
  EXPECT_EQ(edition.IndexObjetSkin, 2);
  // Clearing a pack holder does not cascade to its children.
  TControleSkinnable enfant;
  pack.SetWZSkinData(&skin);
  enfant.SetParentControle(&pack);
  enfant.SetWZSkinData(&skin);
  pack.OublierSkinData(true);
  EXPECT_EQ(enfant.GetWZSkinData(), &skin);
  // A control of no family is left alone.
  TControleSkinPackSkinnable autre(TFamilleSkinPack::Aucune);
  autre.SetWZSkinData(&skin);
  EXPECT_EQ(autre.GetWZSkinData(), nullptr);
}

TEST(DessinSkin, GlyphAndTextPositions) {
  // r 10..110 × 20..60 (centre 60, 40); glyph 16 × 12, text 30 × 13, spacing 4.
  const TRectangle r{10, 20, 110, 60};
  struct {
    int disposition, marge;
    int gHaut, gGauche, tHaut, tGauche;
  } cas[] = {
      {0, 3, 34, 13, 34, 33},   {0, -1, 34, 35, 34, 55},  {1, 3, 34, 91, 34, 57},  {1, -1, 34, 69, 34, 35},
      {2, 3, 23, 52, 39, 45},   {2, -1, 26, 52, 41, 45},  {3, 3, 45, 52, 28, 45},  {3, -1, 42, 52, 26, 45},
  };
  for (const auto& k : cas) {
    int gh = -7, gg = -7, th = -7, tg = -7;
    CalculerPositionsGlypheTexte(k.disposition, r, 16, gh, gg, th, tg, k.marge, 4, 13, 30, 12);
    EXPECT_EQ(gh, k.gHaut) << k.disposition << " " << k.marge;
    EXPECT_EQ(gg, k.gGauche) << k.disposition << " " << k.marge;
    EXPECT_EQ(th, k.tHaut) << k.disposition << " " << k.marge;
    EXPECT_EQ(tg, k.tGauche) << k.disposition << " " << k.marge;
  }
  int gh = -7, gg = -7, th = -7, tg = -7;
  CalculerPositionsGlypheTexte(4, r, 16, gh, gg, th, tg, 3, 4, 13, 30, 12);
  EXPECT_EQ(gh + gg + th + tg, -28);  // another layout: untouched

  // Drawn: the third of four glyphs of a 64 × 12 strip, pressed.
  TCanevasEnregistreur c;
  DessinerGlypheTexte(c, r, 3, true, 2, 4, TImage32(64, 12), "Ok", 0, 4);
  ASSERT_EQ(c.Appels.size(), 4u);
  EXPECT_EQ(c.Appels[0], "MesurerTexte \"Ok\" 0 0 12 13");
  EXPECT_EQ(c.Appels[1], "MesurerTexte \"Ok\" 34 35 46 48");
  EXPECT_EQ(c.Appels[2].rfind("DessinerTexte \"Ok\" 34 35 48 48 5 ", 0), 0u) << c.Appels[2];
  EXPECT_NE(c.Appels[2].find("fond=vide"), std::string::npos);
  EXPECT_EQ(c.Appels[3], "DessinerImage 14 35 64x12 32 0 48 12");
}

TEST(DessinSkin, DottedFrameAndRegionKinds) {
  TCanevasEnregistreur c;
  DessinerCadrePointille(c, {0, 0, 3, 2}, 0x0000FF, true);
  // The outline (0,0) (1,0) (2,0) (3,0) (3,1) (3,2) (2,2) (1,2) (0,2) (0,1): every other point.
  EXPECT_EQ(c.Pixels, (std::vector<TPoint>{{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}}));
  c.Effacer();
  DessinerCadrePointille(c, {0, 0, 3, 2}, 0x0000FF, false);
  EXPECT_EQ(c.Pixels, (std::vector<TPoint>{{1, 0}, {3, 0}, {3, 2}, {1, 2}, {0, 1}}));
  c.Effacer();
  DessinerCadrePointille(c, {5, 5, 5, 9}, 0, true);
  EXPECT_TRUE(c.Appels.empty());

  TControleSkinPack combo(TFamilleSkinPack::Controle);
  combo.SetLimites({0, 0, 8, 6});
  EXPECT_FALSE(CreerRegionControleSkin(combo, 1));  // no skin object
  combo.IndexObjetSkin = 0;
  // The left corners lose a 2-pixel step, the right ones a 3-pixel step.
  EXPECT_EQ(CreerRegionControleSkin(combo, 1)->Masque({0, 0, 8, 6}),
            "..###...\n"
            ".#####..\n"
            "#######.\n"
            "#######.\n"
            ".#####..\n"
            "..###...");
  EXPECT_EQ(CreerRegionControleSkin(combo, 0)->Masque({0, 0, 8, 6}),
            ".######.\n"
            "########\n"
            "########\n"
            "########\n"
            "########\n"
            ".######.");
  EXPECT_FALSE(CreerRegionControleSkin(combo, 2));
}

}  // namespace
}  // namespace tq
