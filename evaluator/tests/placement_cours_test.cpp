// Placing a course on the current base's grid with the course routines
// recorded: conflicts refused or displaced, the split of the weeks given
// up, the weeks count kept, a father through its children and the father's
// state after its children's, the modified flag, the treatment section, the
// base tests' repair through the model's hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "evaluator/course/crochets_evaluateur.h"
#include "evaluator/course/placement_cours.h"
#include "evaluator/tests/placement_cours_essai.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "model/entities/placement_cours.h"
#include "model/walks/tests_base.h"

namespace tq {
namespace {

using namespace essai;

// Drives PlacerCours on small plannings and checks three things: the course records afterwards,
// the course numbers in the result, and the journal of client routines called. Tables of cases
// rebuild the base before each case, since a placement changes it. Later fixtures add fathers with
// children and a seeded run that plays the same random placements with each engine's quick
// evaluation. That evaluation is a replaceable hook which TearDown clears, so a test must set it
// after its last rebuild.
class PlacementCours : public EssaiPlacementCours {
 protected:
  // A teacher's course a, placed at 0 on weeks 1 to 4, and course b, at
  // place 5 on weeks 1 and 2 with the same teacher.
  void Planning() {
    prof = Ressource(GenreProfesseur, "PROF");
    a = Cours({.place = 0, .etat = Pose, .semaines = SemainesOccupation({1, 2, 3, 4}), .nombreSemaines = 4});
    b = Cours({.place = 5, .etat = Pose, .semaines = SemainesOccupation({1, 2}), .nombreSemaines = 2});
    Relation(prof, a, SemainesOccupation({1, 2, 3, 4, 5, 6}));
    Relation(prof, b, SemainesOccupation({1, 2}));
  }
  TypeResultatPlacement Placer(uint32_t k, TypeEtatCours etat, int32_t place, const TypeDomaine& semaines,
                               bool forcer, TypeEnsembleEtatCours verrouilles = 0) {
    TypeResultatPlacement r;
    // A value no test expects, so that a result left untouched shows: for a missing course
    // PlacerCours must bring it back to 0.
    r.CoursFinal = 999;
    PlacerCours(k, etat, place, semaines, false, verrouilles, TypeDomaine{kSemainesValides}, forcer, r);
    return r;
  }
  uint32_t prof = 0, a = 0, b = 0;
};

std::string Nom(uint32_t k) { return std::to_string(k); }

TEST_F(PlacementCours, EdgeCasesOfOnePlacement) {
  // One placement of course a and what must be found afterwards.
  struct Cas {
    const char* quoi;
    std::function<void()> preparer;
    TypeEtatCours etat;
    int place;  // -1: no place
    TypeDomaine semaines;
    bool forcer, service;
    TypeEnsembleEtatCours verrouilles;
    // Written as Etat writes it, with 2 for Pose and 3 for APoser: "3@-{1,2}" is a course to
    // place, off the grid, holding weeks 1 and 2.
    std::string etatA, etatB;  // empty: unchanged; "-" stands for no place
    std::string fraction;      // the split-off course's; empty: no split
  };
  const auto S = SemainesOccupation;
  const auto imposerB = [this] { Modifier(b, [](TypeCoursMemoire& c) { c.Etat = Impose; }); };
  // Place 5 is where b stands on weeks 1 and 2, so moving a there on weeks 1 to 4 meets b, while
  // weeks 3 and 4 alone do not.
  const Cas cas[] = {
      {"conflict, not forced", nullptr, Pose, 5, S({1, 2, 3, 4}), false, false, 0, "", "", ""},
      {"conflict forced: a Pose course leaves", nullptr, Pose, 5, S({1, 2, 3, 4}), true, false, 0, "2@5{1,2,3,4}",
       "3@-{1,2}", ""},
      {"conflict forced: an Impose course blocks", imposerB, Pose, 5, S({1, 2, 3, 4}), true, false, 0, "", "",
       ""},
      {"the service's placement moves an Impose course", imposerB, Pose, 5, S({1, 2, 3, 4}), true, true, 0,
       "2@5{1,2,3,4}", "3@-{1,2}", ""},
      {"unless Impose is locked", imposerB, Pose, 5, S({1, 2, 3, 4}), true, true, EnsembleEtatCours(Impose), "", "",
       ""},
      {"moving some weeks splits them off", nullptr, Pose, 5, S({3, 4}), false, false, 0, "2@0{1,2}", "", "2@5{3,4}"},
      {"unplacing some weeks splits them off", nullptr, APoser, -1, S({3, 4}), false, false, 0, "2@0{1,2}", "",
       "3@-{3,4}"},
      {"more weeks than the count keeps the first",
       [this] {
         // Six weeks are asked for and the count is 2, so a ends on weeks 1 and 2, the earliest
         // ones.
         Modifier(a, [](TypeCoursMemoire& c) {
           c.Etat = APoser;
           c.DomaineCours = {};
           c.DomainePotentiel = SemainesOccupation({1, 2, 3, 4, 5, 6});
           c.NombreSemaines = 2;
         });
       },
       Pose, 7, S({1, 2, 3, 4, 5, 6}), false, false, 0, "2@7{1,2}", "", ""},
      {"a weeks count of 0 keeps no week",
       [this] {
         // With a count of 0 no week is left to place, and the record must stay as it was.
         Modifier(a, [](TypeCoursMemoire& c) {
           c.Etat = APoser;
           c.NombreSemaines = 0;
         });
       },
       Pose, 7, S({1, 2}), false, false, 0, "", "", ""},
      {"the same unplaced state again",
       [this] { Modifier(a, [](TypeCoursMemoire& c) { c.Etat = APoser; }); }, APoser, -1,
       S({1, 2}), false, false, 0, "", "", ""},
      {"a placed state off the grid", nullptr, Pose, 1 << 20, S({1, 2}), true, false, 0, "", "", ""},
      {"no valid week", nullptr, Pose, 7, S({0, 53}), true, false, 0, "", "", ""},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    // The test framework has already called SetUp once and will call TearDown once more at the
    // end, so closing before opening keeps the calls in pairs.
    TearDown();
    SetUp();
    Planning();
    if (k.preparer) k.preparer();
    // Taken after the case's own preparation, so that "unchanged" refers to the prepared state.
    const std::string avantA = Etat(a), avantB = Etat(b);
    const auto attendu = [&](const std::string& e, const std::string& avant) {
      if (e.empty()) return avant;
      std::string t = e;
      // The number for no place depends on the grid, so the dash is replaced at run time: with 60
      // places a week, "3@-{1,2}" becomes "3@60{1,2}". An expected text has one dash at most.
      if (auto p = t.find('-'); p != std::string::npos) t.replace(p, 1, std::to_string(nonPlace));
      return t;
    };
    TypeResultatPlacement r;
    {
      // The guard lives for this block alone; the check after it shows that the service flag went
      // down with it.
      std::optional<TPlacementParServiceEnCours> service;
      if (k.service) service.emplace();
      r = Placer(a, k.etat, k.place < 0 ? nonPlace : k.place, k.semaines, k.forcer, k.verrouilles);
    }
    EXPECT_FALSE(PlacementParService());
    EXPECT_EQ(Etat(a), attendu(k.etatA, avantA));
    EXPECT_EQ(Etat(b), attendu(k.etatB, avantB));
    EXPECT_FALSE(EstDansSectionTraitementCours());
    // Even a refused placement ends by compacting the course it reports as final.
    EXPECT_EQ(journal.back(), "compacter " + Nom(r.CoursFinal)) << testing::PrintToString(journal);
    if (!k.fraction.empty()) {
      ASSERT_NE(r.CoursDansFraction, 0u);
      // The split keeps a on the weeks left out and puts the weeks asked for in a new course,
      // which becomes the final one. As a was a simple course, it receives a father, reported as
      // the reference.
      EXPECT_EQ(r.CoursHorsFraction, a);
      EXPECT_EQ(r.CoursReference, ChercherCoursPere(base, a));
      EXPECT_EQ(r.CoursFinal, r.CoursDansFraction);
      EXPECT_EQ(Etat(r.CoursDansFraction), attendu(k.fraction, ""));
    } else {
      EXPECT_EQ(r.CoursDansFraction, 0u);
      EXPECT_EQ(r.CoursReference, a);
      EXPECT_EQ(r.CoursFinal, a);
    }
    if (k.etatB.empty()) {
      // With b left alone, no table of displaced courses may be compacted.
      for (const std::string& appel : journal) EXPECT_EQ(appel.find("compacter-tableau"), std::string::npos);
    } else {
      EXPECT_NE(std::find(journal.begin(), journal.end(), "compacter-tableau " + Nom(b)), journal.end());
    }
  }
}

TEST_F(PlacementCours, TheRoutinesAreCalledInTheirOrder) {
  Planning();
  // Both courses are split on all the weeks they hold, for which the recorded routine gives back
  // the course itself; the journal therefore names a and b and no new number.
  const TypeResultatPlacement r = Placer(a, Pose, 5, SemainesOccupation({1, 2, 3, 4}), true);
  EXPECT_EQ(r.CoursFinal, a);
  // b off the grid inside the treatment, a placed, b compacted once the
  // treatment is over, then a.
  const std::vector<std::string> attendu = {
      "fractionner " + Nom(b) + " {1,2} 2", "compacter " + Nom(b), "fractionner " + Nom(a) + " {1,2,3,4} 4",
      "compacter " + Nom(a),                "compacter-tableau " + Nom(b), "compacter " + Nom(a)};
  EXPECT_EQ(journal, attendu);
}

TEST_F(PlacementCours, MissingCourseLeavesTheResultZeroedAndCallsNothing) {
  Planning();
  const TypeResultatPlacement r = Placer(9999, Pose, 5, SemainesOccupation({1}), true);
  EXPECT_EQ(r.CoursFinal, 0u);
  EXPECT_EQ(r.CoursReference, 0u);
  EXPECT_TRUE(journal.empty()) << testing::PrintToString(journal);
}

TEST_F(PlacementCours, ARefusedSplitMovesTheWholeCourseAndCompactionsMayReturnNone) {
  Planning();
  // With the split refused, the request for weeks 3 and 4 applies to the whole of a, which loses
  // weeks 1 and 2.
  refuserFraction = true;
  // Without this routine the final course must still be a, instead of a number given back by a
  // compaction.
  CrochetsModele().Client.CompacterCours = nullptr;
  const TypeResultatPlacement r = Placer(a, APoser, nonPlace, SemainesOccupation({3, 4}), false);
  EXPECT_EQ(r.CoursDansFraction, 0u);
  EXPECT_EQ(r.CoursFinal, a);
  EXPECT_EQ(Etat(a), std::to_string(APoser) + "@" + std::to_string(nonPlace) + "{3,4}");
}

TEST_F(PlacementCours, TheModifiedFlagFollowsTheReferencePlace) {
  // The last two cases show that the flag needs both: another place sets it, and so do other weeks
  // at the reference place.
  struct Cas {
    const char* quoi;
    uint32_t reference;
    int place;
    TypeDomaine semaines;
    bool modifie;
  } cas[] = {
      {"back at its reference place, same weeks", 7, 7, SemainesOccupation({1, 2, 3, 4}), false},
      {"away from it", 6, 7, SemainesOccupation({1, 2, 3, 4}), true},
      {"at it on other weeks", 7, 7, SemainesOccupation({3, 4}), true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    TearDown();
    SetUp();
    Planning();
    TypeCoursMemoire c = Lire(a);
    c.PlaceReference = k.reference;
    // The flag starts at the opposite of what is expected, so a placement that did not write it
    // would fail in each case.
    c.DrapeauxPlacement = k.modifie ? 0 : kCoursModifieDepuisReference;
    ASSERT_FALSE(Ref<IResultat>(cours->ModifierArticle(a, &c)));
    // Otherwise weeks 3 and 4 would go to a new course and the record of a, read below, would not
    // be the one placed there.
    refuserFraction = true;
    Placer(a, Pose, k.place, k.semaines, false);
    EXPECT_EQ((Lire(a).DrapeauxPlacement & kCoursModifieDepuisReference) != 0, k.modifie);
  }
}

class PlacementPere : public PlacementCours {
 protected:
  // A father on weeks 1 to 6 with its children (made by the caller).
  uint32_t Pere() {
    // The father holds no week itself and wishes for weeks 1 to 6.
    return Cours({.etat = APoser, .semaines = {}, .parente = CoursPere,
                  .souhaitees = SemainesOccupation({1, 2, 3, 4, 5, 6}), .nombreSemaines = 6});
  }
  // The kinship in the record and the link to the father are two separate things, and both are
  // needed for the father's placement to go through the child. The caller's options are copied, so
  // one set can serve several children.
  uint32_t Enfant(uint32_t pere, const TCoursOccupation& o) {
    TCoursOccupation f = o;
    f.parente = CoursFils;
    const uint32_t k = Cours(f);
    Fils(pere, k);
    return k;
  }
};

TEST_F(PlacementPere, MobileChildrenTakeTheFirstWeeksOfWhatRemains) {
  const uint32_t pere = Pere();
  const TypeDomaine tout = SemainesOccupation({1, 2, 3, 4, 5, 6});
  // Four children of two weeks each want 8 weeks where the placement offers 5: the first two are
  // served in full, the third gets week 5 alone and the fourth nothing.
  const TCoursOccupation mobile{.etat = APoser, .semaines = {}, .souhaitees = tout, .mobile = 1, .nombreSemaines = 2};
  const uint32_t f1 = Enfant(pere, mobile), f2 = Enfant(pere, mobile), f3 = Enfant(pere, mobile),
                 f4 = Enfant(pere, mobile);
  // A child that is not mobile keeps its own weeks.
  const uint32_t fixe = Enfant(pere, {.etat = APoser, .semaines = SemainesOccupation({6}), .nombreSemaines = 1});
  const TypeResultatPlacement r = Placer(pere, Pose, 4, SemainesOccupation({1, 2, 3, 4, 5}), false);
  EXPECT_EQ(r.CoursFinal, pere);
  EXPECT_EQ(r.CoursReference, 0u);
  const std::string pose = std::to_string(Pose) + "@4";
  EXPECT_EQ(Etat(f1), pose + "{1,2}");
  EXPECT_EQ(Etat(f2), pose + "{3,4}");
  EXPECT_EQ(Etat(f3), pose + "{5}");
  EXPECT_EQ(Lire(f4).Etat, APoser);
  // Its weeks outside the father's placement: nothing to place.
  EXPECT_EQ(Lire(fixe).Etat, APoser);
  // The wished weeks handed down: each child's own plus those no placed child holds.
  EXPECT_EQ(TexteSemainesPlacement(Lire(f1).DomainePotentiel), "{1,2,6}");
  // The placed children hold weeks 1 to 5, which leaves week 6. The first child adds it to its own
  // 1 and 2; the fourth holds no week and has it alone.
  EXPECT_EQ(TexteSemainesPlacement(Lire(f4).DomainePotentiel), "{6}");
  // f4 and the fixed child remain to place.
  EXPECT_EQ(Lire(pere).Etat, APoser);
}

TEST_F(PlacementPere, PlacedChildrenLeaveTheTreatmentWeeksFirst) {
  const uint32_t pere = Pere();
  const uint32_t place =
      Enfant(pere, {.place = 2, .etat = Pose, .semaines = SemainesOccupation({1, 2}), .nombreSemaines = 2});
  const uint32_t impose =
      Enfant(pere, {.place = 3, .etat = Impose, .semaines = SemainesOccupation({3}), .nombreSemaines = 1});
  TypeResultatPlacement r;
  // No place and no weeks are given, and the treatment covers weeks 2 and 3. The Pose child on
  // weeks 1 and 2 loses week 2 to a new course; the Impose child stays although week 3 is its own.
  PlacerCours(pere, APoser, nonPlace, {}, false, 0, SemainesOccupation({2, 3}), false, r);
  // Only the Pose child gives up week 2; it is split off.
  EXPECT_EQ(Etat(place), std::to_string(Pose) + "@2{1}");
  EXPECT_EQ(Etat(impose), std::to_string(Impose) + "@3{3}");
  // The two children made above and the one split off with week 2.
  EXPECT_EQ(ListerCoursFils(base, pere).size(), 3u);
}

TEST_F(PlacementPere, AFatherWithoutChildPlacesNothing) {
  const uint32_t pere = Pere();
  const std::string avant = Etat(pere);
  // Even forced, a father has nothing to place but its children; its record stays as it was and
  // its own compaction is the single call.
  const TypeResultatPlacement r = Placer(pere, Pose, 4, SemainesOccupation({1, 2}), true);
  EXPECT_EQ(r.CoursFinal, pere);
  EXPECT_EQ(Etat(pere), avant);
  EXPECT_EQ(journal, std::vector<std::string>{"compacter " + Nom(pere)});
}

TEST_F(PlacementPere, TheFatherTakesTheHighestPriorityStateOfItsChildren) {
  // The cases together give the order EnEchec, APoser, Pose, Impose, NonPlacable: the first of
  // these found among the children wins. Without children the father becomes NonPlacable.
  struct Cas {
    std::vector<TypeEtatCours> enfants;
    TypeEtatCours pere, attendu;
  } cas[] = {
      {{Pose, Pose}, APoser, Pose},          {{Pose, APoser}, Pose, APoser},
      {{Impose, Pose}, APoser, Pose},        {{Impose, Impose}, Pose, Impose},
      {{EnEchec, Pose, APoser}, Pose, EnEchec}, {{NonPlacable}, Pose, NonPlacable},
      {{Impose, NonPlacable}, Pose, Impose}, {{}, Pose, NonPlacable},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::PrintToString(k.enfants));
    TearDown();
    SetUp();
    // In each case the father starts in another state than the expected one, so the update has to
    // write it.
    const uint32_t pere = Cours({.etat = k.pere, .parente = CoursPere});
    // The update is asked from the first child, which must lead to the father; without children it
    // is asked from the father itself.
    uint32_t premier = pere;
    for (TypeEtatCours e : k.enfants) {
      const uint32_t f = Enfant(pere, {.etat = e});
      if (premier == pere) premier = f;
    }
    const uint32_t autre = Cours({});
    // Another course is made current, to check that the update puts the cursor back where it was.
    RendreCourante(cours, autre);
    MettreAJourEtatPere(premier);
    EXPECT_EQ(Lire(pere).Etat, k.attendu);
    EXPECT_EQ(Courant(cours), autre);
  }
}

TEST_F(PlacementCours, TheServiceFlagBelongsToTheBaseAndItsGuard) {
  EXPECT_FALSE(PlacementParService());
  {
    TPlacementParServiceEnCours service;
    EXPECT_TRUE(PlacementParService());
    {
      // The end of the inner guard must not lower the flag while the outer one is still alive.
      TPlacementParServiceEnCours imbrique;
      EXPECT_TRUE(PlacementParService());
    }
    EXPECT_TRUE(PlacementParService());
  }
  EXPECT_FALSE(PlacementParService());
}

TEST_F(PlacementCours, OutsideTheServiceTheCoursesSharingAResourceAreEvaluated) {
  Planning();
  // Both share the teacher of a, but the first on week 3, among the weeks placed below, and the
  // second on week 9, outside them.
  const uint32_t autre = Cours({.place = 9, .semaines = SemainesOccupation({3})});
  const uint32_t loin = Cours({.place = 9, .semaines = SemainesOccupation({9})});
  Relation(prof, autre, SemainesOccupation({3}));
  Relation(prof, loin, SemainesOccupation({9}));
  // Keeps a in one piece, so that both placements below move the same course.
  refuserFraction = true;
  // What was noted before must not count: the set has to stay empty under the service and be
  // filled by the second placement alone.
  CoursEvalues().clear();
  {
    TPlacementParServiceEnCours service;
    Placer(a, Pose, 7, SemainesOccupation({3, 4}), false);
    EXPECT_TRUE(CoursEvalues().empty());
  }
  Placer(a, Pose, 8, SemainesOccupation({3, 4}), false);
  EXPECT_TRUE(CoursEvalues().count(autre));
  EXPECT_FALSE(CoursEvalues().count(loin));
  EXPECT_FALSE(CoursEvalues().count(a));
}

TEST_F(PlacementCours, TheBaseTestsRepairPlacesABusyCourseAgainAndExtractsIt) {
  // The repair reaches the placement through the model's hook, so this must come before the base
  // tests are run.
  InstallerEvaluateur();
  // b holds a's teacher at a's place on all a's weeks.
  prof = Ressource(GenreProfesseur, "PROF");
  a = Cours({.place = 0, .etat = Pose, .semaines = SemainesOccupation({1, 2}), .nombreSemaines = 2});
  b = Cours({.place = 0, .etat = Pose, .semaines = SemainesOccupation({1, 2}), .nombreSemaines = 2});
  Relation(prof, a, SemainesOccupation({1, 2}));
  Relation(prof, b, SemainesOccupation({1, 2}));
  std::vector<uint32_t> extraction;
  ExecuterTestsBase(AvecReparation, &extraction, 46000.5);
  EXPECT_NE(std::find(extraction.begin(), extraction.end(), a), extraction.end())
      << testing::PrintToString(extraction);
  // The extraction alone would not show a new placement; the compaction in the journal is its
  // trace.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "compacter " + Nom(a)), journal.end())
      << testing::PrintToString(journal);
}


// Both engines' quick evaluation drive the same placements: random states,
// places, weeks, forcing, locked states and service flag on a seeded
// planning of teachers, classes and rooms with simple, mobile and split
// courses give the same records, calls and results.
class PlacementMoteurs : public EssaiPlacementCours {
 protected:
  // Each week is kept one time in two, and the set may be empty: placements without any week are
  // part of the mix.
  TypeDomaine Semaines(std::mt19937& alea) {
    TypeDomaine d;
    for (int s = 1; s <= 8; ++s)
      if (alea() % 2) d.Bits |= uint64_t{1} << s;
    return d;
  }
  std::vector<uint32_t> Planning(uint32_t graine) {
    std::mt19937 alea(graine);
    std::vector<uint32_t> res, tous;
    for (int i = 0; i < 3; ++i) res.push_back(Ressource(GenreProfesseur, "P" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) res.push_back(Ressource(GenreClasse, "C" + std::to_string(i)));
    res.push_back(Ressource(GenreSalle, "S0"));
    // Pose appears twice, so three draws in five give a placed course, two of them Pose.
    const uint8_t etats[] = {Pose, Pose, Impose, APoser, EnEchec};
    for (int i = 0; i < 24; ++i) {
      const uint8_t etat = etats[alea() % 5];
      const TypeDomaine souhaitees = SemainesOccupation({1, 2, 3, 4, 5, 6, 7, 8});
      // Starts are limited to places 0 to 9, so that 24 rounds of courses on six resources often
      // collide. In a braced list the draws are made from left to right, which keeps them in a
      // fixed order.
      TCoursOccupation o{.place = static_cast<uint32_t>(alea() % 10),
                         .duree = static_cast<uint32_t>(1 + alea() % 2),
                         .etat = etat,
                         .semaines = Semaines(alea),
                         .souhaitees = souhaitees,
                         .mobile = static_cast<uint8_t>(alea() % 3 == 0),
                         .nombreSemaines = static_cast<uint32_t>(1 + alea() % 6)};
      // A mobile course that is not placed holds no weeks yet; it has its wished weeks and its
      // count.
      if (!EstCoursPlace(etat) && o.mobile) o.semaines = {};
      const bool famille = alea() % 4 == 0;
      uint32_t pere = 0;
      if (famille) {
        // One round in four makes a father to place and two children. They share the values drawn
        // above, except the place, drawn again after each child.
        TCoursOccupation p = o;
        p.parente = CoursPere;
        p.etat = APoser;
        pere = Cours(p);
        tous.push_back(pere);
        o.parente = CoursFils;
      }
      for (int f = 0; f < (famille ? 2 : 1); ++f) {
        const uint32_t k = Cours(o);
        if (pere) Fils(pere, k);
        tous.push_back(k);
        // The two draws may give the same resource; the relation covers weeks 1 to 8, whatever
        // weeks the course holds.
        for (int j = 0; j < 2; ++j) Relation(res[alea() % res.size()], k, SemainesOccupation({1, 2, 3, 4, 5, 6, 7, 8}));
        o.place = static_cast<uint32_t>(alea() % 10);
      }
    }
    return tous;
  }
  // Every course's record as placement sees it, its family, then the calls.
  std::string Dossier() {
    std::string t;
    // Going through the numbers, not the list made by Planning, also takes in the courses created
    // by splits. Numbers that cannot be read are skipped.
    for (uint32_t k = 1; k < 200; ++k) {
      TypeCoursMemoire c;
      if (!TCours::Lire(k, c)) continue;
      t += std::to_string(k) + ":" + std::to_string(c.Parente) + "/" + Etat(k) + "/" +
           TexteSemainesPlacement(c.DomainePotentiel) + "/" + std::to_string(c.NombreSemaines) + "/" +
           std::to_string(c.DrapeauxPlacement) + "/" + std::to_string(ChercherCoursPere(base, k)) + "\n";
    }
    for (const std::string& appel : journal) t += appel + "\n";
    return t;
  }
  std::string Derouler(uint32_t graine) {
    const std::vector<uint32_t> tous = Planning(graine);
    // A second generator, seeded apart (seed 1 gives 8), so the placements drawn do not depend on
    // how many draws the planning used.
    std::mt19937 alea(graine * 7 + 1);
    std::string resultats;
    for (int i = 0; i < 60; ++i) {
      // One time in nine the number is that of no course: the planning makes 72 courses at most.
      const uint32_t k = alea() % 9 == 0 ? 999 : tous[alea() % tous.size()];
      const TypeEtatCours etat = static_cast<TypeEtatCours>(alea() % 5);
      const uint32_t tirage = alea() % 12;
      // Of twelve draws, 0 to 9 are places on the grid, 10 stands for no place and 11 lies three
      // beyond it.
      const int32_t place = tirage < 10 ? static_cast<int32_t>(tirage) : tirage == 10 ? nonPlace : nonPlace + 3;
      const TypeDomaine semaines = Semaines(alea);
      const bool forcer = alea() % 2, service = alea() % 3 == 0;
      const TypeEnsembleEtatCours verrouilles = alea() % 2 ? EnsembleEtatCours(Impose) : 0;
      const TypeDomaine traitement = alea() % 2 ? TypeDomaine{kSemainesValides} : Semaines(alea);
      // Read by the recorded routine during the placement below, so it is drawn again before each
      // one.
      refuserFraction = alea() % 5 == 0;
      TypeResultatPlacement r;
      // Declared inside the loop, so the service flag goes down at the end of each turn and the
      // next placement draws its own.
      std::optional<TPlacementParServiceEnCours> guard;
      if (service) guard.emplace();
      PlacerCours(k, etat, place, semaines, false, verrouilles, traitement, forcer, r);
      resultats += std::to_string(r.CoursDansFraction) + " " + std::to_string(r.CoursHorsFraction) + " " +
                   std::to_string(r.CoursReference) + " " + std::to_string(r.CoursFinal) + "\n";
    }
    return resultats + Dossier();
  }
};

TEST_F(PlacementMoteurs, BothEnginesPlaceAlike) {
  for (uint32_t graine : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(graine);
    // Both runs start from a rebuilt base and an empty journal, so the same seed must give the
    // same text for each engine.
    TearDown();
    SetUp();
    SetEvaluationRapidePlacement(nullptr);
    const std::string production = Derouler(graine);
    TearDown();
    SetUp();
    // To be set after the rebuild: TearDown clears this hook, and set earlier it would be lost,
    // leaving both runs on the same evaluation.
    SetEvaluationRapidePlacement(&reference::EvaluationRapideCours);
    const std::string attendu = Derouler(graine);
    EXPECT_EQ(production, attendu);
    // The seeds reach splits and displacements.
    EXPECT_NE(production.find("compacter-tableau"), std::string::npos);
  }
}


// The quick evaluation that names the course itself in its own way.
void EnSonPropreChemin(uint32_t cours, const TypeDomaine& semaines, TypeNumerosEtDomaines& liste, int32_t) {
  // Replaces whatever the list held by one entry, the course on the weeks asked for. The place is
  // ignored, so the course finds itself in the way wherever it goes.
  liste.assign(1, {cours, DomaineVersHebdomadaire(semaines), 0, 1});
}

TEST_F(PlacementCours, ACourseInItsOwnWayIsNeverDisplaced) {
  Planning();
  SetEvaluationRapidePlacement(&EnSonPropreChemin);
  const std::string avant = Etat(a);
  // Forcing normally sends a Pose course in the way off the grid, and a is itself Pose. Here the
  // placement must be given up before any split: the journal holds the last compaction alone.
  const TypeResultatPlacement r = Placer(a, Pose, 7, SemainesOccupation({1, 2}), true);
  EXPECT_EQ(r.CoursFinal, a);
  EXPECT_EQ(Etat(a), avant);
  EXPECT_EQ(journal, std::vector<std::string>{"compacter " + Nom(a)});
}

TEST_F(PlacementCours, ARoutineThatThrowsLeavesTheTreatmentAndTheCursor) {
  Planning();
  // The failure comes from the middle of a placement, when the treatment section may be open and
  // the cursor may have moved.
  CrochetsModele().Client.FractionnerCours = [](uint32_t, const TypeDomaine&, uint32_t, uint32_t&, uint32_t&) -> bool {
    throw std::runtime_error("service");
  };
  // The cursor stands on b, not on the course placed, so a cursor left on a would show.
  RendreCourante(cours, b);
  TypeResultatPlacement r;
  EXPECT_THROW(PlacerCours(a, Pose, 7, SemainesOccupation({1, 2}), false, 0, TypeDomaine{kSemainesValides}, false, r),
               std::runtime_error);
  // The exception must pass through to the caller and still leave the section closed and the
  // cursor on b.
  EXPECT_FALSE(EstDansSectionTraitementCours());
  EXPECT_EQ(Courant(cours), b);
}

}  // namespace
}  // namespace tq
