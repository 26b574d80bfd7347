// The course evaluation entry points on the current base's grid: the empty
// result for a missing course or no week, the table and diagnostics filled
// without a search and the result left alone, the search's result record,
// the weeks a father still needs, a course too long for a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "evaluator/course/crochets_evaluateur.h"
#include "evaluator/course/evaluation_cours.h"
#include "model/base/crochets_modele.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Tests the calls that evaluate where a course can go, on the grid of the current base. The
// fixture reads the grid's size once; each test then creates courses, calls the evaluation with or
// without a search, and looks at up to three outputs: the result record, the table of places and
// the diagnostics. Evaluer fills the record with marks before the call, so that untouched fields
// can be recognised. The final test compares the hooks offered to the model with the direct calls.
class EntreesEvaluation : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal failure in the base SetUp leaves that function alone, so it must be looked for here
    // before the grid is read.
    if (HasFatalFailure()) return;
    places = NombrePlacesParSemaine();
    parJour = NombrePlacesParJour();
    ASSERT_GT(places, 0);
    // The 2-slot courses below need a day of at least two slots.
    ASSERT_GT(parJour, 1);
  }
  TypeResultatEvaluationCours Evaluer(uint32_t c, const TypeDomaine& semaines, TValPlaces* table, bool rechercher,
                                      bool telles = false) {
    TypeResultatEvaluationCours r;
    // These three marks show which fields a call writes: without a search, 777 and -5 must still
    // be there afterwards.
    r.Cours = 777;
    r.Place = -5;
    r.SansSemaine = true;
    EvaluerPlacesCours(c, semaines, table, nullptr, rechercher, telles, false, 0, kParametresEvaluationDefaut, r);
    return r;
  }
  // With the half-board grouping, the first slot at the least distance
  // from it (a 1-slot course); else slot 0.
  int32_t PlaceLaPlusProche() const {
    // The cast gives null when the base has no such parameter. That case and a grouping that is
    // switched off both lead to slot 0.
    const auto* dp =
        dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
    if (!dp || !dp->RegroupementAutourDP()) return 0;
    const int64_t p = dp->PlaceDemiJournee();
    int32_t meilleure = 0;
    int64_t distance = INT64_MAX;
    // The distance is taken to the nearer end of slot h, which runs from h to h + 1. With p = 4
    // and a day of at least five slots, slots 3 and 4 are both at distance 0, and the strict
    // comparison keeps 3, the first.
    for (int32_t h = 0; h < parJour; ++h)
      if (const int64_t d = std::min(std::llabs(p - h), std::llabs(p - h - 1)); d < distance) {
        distance = d;
        meilleure = h;
      }
    return meilleure;
  }
  int32_t places = 0, parJour = 0;
};

TEST_F(EntreesEvaluation, NoCourseOrNoWeekGivesTheEmptyResultAndWritesNothing) {
  const uint32_t c = Cours({.place = 3, .etat = Pose, .semaines = SemainesEval({1, 2})});
  // The course has weeks 1 and 2 and no wished ones, so week 3 is not potential for it. The last
  // two cases set telles, but their sets contain no real week.
  struct Cas {
    const char* quoi;
    uint32_t cours;
    TypeDomaine semaines;
    bool telles;
  } cas[] = {
      {"missing course", 9999, SemainesEval({1}), false},
      {"no potential week asked", c, SemainesEval({3}), false},
      {"no week at all", c, {}, true},
      {"weeks outside 1 to 52 only", c, SemainesEval({0, 53}), true},
  };
  for (const Cas& k : cas) {
    TValPlaces table(places);
    table.Domaine = SemainesEval({9});
    const TypeResultatEvaluationCours r = Evaluer(k.cours, k.semaines, &table, true, k.telles);
    EXPECT_EQ(r.Cours, k.cours) << k.quoi;
    // The number of places is one past the last index and stands for no place.
    EXPECT_EQ(r.Place, places) << k.quoi;
    EXPECT_TRUE(r.Domaine.EstVide()) << k.quoi;
    EXPECT_FALSE(r.Complet || r.Trouve || r.Different || r.SansSemaine) << k.quoi;
    EXPECT_EQ(table.Domaine.Bits, SemainesEval({9}).Bits) << k.quoi << ": the table is not touched";
  }
}

TEST_F(EntreesEvaluation, WithoutSearchOnlyTheTableIsFilled) {
  const uint32_t c = Cours({.place = 3, .duree = 2, .etat = Pose, .semaines = SemainesEval({1, 2}),
                            .souhaitees = SemainesEval({1, 2, 3})});
  TValPlaces table(places);
  // Week 4 is asked but not potential, and week 3 is potential but not asked. The table's weeks
  // include 3 and leave out 4.
  const TypeResultatEvaluationCours r = Evaluer(c, SemainesEval({1, 2, 4}), &table, false);
  EXPECT_EQ(r.Cours, 777u);
  EXPECT_EQ(r.Place, -5);
  EXPECT_FALSE(r.SansSemaine) << "the one field written";
  EXPECT_EQ(table.Domaine.Bits, SemainesEval({1, 2, 3}).Bits) << "the potential weeks";
  // The last slot of each day cannot take a 2-slot course.
  for (int32_t i = 0; i < places; ++i) {
    // Places are numbered day after day, so the remainder is the slot within the day.
    const bool dernier = i % parJour == parJour - 1;
    // The weeks kept for a place are those that refuse it. Asked 1, 2, 4 and potential 1, 2, 3
    // have 1 and 2 in common, hence these two on a day's last slot and none elsewhere.
    EXPECT_EQ(table.GetDomainePlace(i).Bits, dernier ? SemainesEval({1, 2}).Bits : 0u) << i;
  }
  // Diagnostics alone: a table of its own, the course's masks.
  TDiagnostics diagnostics(static_cast<uint32_t>(places));
  TypeResultatEvaluationCours s;
  EvaluerPlacesCours(c, SemainesEval({1, 2}), nullptr, &diagnostics, false, false, false, 0,
                     kParametresEvaluationDefaut, s);
  // The second mask contains week 3, which the course wishes for but the call did not ask about.
  EXPECT_EQ(diagnostics.PremierMasque().Bits, SemainesEval({1, 2}).Bits);
  EXPECT_EQ(diagnostics.SecondMasque().Bits, SemainesEval({1, 2, 3}).Bits);
}

TEST_F(EntreesEvaluation, TheSearchWritesTheResultRecord) {
  const TypeDomaine s12 = SemainesEval({1, 2});
  // This place lies beyond the first day, so it cannot be confused with the answer of
  // PlaceLaPlusProche, which stays within that day.
  const uint32_t place = static_cast<uint32_t>(parJour + 2);
  // The three flags vary independently. With one more week the place is found and unchanged, yet
  // the result is not complete, and it is different because its weeks are no longer 1 and 2. The
  // course longer than a day is not found but still counts as different.
  struct Cas {
    const char* quoi;
    TCoursOccupation cours;
    TypeDomaine semaines;
    bool trouve, complet, different;
    int32_t place;  // -1: the number of places; -2: day 0's slot nearest the half-board
    TypeDomaine domaine;
  } cas[] = {
      {"placed where it is, on its weeks", {.place = place, .etat = Pose, .semaines = s12, .nombreSemaines = 2},
       s12, true, true, false, int32_t(place), s12},
      {"one more potential week asked", {.place = place, .etat = Pose, .semaines = s12, .souhaitees = SemainesEval({1, 2, 3}), .nombreSemaines = 2},
       SemainesEval({1, 2, 3}), true, false, true, int32_t(place), SemainesEval({1, 2, 3})},
      {"not placed, not a father: its place is still preferred",
       {.place = place, .etat = APoser, .semaines = s12, .nombreSemaines = 2}, s12, true, true, false, int32_t(place),
       s12},
      {"placed outside the grid: the first place nearest the half-board",
       {.place = 100000, .etat = Pose, .semaines = s12, .nombreSemaines = 2}, s12, true, true, true, -2, s12},
      {"longer than a day: off the grid everywhere",
       {.place = 0, .duree = 1000, .etat = Pose, .semaines = s12, .nombreSemaines = 2}, s12, false, false, true, -1,
       {}},
  };
  for (const Cas& k : cas) {
    TValPlaces table(places);
    const uint32_t c = Cours(k.cours);
    const TypeResultatEvaluationCours r = Evaluer(c, k.semaines, &table, true);
    EXPECT_EQ(r.Cours, c) << k.quoi;
    EXPECT_EQ(r.Trouve, k.trouve) << k.quoi;
    EXPECT_EQ(r.Complet, k.complet) << k.quoi;
    EXPECT_EQ(r.Different, k.different) << k.quoi;
    // The two marks are resolved here, because the grid's size and the half-board setting are
    // known only at run time.
    EXPECT_EQ(r.Place, k.place == -2 ? PlaceLaPlusProche() : k.place < 0 ? places : k.place) << k.quoi;
    EXPECT_EQ(r.Domaine.Bits, k.domaine.Bits) << k.quoi;
    EXPECT_FALSE(r.SansSemaine) << k.quoi;
    // Record and table must tell the same story: the chosen place is marked placeable with the
    // record's weeks, and without a result no place is marked at all.
    if (k.trouve) {
      ASSERT_NE(table.Place(r.Place), nullptr);
      EXPECT_TRUE(table.Place(r.Place)->Placable) << k.quoi;
      EXPECT_EQ(table.Place(r.Place)->DomaineChoisi.Bits, r.Domaine.Bits) << k.quoi;
    } else {
      for (int32_t i = 0; i < places; ++i) EXPECT_FALSE(table.Place(i)->Placable) << k.quoi << " " << i;
    }
  }
}

TEST_F(EntreesEvaluation, AFatherWhoseChildrenTakeItsWeeksNeedsNoMore) {
  const TypeDomaine s = SemainesEval({1, 2, 3});
  const uint32_t pere = Cours({.place = 0, .etat = Pose, .semaines = s, .parente = CoursPere, .nombreSemaines = 3});
  // The two children hold weeks 1 and 2 and week 3, which together make up the father's three
  // weeks, so none is left for him.
  for (const TypeDomaine& w : {SemainesEval({1, 2}), SemainesEval({3})}) {
    const uint32_t f = Cours({.place = 5, .etat = Impose, .semaines = w, .parente = CoursFils,
                              .nombreSemaines = static_cast<uint32_t>(w.Bits == SemainesEval({3}).Bits ? 1 : 2)});
    Fils(pere, f);
  }
  const TypeResultatEvaluationCours r = Evaluer(pere, s, nullptr, true);
  EXPECT_TRUE(r.SansSemaine);
  EXPECT_FALSE(r.Trouve) << "its imposed children took every week away";
}

// The hooks are there from start-up and answer as the direct calls do.
TEST_F(EntreesEvaluation, TheModelsHooksAnswerAsTheDirectCalls) {
  const TCrochetsEvaluateur& e = CrochetsModele().Evaluateur;
  // Checked with ASSERT because the hooks are called further down, which needs them to be set.
  ASSERT_TRUE(e.ViderCoursEvalues && e.PlacesLibresCours && e.SemainesNonLibresRessource);
  AjouterCoursEvalue(CoursEvalues(), 5);
  EXPECT_EQ(CoursEvaluesDe(base).count(5), 1u) << "kept with the current base";
  e.ViderCoursEvalues(base);
  EXPECT_TRUE(CoursEvalues().empty());
  AjouterCoursEvalue(CoursEvalues(), 6);
  base->LibererParametresBase();
  EXPECT_TRUE(CoursEvaluesDe(base).empty()) << "emptied with the base parameters";
  // The courses evaluated below need the base parameters, so they are made again after being
  // freed.
  base->CreerParametresBase();

  const uint32_t prof = Ressource(GenreProfesseur, "P");
  const uint32_t c = Cours({.place = 1, .duree = 2, .etat = Pose, .semaines = SemainesEval({1, 2})});
  Relation(prof, c, SemainesEval({1, 2}));
  // One leftover element, so that the size check below shows that the hook rebuilt the list with
  // one value per place.
  std::vector<uint8_t> libres{7};
  EXPECT_FALSE(e.PlacesLibresCours(c, SemainesEval({3}), true, libres)) << "no potential week";
  EXPECT_FALSE(e.PlacesLibresCours(9999, SemainesEval({1}), true, libres)) << "no course";
  // With parPlace false each place must come back free, even the last slot of a day, which cannot
  // take this 2-slot course. With true, the table filled by the direct call decides.
  for (bool parPlace : {true, false}) {
    ASSERT_TRUE(e.PlacesLibresCours(c, SemainesEval({1, 2}), parPlace, libres));
    ASSERT_EQ(libres.size(), size_t(places));
    TValPlaces table(places);
    TypeResultatEvaluationCours r;
    EvaluerPlacesCours(c, SemainesEval({1, 2}), &table, nullptr, false, false, false, 0, kParametresEvaluationDefaut,
                       r);
    for (int32_t i = 0; i < places; ++i) {
      // Off the grid is not another course: free for the diagnosis.
      const bool libre = !parPlace || table.GetDomainePlace(i).EstVide();
      EXPECT_EQ(libres[size_t(i)] != 0, libre) << parPlace << " " << i;
    }
  }
  // c is the one course tied to prof here, and its own hold on the resource does not count against
  // it.
  EXPECT_TRUE(e.SemainesNonLibresRessource(c, prof, SemainesEval({1, 2})).EstVide());
  const uint32_t nonPlace = Cours({.place = 1, .etat = APoser, .semaines = SemainesEval({1})});
  // nonPlace has the same place and week as c, which uses prof there, but it is neither placed nor
  // tied to prof. The answer must still be empty.
  EXPECT_TRUE(e.SemainesNonLibresRessource(nonPlace, prof, SemainesEval({1})).EstVide());
}

}  // namespace
}  // namespace tq
