// Both engines' evaluation, search and entry points give the same answers:
// the result table and record of EvaluerPlacesCours, with and without a
// search, on weeks as they are or limited to the potential ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "evaluator/course/evaluation_cours.h"
#include "evaluator/tests/comparaison_evaluations.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "model/tests/planning_occupations_essai.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Runs the production and the reference entry point on the same arguments and compares the table
// of places, and the result record when a search was asked for. One planning serves the single
// test: courses sharing a teacher, a father and its child, and a number without a course. The
// calls combine each course with each option and set of weeks.
class MoteursEvaluation : public EssaiPlanningOccupations {};

TEST_F(MoteursEvaluation, BothEnginesAnswerAlikeOnTheEntryPoints) {
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  ASSERT_GT(places, 0);
  const TypeDomaine s12 = SemainesEval({1, 2}), s123 = SemainesEval({1, 2, 3});
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  // In turn: wished weeks beyond the held ones, a course to place, a duration of 1000 slots, and a
  // mobile course.
  std::vector<uint32_t> cours = {
      Cours({.place = 3, .duree = 2, .etat = Pose, .semaines = s12, .souhaitees = s123, .nombreSemaines = 2}),
      Cours({.place = uint32_t(parJour + 1), .etat = APoser, .semaines = s12, .nombreSemaines = 2}),
      Cours({.place = 0, .duree = 1000, .etat = Pose, .semaines = s12, .nombreSemaines = 2}),
      Cours({.place = 2, .etat = Pose, .semaines = s123, .mobile = 1, .nombreSemaines = 2}),
  };
  const uint32_t pere = Cours({.place = 0, .etat = Pose, .semaines = s123, .parente = CoursPere, .nombreSemaines = 3});
  const uint32_t fils = Cours({.place = 5, .etat = Impose, .semaines = s12, .parente = CoursFils, .nombreSemaines = 2});
  Fils(pere, fils);
  cours.push_back(pere);
  cours.push_back(fils);
  // One teacher on weeks 1 to 3 for everyone, so the placed courses stand in each other's way.
  for (uint32_t c : cours) Relation(prof, c, s123);
  // Added after the relations are made, as this number belongs to no course created here; both
  // engines must still answer alike.
  cours.push_back(9999);
  // Seven courses by two, two and three options make 84 comparisons. Week 4 is held by none of the
  // courses.
  for (uint32_t c : cours)
    for (bool rechercher : {false, true})
      for (bool telles : {false, true})
        for (const TypeDomaine& semaines : {s12, s123, SemainesEval({4})}) {
          TValPlaces tp(places), tr(places);
          TypeResultatEvaluationCours rp, rr;
          EvaluerPlacesCours(c, semaines, &tp, nullptr, rechercher, telles, false, 0, kParametresEvaluationDefaut, rp);
          reference::EvaluerPlacesCours(c, semaines, &tr, nullptr, rechercher, telles, false, 0,
                                        kParametresEvaluationDefaut, rr);
          const std::string ou = "course " + std::to_string(c) + " search " + std::to_string(rechercher) +
                                 " as they are " + std::to_string(telles) + " weeks " + std::to_string(semaines.Bits);
          EXPECT_EQ(DifferenceValPlaces(tp, tr), "") << ou;
          // Without a search the records are left out of the comparison.
          if (rechercher) {
            EXPECT_EQ(DifferenceResultats(rp, rr), "") << ou;
          }
        }
}

}  // namespace
}  // namespace tq
