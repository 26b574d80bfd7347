#include <gtest/gtest.h>

#include <string>

#include "base/dialogue/message.h"
#include "ui/controls/couleurs/arrondi.h"
#include "ui/controls/noyau/canevas_enregistreur.h"

namespace tq {
namespace {

TEST(Arrondi, DefaultsAndTheActiveColourPair) {
  TControleContourArrondi c;
  EXPECT_EQ(c.GetRayonCourbure(), 8);
  EXPECT_EQ(c.GetCoinsArrondis(), 14);  // all but the top-left corner
  EXPECT_FALSE(c.GetBordure());
  EXPECT_EQ(c.GetLargeurBordure(), 2u);
  EXPECT_TRUE(c.GetParentRayonCourbure() && c.GetParentCoinsArrondis() && c.GetRegionARefaire());
  EXPECT_EQ(c.GetCouleurBordure()->CouleurActive(), 0xB3B3B3);
  EXPECT_EQ(c.GetCouleurBordure()->CouleurInactive(), 0xB3B3B3);
  // The interface is found by its GUID on the control.
  Ref<IContourArrondi> i = Interroger<IContourArrondi>(static_cast<IInterface*>(&c));
  ASSERT_TRUE(i);
  EXPECT_EQ(IContourArrondi::IID.VersChaine(), "{0DFAF31E-B697-40A4-917B-A68180A263B6}");

  TControle proprietaire;
  TWZCouleurActive paire(&proprietaire);
  EXPECT_EQ(paire.CouleurActive(), 0);
  EXPECT_EQ(paire.CouleurInactive(), 0xB3B3B3);
  const uint64_t avant = proprietaire.Invalidations();
  paire.SetCouleurActive(0);  // not compared with the old value: repaints anyway
  paire.SetCouleur(false, 0x123456);
  EXPECT_EQ(proprietaire.Invalidations(), avant + 2);
  EXPECT_EQ(paire.GetCouleur(false), 0x123456);
  EXPECT_EQ(paire.GetCouleur(true), 0);
}

TEST(Arrondi, RadiusAndCornersPassDownToThoseThatInherit) {
  TControleContourArrondi racine, enfant, petitEnfant, autonome, sousAutonome;
  TControle conteneur;  // a plain container between them
  TControle graphique(false);
  conteneur.SetParentControle(&racine);
  enfant.SetParentControle(&conteneur);
  petitEnfant.SetParentControle(&enfant);
  autonome.SetParentControle(&racine);
  sousAutonome.SetParentControle(&autonome);
  graphique.SetParentControle(&racine);

  // A descendant given its own radius stops following.
  autonome.SetRayonCourbure(3);
  EXPECT_FALSE(autonome.GetParentRayonCourbure());
  EXPECT_EQ(sousAutonome.GetRayonCourbure(), 3);  // its own descendants follow it

  racine.SetRayonCourbure(12);
  EXPECT_EQ(enfant.GetRayonCourbure(), 12);
  EXPECT_EQ(petitEnfant.GetRayonCourbure(), 12);
  EXPECT_TRUE(enfant.GetParentRayonCourbure());
  EXPECT_EQ(autonome.GetRayonCourbure(), 3);
  EXPECT_EQ(sousAutonome.GetRayonCourbure(), 3);

  racine.SetCoinsArrondis(Coin(akHautGauche) | Coin(akBasDroit));
  EXPECT_EQ(petitEnfant.GetCoinsArrondis(), 9);
  EXPECT_TRUE(petitEnfant.GetRegionARefaire());

  // Following again takes the nearest rounded parent's value, not passed further.
  autonome.SetParentRayonCourbure(true);
  EXPECT_EQ(autonome.GetRayonCourbure(), 12);
  EXPECT_EQ(sousAutonome.GetRayonCourbure(), 3);

  // While read from a form stream the setters neither end inheritance nor look up.
  enfant.EnLecture = true;
  enfant.SetRayonCourbure(5);
  EXPECT_TRUE(enfant.GetParentRayonCourbure());
  enfant.SetParentRayonCourbure(true);
  EXPECT_EQ(enfant.GetRayonCourbure(), 5);
}

TEST(Arrondi, WindowModeGivesTheRegionToTheWindowAndFramesIt) {
  TControleContourArrondi panneau;
  TCanevasEnregistreur fenetre, client;
  panneau.SetCanevasFenetre(&fenetre);
  panneau.SetLimites({0, 0, 40, 10});
  panneau.Arrondi.SetLargeurBordure(1);
  panneau.SetBordure(true);
  panneau.GetCouleurBordure()->SetCouleurActive(0x0000FF);
  client.Brosse.Couleur = 0x00FF00;
  panneau.DessinerContour(true, &client, panneau.RectangleClient(), panneau.RegionContour);
  ASSERT_TRUE(panneau.RegionFenetre());
  EXPECT_EQ(*panneau.RegionFenetre(), *panneau.RegionContour);
  EXPECT_FALSE(panneau.GetRegionARefaire());
  EXPECT_EQ(client.Brosse.Couleur, 0x00FF00);  // the canvas's brush is given back
  // A 10-pixel-high panel with radius 8 is drawn with radius 10, the smaller side.
  TRegion rayon10;
  CreerRegionArrondie(rayon10, {0, 0, 40, 10}, 10, kCoinsArrondisDefaut);
  EXPECT_EQ(*panneau.RegionFenetre(), rayon10);
  TRegion rayon5;
  CreerRegionArrondie(rayon5, {0, 0, 40, 10}, 5, kCoinsArrondisDefaut);
  EXPECT_NE(rayon10, rayon5);
  ASSERT_EQ(fenetre.Appels.size(), 1u);
  EXPECT_EQ(fenetre.Appels[0], "EncadrerRegion 0 0 40 10 1 1 brosse=ff");
  EXPECT_EQ(fenetre.Regions[0], rayon10);
  EXPECT_EQ(fenetre.Brosse.Couleur, clWhite);

  // Disabled: the inactive colour; the region is kept until a change or resize.
  panneau.SetActif(false);
  panneau.DessinerContour(true, &client, panneau.RectangleClient(), panneau.RegionContour);
  EXPECT_EQ(fenetre.Appels[1], "EncadrerRegion 0 0 40 10 1 1 brosse=b3b3b3");
  panneau.SetLimites({0, 0, 40, 30});
  EXPECT_TRUE(panneau.GetRegionARefaire());
  panneau.DessinerContour(true, &client, panneau.RectangleClient(), panneau.RegionContour);
  EXPECT_EQ(panneau.RegionFenetre()->Limites().Hauteur(), 30);
  // A window not yet created is not touched.
  TControleContourArrondi sansFenetre;
  sansFenetre.SetFenetreCreee(false);
  sansFenetre.DessinerContour(true, nullptr, {0, 0, 5, 5}, sansFenetre.RegionContour);
  EXPECT_FALSE(sansFenetre.RegionFenetre());
  EXPECT_TRUE(sansFenetre.GetRegionARefaire());
}

TEST(Arrondi, FrameModeKeepsTheRegionTheCallers) {
  TControleContourArrondi boite;
  TCanevasEnregistreur fenetre;
  boite.SetCanevasFenetre(&fenetre);
  std::optional<TRegion> region;
  boite.DessinerContour(false, nullptr, {2, 8, 50, 40}, region);
  EXPECT_TRUE(fenetre.Appels.empty());  // no border: nothing drawn, nothing built
  EXPECT_FALSE(region);
  boite.SetBordure(true);
  boite.DessinerContour(false, nullptr, {2, 8, 50, 40}, region);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->Limites().Gauche, 2);
  EXPECT_EQ(region->Limites().Haut, 8);
  EXPECT_FALSE(boite.RegionFenetre());
  EXPECT_EQ(fenetre.Appels, std::vector<std::string>{"EncadrerRegion 2 8 50 40 2 2 brosse=b3b3b3"});

  // A graphic control at design time asked for window mode: the error box.
  std::string texte;
  InstallerPresentationMessage([&](bool, std::string_view t, std::string_view, TGenreMessage, TBoutonsMessage,
                                   IControle*, int, int, int, bool) {
    texte = t;
    return 1;
  });
  TControleContourArrondi graphique(false);
  graphique.EnConception = true;
  graphique.DessinerContour(true, nullptr, {0, 0, 5, 5}, graphique.RegionContour);
  InstallerPresentationMessage(nullptr);
  EXPECT_EQ(texte, "Le composant doit dériver de TwinControl pour que son contour soit arrondissable");
}

TEST(Arrondi, FrameRecomputationOnlyForPlacedWindows) {
  TControleContourArrondi seul, enfant;
  TControle parent;
  seul.RafraichirCadre();
  EXPECT_EQ(seul.RecalculsCadre(), 0u);
  seul.EstFiche = true;
  seul.RafraichirCadre();
  EXPECT_EQ(seul.RecalculsCadre(), 1u);
  enfant.SetParentControle(&parent);
  enfant.RafraichirCadre();
  EXPECT_EQ(enfant.RecalculsCadre(), 1u);
}

}  // namespace
}  // namespace tq
