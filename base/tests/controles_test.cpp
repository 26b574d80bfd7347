#include "base/ui/controles.h"

#include <gtest/gtest.h>

#include <vector>

namespace tq {
namespace {

struct TCanevasEssai : ICanevas {
  std::vector<TRectangle> remplis;
  std::vector<std::pair<TRectangle, int>> textes;
  void Remplir(const TRectangle& r) override { remplis.push_back(r); }
  void EcrireTexte(const TRectangle& r, std::string_view, int d) override { textes.push_back({r, d}); }
};

TEST(Controles, HeadlessStandInsKeepTheirState) {
  auto b = CreerSpeedButton();
  b->SetCaption(" &Oui ");
  b->SetResultatModal(6);
  b->SetLimites({10, 0, 85, 25});
  b->SetVisible(false);
  EXPECT_EQ(b->Caption(), " &Oui ");
  EXPECT_EQ(b->ResultatModal(), 6);
  EXPECT_EQ(b->Limites().Largeur(), 75);
  EXPECT_FALSE(b->Visible());

  auto liste = CreerSortedStringList();
  liste->SetLimites({0, 0, 300, 100});
  liste->AjouterColonne("Heure", 80, {}, {});
  liste->AjouterColonne("Texte", 120, {}, {});
  // The columns give 80 + 120 = 200; the other 4 belong to the list itself and remain below when
  // no column is left.
  EXPECT_EQ(liste->GetLargeurTotale(), 204);
  liste->DefinirNbLignes(100);  // overflows: the scroll bar is counted
  EXPECT_GT(liste->GetLargeurTotale(), 204);
  liste->SupprimerColonnes();
  liste->DefinirNbLignes(0);
  EXPECT_EQ(liste->GetLargeurTotale(), 4);

  EXPECT_EQ(ChargerImageRessource(TGenreGraphique::Bitmap, "PATIENCE"), nullptr);
  EXPECT_FALSE(TerminerSaisieEnCours(false));
}

TEST(Controles, InstalledHooksReplaceTheStandIns) {
  std::vector<bool> annulations;
  TFabriqueControles f;
  f.TerminerSaisieEnCours = [&](bool annuler) {
    annulations.push_back(annuler);
    return true;
  };
  InstallerFabriqueControles(f);
  EXPECT_TRUE(TerminerSaisieEnCours(true));
  // The installed hook refers to the local vector, so the empty table must replace it before this
  // test returns.
  InstallerFabriqueControles({});
  EXPECT_FALSE(TerminerSaisieEnCours(false));
  EXPECT_EQ(annulations, std::vector<bool>{true});
}

TEST(Controles, DrawingRoutinesFillThenWriteInsideTheMargins) {
  TCanevasEssai c;
  DessinerTexteCellule(c, {0, 0, 100, 20}, 2, 0, "x", 0);
  DessinerTexteCellule(c, {0, 0, 100, 20}, 2, kDessinCentre, "x", 3);
  DessinerTexteCentreMultiligne(c, {0, 0, 50, 40}, "a b", 0);
  ASSERT_EQ(c.remplis.size(), 3u);
  // A margin of 2 on a cell 100 wide leaves 2 to 98.
  EXPECT_EQ(c.textes[0].first.Gauche, 2);
  EXPECT_EQ(c.textes[0].first.Droite, 98);
  EXPECT_EQ(c.textes[0].second & kDessinCentre, 0);
  // The last argument moves the top of the text, here from 0 to 3.
  EXPECT_EQ(c.textes[1].first.Haut, 3);
  EXPECT_EQ(c.textes[1].second & kDessinCentre, kDessinCentre);
  EXPECT_EQ(c.textes[2].second & (kDessinCentre | kDessinMultiligne), kDessinCentre | kDessinMultiligne);
}

}  // namespace
}  // namespace tq
