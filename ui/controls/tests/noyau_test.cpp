#include <gtest/gtest.h>

#include <memory>

#include "ui/controls/noyau/canevas_enregistreur.h"
#include "ui/controls/noyau/controle.h"

namespace tq {
namespace {

TEST(Controle, TreeOfControls) {
  TControle racine, a, b;
  TControle graphique(false);
  a.SetParentControle(&racine);
  b.SetParent(&racine);  // through base's IControle
  EXPECT_EQ(racine.Enfants(), (std::vector<TControle*>{&a, &b}));
  EXPECT_EQ(b.Parent(), &racine);
  // A graphic control has no children, and no control is its own ancestor.
  TControle c;
  c.SetParentControle(&graphique);
  EXPECT_EQ(c.ParentControle(), nullptr);
  racine.SetParentControle(&a);
  EXPECT_EQ(racine.ParentControle(), nullptr);
  // Moved: it leaves its old parent.
  b.SetParentControle(&a);
  EXPECT_EQ(racine.Enfants(), std::vector<TControle*>{&a});
  EXPECT_EQ(a.Enfants(), std::vector<TControle*>{&b});
  {
    auto temporaire = std::make_unique<TControle>();
    temporaire->SetParentControle(&racine);
    b.SetParentControle(temporaire.get());
  }
  EXPECT_EQ(racine.Enfants(), std::vector<TControle*>{&a});
  EXPECT_EQ(b.ParentControle(), nullptr);
  // State changes repaint; a reference counted on a control never frees it.
  const uint64_t avant = a.Invalidations();
  a.SetActif(false);
  a.SetActif(false);
  a.SetVisible(false);
  EXPECT_EQ(a.Invalidations(), avant + 2);
  { Ref<IInterface> r(static_cast<IInterface*>(&a)); }
  EXPECT_FALSE(a.Actif());
}

TEST(Canevas, TextIsLaidOutAsDrawTextDoes) {
  TMesureTexteFixe mesure(6, 13);
  TCanevasEnregistreur c(&mesure);
  TRectangle r{10, 10, 0, 0};
  EXPECT_EQ(c.DessinerTexte("&Fichier && co", r, DT_CALCRECT), 13);
  EXPECT_EQ(TexteRectangle(r), "10 10 82 23");  // "Fichier & co": 12 characters
  r = {0, 0, 100, 40};
  TPolice p;
  TMiseEnPageTexte mp = MettreEnPageTexte(mesure, p, "abc", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  ASSERT_EQ(mp.Lignes.size(), 1u);
  EXPECT_EQ(mp.Lignes[0].X, 41);
  EXPECT_EQ(mp.Lignes[0].Y, 13);
  mp = MettreEnPageTexte(mesure, p, "un deux trois quatre", r, DT_WORDBREAK | DT_RIGHT);
  ASSERT_EQ(mp.Lignes.size(), 2u);  // 100 pixels hold 16 characters
  EXPECT_EQ(mp.Lignes[0].Texte, "un deux trois");
  EXPECT_EQ(mp.Lignes[1].Texte, "quatre");
  EXPECT_EQ(mp.Lignes[1].X, 100 - 36);
  EXPECT_EQ(mp.Lignes[1].Y, 13);
  EXPECT_EQ(mp.Hauteur, 26);
  mp = MettreEnPageTexte(mesure, p, "a\r\nb", r, DT_NOPREFIX);
  EXPECT_EQ(mp.Lignes.size(), 2u);
  // The base library's calls map onto the canvas.
  c.Effacer();
  c.Brosse.Couleur = 0x00FF00;
  c.Remplir({1, 2, 3, 4});
  EXPECT_EQ(c.Appels[0], "RemplirRectangle 1 2 3 4 brosse=ff00");
}

}  // namespace
}  // namespace tq
