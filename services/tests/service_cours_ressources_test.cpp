// The course service's resources of courses on both roads: additions and
// removals with their refusals, a teacher replaced over many courses, by
// several new resources, the last resource kept, a room group's weeks
// spread over its rooms, and a father's children counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "services/tests/service_cours_essai.h"

namespace tq {
namespace {

using namespace essai;

class RessourcesCours : public ServiceCoursDeuxChemins {};
INSTANTIATE_TEST_SUITE_P(Chemins, RessourcesCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

// The same request, weeks already held in full, is refused for a teacher and accepted without
// effect for a group.
TEST_P(RessourcesCours, AddingWhatACourseHoldsFailsForATeacherNotForAGroup) {
  const uint32_t c = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2, 3})});
  Relation(prof, c, SemainesOccupation({1, 2}));
  Relation(groupe, c, SemainesOccupation({1, 2}));
  // The rows share one course and run in order, so each expected text builds on the row before. An
  // empty attendu means that nothing is raised.
  struct Cas {
    uint32_t ressource;
    std::initializer_list<int> semaines;
    const char* attendu;
    std::string relations;
  } cas[] = {
      {prof, {1, 2}, "TResultatBaseModificationElementImpossible", R(prof, {1, 2}) + " " + R(groupe, {1, 2})},
      {groupe, {1, 2}, "", R(prof, {1, 2}) + " " + R(groupe, {1, 2})},
      {prof, {2, 3, 9}, "", R(prof, {1, 2, 3}) + " " + R(groupe, {1, 2})},
      {salle, {3}, "", R(prof, {1, 2, 3}) + " " + R(groupe, {1, 2}) + " " + R(salle, {3})},
  };
  // In the third row the teacher holds 1 and 2 and is asked for 2, 3, 9: week 2 is already there,
  // 9 is outside the course, and 3 alone is added, giving 1, 2, 3. One new week is enough to avoid
  // the first row's refusal.
  for (const Cas& k : cas) {
    EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterRessourceNumero(c, k.ressource, Semaines(k.semaines), false); }),
              k.attendu)
        << k.ressource;
    EXPECT_EQ(Relations(c), k.relations) << k.ressource;
  }
  // Taken off some weeks, then all of them.
  ASSERT_EQ(service->SoustraireRessourceNumero(c, prof, Semaines({1}), Semaines({1, 2, 3}), 0, false), nullptr);
  // Week 3 was the room's one week, so its relation disappears altogether and is not kept with an
  // empty set.
  ASSERT_EQ(service->SoustraireRessourceNumero(c, salle, Semaines({3}), Semaines({1, 2, 3}), 0, false), nullptr);
  EXPECT_EQ(Relations(c), R(prof, {2, 3}) + " " + R(groupe, {1, 2}));
}

TEST_P(RessourcesCours, ATeacherReplacedOverManyCoursesAndWeeks) {
  const uint32_t autre = Ressource(GenreProfesseur, "Martin");
  std::vector<uint32_t> liste;
  // Fifty courses at places 0 to 49, each with its own relations, so that the replacement works on
  // a long list and not on a single article.
  for (int i = 0; i < 50; ++i) {
    const uint32_t c = CoursComplet({.place = static_cast<uint32_t>(i), .semaines = SemainesOccupation({1, 2, 3, 4})});
    Relation(prof, c, SemainesOccupation({1, 2, 3, 4}));
    Relation(groupe, c, SemainesOccupation({1, 2, 3, 4}));
    liste.push_back(c);
  }
  std::vector<uint32_t> destination;
  ASSERT_EQ(service->RemplacerRessourcesPourTableau(liste, destination, prof, {autre}, Semaines({3, 4}), false,
                                                    OOT_ContinuerSiErreur),
            nullptr);
  // The same numbers in the same order: replacing on weeks 3 and 4 alone changes the courses in
  // place and does not split them into new ones.
  EXPECT_EQ(destination, liste);
  // The old teacher keeps weeks 1 and 2 and the new one receives 3 and 4. The new relation is a
  // later article, so it is written after the group's.
  for (uint32_t c : liste)
    ASSERT_EQ(Relations(c), R(prof, {1, 2}) + " " + R(groupe, {1, 2, 3, 4}) + " " + R(autre, {3, 4})) << c;
}

TEST_P(RessourcesCours, EveryNewResourceGoesInAndTheLastResourceStays) {
  const uint32_t a = Ressource(GenreProfesseur, "Martin"), b = Ressource(GenreProfesseur, "Petit");
  const uint32_t c = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2})});
  Relation(prof, c, SemainesOccupation({1, 2}));
  Relation(groupe, c, SemainesOccupation({1, 2}));
  std::vector<uint32_t> destination;
  // Two replacements for one teacher: both are put on the two weeks, not one week each.
  ASSERT_EQ(service->RemplacerRessourcesPourTableau({c}, destination, prof, {a, b}, Semaines({1, 2}), false,
                                                    OOT_ContinuerSiErreur),
            nullptr);
  // a takes the article the old relation left.
  EXPECT_EQ(Relations(c), R(a, {1, 2}) + " " + R(groupe, {1, 2}) + " " + R(b, {1, 2}));
  // Without new resources the old one goes, but never the course's last.
  const uint32_t seul = CoursComplet({.place = 0, .semaines = SemainesOccupation({1})});
  Relation(prof, seul, SemainesOccupation({1}));
  // The group is not on seul at all, and that is no error: the call still answers null and takes
  // the group off c.
  ASSERT_EQ(service->RemplacerRessourcesPourTableau({c, seul}, destination, groupe, {}, Semaines({1, 2}), false,
                                                    OOT_ContinuerSiErreur),
            nullptr);
  EXPECT_EQ(Relations(c), R(a, {1, 2}) + " " + R(b, {1, 2}));
  // Here the teacher is the one resource of seul. The removal is skipped without a failure, which
  // is why the relation is checked afterwards and not just the result.
  ASSERT_EQ(service->RemplacerRessourcesPourTableau({seul}, destination, prof, {}, Semaines({1}), false,
                                                    OOT_ContinuerSiErreur),
            nullptr);
  EXPECT_EQ(Relations(seul), R(prof, {1}));
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_P(RessourcesCours, ARoomGroupsWeeksSpreadOverItsRooms) {
  const uint32_t c = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2, 3})});
  Relation(prof, c, SemainesOccupation({1, 2, 3}));
  // The group was created with two rooms, and this relation uses one of them on week 1 alone.
  Relation(salles, c, SemainesOccupation({1}));
  // The first relation takes the new weeks; no second room is made.
  ASSERT_EQ(service->AjouterRessourceNumero(c, salles, Semaines({2, 3}), false), nullptr);
  EXPECT_EQ(Relations(c), R(prof, {1, 2, 3}) + " " + R(salles, {1, 2, 3}));
  // Removal from the last room backwards: week 1 keeps one room.
  Relation(salles, c, SemainesOccupation({1}));
  // Two relations now hold the group on week 1, the first on 1, 2, 3 and the second on 1. One room
  // is taken off from the end, so the second relation loses its last week and goes, while the
  // first stays whole.
  ASSERT_EQ(service->SoustraireRessourceNumero(c, salles, Semaines({1}), Semaines({1, 2, 3}), 0, false), nullptr);
  EXPECT_EQ(Relations(c), R(prof, {1, 2, 3}) + " " + R(salles, {1, 2, 3}));
}

TEST_P(RessourcesCours, AFathersChildrenAreCountedAndItsRelationsRebuilt) {
  const uint32_t pere = CoursComplet({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere, .nombreSemaines = 2});
  const uint32_t f1 = CoursComplet({.place = 0, .semaines = SemainesOccupation({1}), .parente = CoursFils, .nombreSemaines = 1});
  const uint32_t f2 = CoursComplet({.place = 1, .semaines = SemainesOccupation({2}), .parente = CoursFils, .nombreSemaines = 1});
  Fils(pere, f1);
  Fils(pere, f2);
  // The father starts with the teacher alone, as its children do, so any room found on it later
  // comes from the call under test.
  Relation(prof, pere, SemainesOccupation({1, 2}));
  Relation(prof, f1, SemainesOccupation({1}));
  Relation(prof, f2, SemainesOccupation({2}));
  const uint32_t seul = CoursComplet({.place = 5, .semaines = SemainesOccupation({1})});
  Relation(prof, seul, SemainesOccupation({1}));
  uint32_t traites = 0;
  // The room is asked for on weeks 1 and 2, but each course takes just those it has: f1 week 1, f2
  // week 2, seul week 1.
  ASSERT_EQ(service->ModifierDomaineRessourceNumeroTableau(salle, {pere, seul}, Semaines({1, 2}), DOMAINE_VIDE, true,
                                                           true, false, traites, OOT_ContinuerSiErreur),
            nullptr);
  // The father counts through its two children and not for itself: f1, f2 and seul make 3.
  EXPECT_EQ(traites, 3u);
  EXPECT_EQ(Relations(f1), R(prof, {1}) + " " + R(salle, {1}));
  EXPECT_EQ(Relations(f2), R(prof, {2}) + " " + R(salle, {2}));
  EXPECT_EQ(Relations(seul), R(prof, {1}) + " " + R(salle, {1}));
  // The father's relation is the union of its children's, week 1 from f1 and week 2 from f2.
  EXPECT_EQ(Relations(pere), R(prof, {1, 2}) + " " + R(salle, {1, 2}));
  // Weeks to add that find no relation, nothing to make: no course treated.
  Ref<IResultat> r = service->ModifierDomaineRessourceNumeroTableau(groupe, {seul}, Semaines({1}), DOMAINE_VIDE, false,
                                                                    true, false, traites, OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  // One course was given, so one result is expected; with errors passed over, the refusal is
  // returned inside the table and not raised.
  ASSERT_EQ(t->NombreResultats(), 1);
  EXPECT_NE(dynamic_cast<TResultatBaseModificationImpossible*>(t->GetResultats()[0].get()), nullptr);
}

}  // namespace
}  // namespace tq
