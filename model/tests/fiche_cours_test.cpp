// The course sheet's lifecycle (prepared for the grid it finds, released with
// the base parameters, its rubrics freed with their list) and the duration
// texts of the current subject's maxima.
#include <gtest/gtest.h>

#include "base/xi/curseur_xi.h"
#include "model/entities/matiere.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/fiche_cours.h"
#include "model/walks/maxima_matiere.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

using FicheCours = EssaiBaseCouranteModele;

// Counts its destructions.
struct TObjetCompte : TObject {
  // Keeps a reference to the caller's counter, so the count can be read once the object is gone;
  // the counter must outlive the object.
  explicit TObjetCompte(int& detruits) : detruits_(detruits) {}
  ~TObjetCompte() override { ++detruits_; }
  int& detruits_;
};

TEST_F(FicheCours, PreparedForTheGridItFindsAndReleasedWithTheBaseParameters) {
  TypeFicheCours* fiche = FicheCoursDe(base);
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(GetFicheCours(), fiche);
  EXPECT_NE(fiche->Rubriques, nullptr);
  EXPECT_FALSE(fiche->EstPreparee());
  // A null sheet is accepted: the call only has to return.
  InitialiserFicheCours(nullptr);

  InitialiserFicheCours(fiche);
  ASSERT_TRUE(fiche->EstPreparee());
  // 120 places: 4 words each.
  for (const auto& ensemble : fiche->Places) EXPECT_EQ(ensemble, std::vector<uint32_t>(4, 0));
  EXPECT_EQ(fiche->Cours.Nombre(), 0);
  EXPECT_EQ(fiche->Cours.Capacite(), 5);

  // A grid of 11 places a day over 6 days (66 places): 3 words once prepared again.
  fiche->Places[2][1] = 0xFF;
  TGrille* grille = GrilleDe(base);
  grille->SetNbPlacesParJour(11);
  grille->RecalculerGrille(6);
  // Preparing again resizes and clears: 66 places need 3 words of 32 bits. Word 1 still exists in
  // the shorter sets, so the 0xFF put there would show if the old content were kept.
  InitialiserFicheCours(fiche);
  for (const auto& ensemble : fiche->Places) EXPECT_EQ(ensemble, std::vector<uint32_t>(3, 0));

  base->LibererParametresBase();
  // The release empties the sheet but keeps the object: the base still gives the same pointer, now
  // unprepared and without rubrics.
  EXPECT_EQ(FicheCoursDe(base), fiche);
  EXPECT_FALSE(fiche->EstPreparee());
  EXPECT_EQ(fiche->Rubriques, nullptr);
  EXPECT_EQ(fiche->Cours.Capacite(), 0);
  for (const auto& ensemble : fiche->Places) EXPECT_TRUE(ensemble.empty());
  fiche->Liberer();  // twice: nothing more
  EXPECT_EQ(FicheCoursDe(nullptr), nullptr);
}

TEST(FicheCoursRubriques, EveryRubricOfTheSevenListsIsFreedWithItsObject) {
  int detruits = 0;
  {
    // The inner block ends the sheet's life before the count is read.
    TypeFicheCours fiche;
    for (int l = 0; l < TListeRubriques::kNombreListes; ++l) {
      auto& liste = fiche.Rubriques->Listes[l];
      for (int i = 0; i < l; ++i) {
        auto rubrique = std::make_unique<TRubrique>();
        // List l gets l rubrics and only the even positions carry an object: list 5 has them at 0,
        // 2 and 4, so 3 of its 5 rubrics count.
        if (i % 2 == 0) rubrique->Objet = std::make_unique<TObjetCompte>(detruits);
        rubrique->Places[5].assign(4, 1);
        liste.Rubriques.push_back(std::move(rubrique));
      }
      // The count is a field apart from the vector, so it is set by hand to match.
      liste.Nombre = l;
    }
    // 0 + 1 + 1 + 2 + 2 + 3 + 3 objects.
  }
  // A leaked object would give less than 12, one destroyed twice more.
  EXPECT_EQ(detruits, 12);
}

class TextesMaximaMatiere : public EssaiBaseCouranteModele {
 protected:
  TTraducteurModeleEssai traducteur;
};

TEST_F(TextesMaximaMatiere, PlacesBecomeHoursAtThePlacesPerHourOfTheGrid) {
  TNetMatiere* matieres = TableMatiereCourante();
  ASSERT_NE(matieres, nullptr);
  // No current subject: the text of 0.
  EXPECT_EQ(TexteMHJMatiereCourante(true, false, ""), "0,00");
  TypeMatiereMemoire m;
  InitialiserMatiere(m);
  SetCodeMatiere(m, "MATH");
  SetLibelleMatiere(m, "Mathématiques");
  // Both maxima are in places, despite their names: at 2 places an hour, 3 places are 1 h 30 and
  // 25 places are 12 h 30.
  m.MaxHeuresJour = 3;
  m.MaxHeuresHebdo = 25;
  uint32_t article = 0;
  ASSERT_EQ(Ref<IResultat>(matieres->CreerArticle(&m, article)).get(), nullptr);
  // Makes the new article the current one, which the text functions read since they take no
  // subject.
  ASSERT_TRUE(XiLire(matieres->GetXi(), article));
  ASSERT_EQ(GrilleDe(base)->NbPlacesParHeure(), 2);
  struct Cas {
    // chiffreEnTete pads a one-digit hour with a space, " 1:30", and leaves 12h30 alone. An empty
    // unit becomes "h" in the hour form and adds nothing in the decimal one.
    bool hebdo, decimal, chiffreEnTete;
    const char* unite;
    const char* attendu;
  } cas[] = {
      {false, true, false, "", "1,50"},      {false, false, false, " h ", "1 h 30"},
      {false, false, false, "", "1h30"},     {false, false, true, ":", " 1:30"},
      {true, true, false, "", "12,50"},      {true, false, true, "h", "12h30"},
      {true, false, false, "", "12h30"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu);
    EXPECT_EQ(c.hebdo ? TexteMHHMatiereCourante(c.decimal, c.chiffreEnTete, c.unite)
                      : TexteMHJMatiereCourante(c.decimal, c.chiffreEnTete, c.unite),
              c.attendu);
  }
  EXPECT_EQ(TexteMaxHeuresJourMatiere(true, false, ""), "1,50");
  EXPECT_EQ(TexteMaxHeuresHebdoMatiere(true, false, ""), "12,50");
}

}  // namespace
}  // namespace tq
