// The components of groups and the group check of a course: the codes of an
// addition in their order, the removal of a last component, the component
// test of the current resource, and the check with its corrections recorded
// as the course service receives them (a refused one changes no answer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/entities/disponibilites.h"
#include "model/entities/liens_partie.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/composantes_groupe.h"

namespace tq {
namespace {

using namespace essai;

// Sets bit s for week s, both bounds included, so weeks 1 to 4 give 2 + 4 + 8 + 16 = 30. The
// 64-bit constant is needed for weeks past 30, and a week must stay below 64.
TypeDomaine SemainesGroupe(int premiere, int derniere, std::initializer_list<int> autres = {}) {
  TypeDomaine d;
  for (int s = premiere; s <= derniere; ++s) d.Bits |= uint64_t{1} << s;
  for (int s : autres) d.Bits |= uint64_t{1} << s;
  return d;
}

// Starts each test with group G1 made of classes x and y, class z outside it, and no course. The
// corrections requested by the check are recorded as text, not carried out, so the relations stay
// as the test made them.
class ComposantesGroupe : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this test the
    // lines below would run on an incomplete base.
    if (HasFatalFailure()) return;
    x = Ressource(GenreClasse, "6A");
    y = Ressource(GenreClasse, "6B");
    z = Ressource(GenreClasse, "6C");
    groupe = Ressource(GenreGroupe, "G1");
    Contenir(groupe, x);
    Contenir(groupe, y);
    EnregistrerCorrections();
  }
  void TearDown() override {
    TRoutinesParService& c = CrochetsModele().Client;
    // Both lambdas capture this, so they are removed before the fixture is destroyed.
    c.SupprimerRelationCoursCoursEtRessource = nullptr;
    c.ModifierRelationCours = nullptr;
    EssaiPlanningOccupations::TearDown();
  }
  // The course service's two routines recorded; refused with refuser.
  void EnregistrerCorrections(bool refuser = false) {
    TRoutinesParService& c = CrochetsModele().Client;
    // Recorded as "retirer", the course, then the resource.
    c.SupprimerRelationCoursCoursEtRessource = [this, refuser](uint32_t k, uint32_t r) {
      appels.push_back("retirer " + std::to_string(k) + " " + std::to_string(r));
      return !refuser;
    };
    // Recorded as "modifier", the relation, then the week mask in decimal: weeks 1 to 8 read as
    // 510.
    c.ModifierRelationCours = [this, refuser](uint32_t relation, const TypeDomaine& s) {
      appels.push_back("modifier " + std::to_string(relation) + " " + std::to_string(s.Bits));
      return !refuser;
    };
  }
  // A simple unplaced course wished on those weeks.
  uint32_t CoursSouhaite(const TypeDomaine& souhaitees, uint8_t parente = CoursSimple) {
    // The wished weeks are those the check compares with the relations; the tests add the
    // relations afterwards, with weeks of their own.
    TCoursOccupation o;
    o.etat = APoser;
    o.place = 1000;
    o.semaines = souhaitees;
    o.parente = parente;
    return Cours(o);
  }
  // Empties the record first, so appels holds the corrections of this check alone.
  bool Verifier(uint32_t k, bool corriger) {
    appels.clear();
    return EstGroupeCoursIncoherentArticle(k, corriger);
  }

  uint32_t x = 0, y = 0, z = 0, groupe = 0;
};

// Several cases would deserve more than one refusal, and the expected code tells which test comes
// first. An absent class added to a class is refused for the genres, while the same absent class
// added to a group is refused as missing.
TEST_F(ComposantesGroupe, AnAdditionAnswersItsFirstRefusal) {
  const uint32_t td = Ressource(GenreTD, "6A-1");
  Contenir(x, td);
  const uint32_t professeur = Ressource(GenreProfesseur, "Martin");
  const uint32_t vide = Ressource(GenreGroupe, "G2");
  const uint32_t avecTD = Ressource(GenreGroupe, "G3");
  // G3 holds the TD but not its class, so that adding the class x meets a part of itself already
  // there.
  Contenir(avecTD, td);
  const uint32_t absente = 9999;
  struct Cas {
    const char* quoi;
    uint32_t composante, groupe;
    uint8_t code;
  };
  const Cas cas[] = {
      {"an absent class to a class", absente, y, kComposanteGenresIncorrects},
      {"a class to a class", z, y, kComposanteGenresIncorrects},
      {"a teacher to a group", professeur, vide, kComposanteGenresIncorrects},
      {"an absent class to a group", absente, vide, kComposanteInexistante},
      {"a class to an absent group", z, absente, kComposanteInexistante},
      {"a component already there", x, groupe, kComposanteDejaDansGroupe},
      {"a TD of a class already there", td, groupe, kComposanteDejaDansGroupe},
      {"a class whose TD is there", x, avecTD, kComposanteDejaDansGroupe},
      {"a new class", z, groupe, kComposanteAcceptee},
      {"a class to an empty group", z, vide, kComposanteAcceptee},
  };
  // Makes an unrelated resource current, to show in the loop that the verification puts the cursor
  // back whatever its answer.
  RendreCourante(ressources, y);
  for (const Cas& c : cas) {
    EXPECT_EQ(VerifierAjoutComposante(c.composante, c.groupe), c.code) << c.quoi;
    EXPECT_EQ(Courant(ressources), y) << c.quoi;
  }
}

// The group has a placed course, and each class tried is first given something that meets it or
// just misses it.
TEST_F(ComposantesGroupe, AnAdditionMeetsTheGroupsTimetable) {
  // The group's placed course at place 3 on weeks 1 to 4.
  const uint32_t k = Cours({.place = 3, .duree = 2, .semaines = SemainesGroupe(1, 4)});
  Relation(groupe, k, SemainesGroupe(1, 4));
  // z's own course at place 4 on week 2 collides.
  const uint32_t occupee = Cours({.place = 4, .duree = 1, .semaines = SemainesGroupe(2, 2)});
  Relation(z, occupee, SemainesGroupe(2, 2));
  // The group's course starts at place 3 and lasts 2, so it covers places 3 and 4. z is busy at
  // place 4 in week 2, which lies within weeks 1 to 4.
  EXPECT_EQ(VerifierAjoutComposante(z, groupe), kComposanteConflitOccupation);

  // w is unavailable at place 3 on week 4: the group's course falls on it;
  // a TD of w answers the same through its class.
  const uint32_t w = Ressource(GenreClasse, "6D");
  DisponibiliteRessource(w, GRDisponibilite, 3, 3, SemainesGroupe(4, 4));
  // Unavailable at place 3 in week 4, the last week of the group's course: one shared place and
  // week is enough.
  EXPECT_EQ(VerifierAjoutComposante(w, groupe), kComposanteIndisponible);
  const uint32_t libre = Ressource(GenreClasse, "6E");
  DisponibiliteRessource(libre, GRDisponibilite, 3, 3, SemainesGroupe(5, 6));
  // The same place, but weeks 5 and 6, after the group's last week, so nothing meets.
  EXPECT_EQ(VerifierAjoutComposante(libre, groupe), kComposanteAcceptee);
}

TEST_F(ComposantesGroupe, TheLastComponentStaysWhileTheGroupHasCourses) {
  const uint32_t seul = Ressource(GenreGroupe, "Seul");
  Contenir(seul, z);
  const uint32_t absent = 9999;
  // The group has a single component but no course yet, so it may be emptied.
  EXPECT_TRUE(PeutSoustraireComposante(seul));
  // An article that does not exist is not refused either.
  EXPECT_TRUE(PeutSoustraireComposante(absent));
  // A relation without a valid week is no course of the group.
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 5));
  Relation(seul, k, TypeDomaine{});
  EXPECT_TRUE(PeutSoustraireComposante(seul));
  // One valid week is enough to make this a course of the group, and the answer changes. x is made
  // current beforehand to show that the search restores the cursor.
  Relation(seul, k, SemainesGroupe(3, 3));
  RendreCourante(ressources, x);
  EXPECT_FALSE(PeutSoustraireComposante(seul));
  EXPECT_EQ(Courant(ressources), x);
  // Two components: one may go even with courses.
  Relation(groupe, k, SemainesGroupe(3, 3));
  EXPECT_TRUE(PeutSoustraireComposante(groupe));
}

// Being a component means a direct link from a class to a group. The TD is refused for G1, which
// it reaches through its class, and for x, which is not a group.
TEST_F(ComposantesGroupe, TheCurrentResourceIsADirectComponent) {
  const uint32_t td = Ressource(GenreTD, "6A-1");
  Contenir(x, td);
  const uint32_t professeur = Ressource(GenreProfesseur, "Martin");
  const uint32_t equipe = Ressource(GenreGroupe, "Equipe");
  // The link is created directly, without the verification that would refuse a teacher, so the
  // test below must reject the teacher in spite of the link.
  Contenir(equipe, professeur);
  struct Cas {
    uint32_t courante, groupe;
    bool composante;
  };
  for (const Cas& c : {Cas{x, groupe, true}, Cas{z, groupe, false}, Cas{td, groupe, false}, Cas{professeur, equipe, false},
                       Cas{td, x, false}}) {
    RendreCourante(ressources, c.courante);
    EXPECT_EQ(EstComposanteDuGroupe(c.groupe), c.composante) << c.courante << " in " << c.groupe;
  }
  // Starts at 7 so that an assignment in place of an addition would show.
  int32_t total = 7;
  AjouterEffectifRessource(x, total);
  EXPECT_EQ(total, 7 + static_cast<int32_t>(TRessource::GetEffectif(x)));
}

// The course has two groups, which would make a simple course inconsistent, as the next test
// shows. The father course must answer false and request nothing.
TEST_F(ComposantesGroupe, AFatherCourseIsNeverChecked) {
  const uint32_t pere = CoursSouhaite(SemainesGroupe(1, 10), CoursPere);
  const uint32_t autre = Ressource(GenreGroupe, "G2");
  Relation(groupe, pere, SemainesGroupe(1, 10));
  Relation(autre, pere, SemainesGroupe(1, 10));
  EXPECT_FALSE(Verifier(pere, true));
  EXPECT_TRUE(appels.empty());
}

// Two groups within the wished weeks are one too many, even when their weeks do not overlap as
// here, 1 to 5 and 6 to 10.
TEST_F(ComposantesGroupe, EveryGroupGoesFromACourseWithTwo) {
  const uint32_t autre = Ressource(GenreGroupe, "G2");
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, k, SemainesGroupe(1, 10));
  Relation(groupe, k, SemainesGroupe(1, 5));
  Relation(autre, k, SemainesGroupe(6, 10));
  // Without correction the answer is the same and no routine is called.
  EXPECT_TRUE(Verifier(k, false));
  EXPECT_TRUE(appels.empty());
  EXPECT_TRUE(Verifier(k, true));
  const std::string cours = std::to_string(k);
  // Both removals are requested, in this order, since the comparison of the vectors is ordered.
  EXPECT_EQ(appels, (std::vector<std::string>{"retirer " + cours + " " + std::to_string(groupe),
                                              "retirer " + cours + " " + std::to_string(autre)}));
}

TEST_F(ComposantesGroupe, AGroupWithoutComponentRelationsGoes) {
  // The group relation lies outside the wished weeks: it goes all the same.
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  // Compare with GroupRelationsOutsideTheWishedWeeksAreNotChecked: there x has a relation on the
  // wished weeks and the group is left alone, here no component has one and the group is removed.
  Relation(groupe, k, SemainesGroupe(20, 22));
  EXPECT_TRUE(Verifier(k, true));
  EXPECT_EQ(appels, (std::vector<std::string>{"retirer " + std::to_string(k) + " " + std::to_string(groupe)}));
}

// The group loses the wished weeks that its components do not share, and keeps the others. x has
// weeks 1 to 10 throughout, so y decides what is shared.
TEST_F(ComposantesGroupe, TheGroupRelationKeepsTheWeeksItsComponentsShare) {
  struct Cas {
    const char* quoi;
    TypeDomaine semainesGroupe;
    TypeDomaine semainesY;
    bool incoherent;
    TypeDomaine corrigees;
  };
  // In the second case weeks 9 and 10 go because y lacks them, while week 20 stays because it is
  // not wished: the mask is 510 + 1048576 = 1049086. In the last case the group is already within
  // weeks 1 to 8 and is not widened to fill them.
  const Cas cas[] = {
      {"Y on fewer weeks", SemainesGroupe(1, 10), SemainesGroupe(1, 8), true, SemainesGroupe(1, 8)},
      {"a week outside the wished ones stays", SemainesGroupe(1, 10, {20}), SemainesGroupe(1, 8), true,
       SemainesGroupe(1, 8, {20})},
      {"the same weeks", SemainesGroupe(1, 10), SemainesGroupe(1, 10), false, {}},
      {"the group within them", SemainesGroupe(2, 5), SemainesGroupe(1, 8), false, {}},
  };
  for (const Cas& c : cas) {
    // A new course for each case, so the relations of the previous one do not count.
    const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
    Relation(x, k, SemainesGroupe(1, 10));
    Relation(y, k, c.semainesY);
    const uint32_t relation = Relation(groupe, k, c.semainesGroupe);
    // The check goes through the relations, so its cursor is placed here and compared at the end
    // of the loop.
    RendreCourante(relations, relation);
    EXPECT_EQ(Verifier(k, true), c.incoherent) << c.quoi;
    if (c.incoherent)
      EXPECT_EQ(appels, (std::vector<std::string>{"modifier " + std::to_string(relation) + " " +
                                                  std::to_string(c.corrigees.Bits)}))
          << c.quoi;
    else
      EXPECT_TRUE(appels.empty()) << c.quoi;
    EXPECT_EQ(Courant(relations), relation) << c.quoi;
  }
}

TEST_F(ComposantesGroupe, AGroupOfOtherComponentsGoes) {
  // G1 now has three components while the course has two, x and y. The group no longer matches and
  // is removed, although all the weeks agree.
  Contenir(groupe, z);
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, k, SemainesGroupe(1, 10));
  Relation(y, k, SemainesGroupe(1, 10));
  Relation(groupe, k, SemainesGroupe(1, 10));
  EXPECT_TRUE(Verifier(k, true));
  EXPECT_EQ(appels, (std::vector<std::string>{"retirer " + std::to_string(k) + " " + std::to_string(groupe)}));
}

TEST_F(ComposantesGroupe, AGroupWithTheSameComponentsAsTheFirstPasses) {
  // "G0" sorts before "G1": it is the equivalent group; G1 has the same
  // components, so the course's G1 is consistent.
  const uint32_t premier = Ressource(GenreGroupe, "G0");
  Contenir(premier, x);
  Contenir(premier, y);
  uint32_t equivalent = 0;
  // Starting from 0, the search gives the first matching group in sorted order.
  EXPECT_TRUE(ChercherGroupeEquivalent({x, y}, 0, equivalent));
  EXPECT_EQ(equivalent, premier);
  // Given the first group, the search gives the other one. The components are listed in the
  // opposite order, which must not matter.
  EXPECT_TRUE(ChercherGroupeEquivalent({y, x}, premier, equivalent));
  EXPECT_EQ(equivalent, groupe);
  // Both groups contain x but also y, so a partial match is not enough. The output goes back to 0
  // instead of keeping the group found before.
  EXPECT_FALSE(ChercherGroupeEquivalent({x}, 0, equivalent));
  EXPECT_EQ(equivalent, 0u);
  EXPECT_TRUE(ComposantesIdentiques(premier, groupe));

  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, k, SemainesGroupe(1, 10));
  Relation(y, k, SemainesGroupe(1, 10));
  // A class relation outside the wished weeks counts for nothing.
  Relation(z, k, SemainesGroupe(30, 31));
  Relation(groupe, k, SemainesGroupe(1, 10));
  // If z were counted, the course would have three classes and G1 would be removed.
  EXPECT_FALSE(Verifier(k, true));
  EXPECT_TRUE(appels.empty());
}

TEST_F(ComposantesGroupe, GroupRelationsOutsideTheWishedWeeksAreNotChecked) {
  const uint32_t autre = Ressource(GenreGroupe, "G2");
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, k, SemainesGroupe(1, 10));
  Relation(groupe, k, SemainesGroupe(20, 22));
  Relation(autre, k, SemainesGroupe(30, 32));
  // Neither the number of groups nor their components are questioned, as no group relation touches
  // the wished weeks.
  EXPECT_FALSE(Verifier(k, true));
  EXPECT_TRUE(appels.empty());
  // Without any group relation there is nothing to check.
  const uint32_t sansGroupe = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, sansGroupe, SemainesGroupe(1, 10));
  EXPECT_FALSE(Verifier(sansGroupe, true));
}

TEST_F(ComposantesGroupe, ARefusedCorrectionLeavesTheAnswer) {
  // Replaces the routines installed by SetUp with ones that record the call and refuse it.
  EnregistrerCorrections(true);
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(x, k, SemainesGroupe(1, 10));
  Relation(y, k, SemainesGroupe(1, 8));
  Relation(groupe, k, SemainesGroupe(1, 10));
  EXPECT_TRUE(Verifier(k, true));
  // The correction was requested once and not repeated after the refusal.
  EXPECT_EQ(appels.size(), 1u);
  // No course service at all: the same.
  CrochetsModele().Client.ModifierRelationCours = nullptr;
  // The routine is now empty, so the check must cope without calling it and still report the
  // inconsistency.
  EXPECT_TRUE(Verifier(k, true));
}

TEST_F(ComposantesGroupe, TheCheckOfAnArticleKeepsTheCoursesCursor) {
  const uint32_t k = CoursSouhaite(SemainesGroupe(1, 10));
  Relation(groupe, k, SemainesGroupe(1, 10));
  const uint32_t autre = CoursSouhaite(SemainesGroupe(1, 10));
  RendreCourante(cours, autre);
  // Inconsistent because the group has no component relation on the course. Correction is off, so
  // nothing is recorded.
  EXPECT_TRUE(Verifier(k, false));
  EXPECT_EQ(Courant(cours), autre);
  // An unknown course is answered false, and the cursor stays on the other course.
  EXPECT_FALSE(Verifier(9999, true));
  EXPECT_EQ(Courant(cours), autre);
  EXPECT_TRUE(appels.empty());
  // The current course itself.
  RendreCourante(cours, k);
  // This form takes no article and checks the course under the cursor, which is why k must be made
  // current first.
  EXPECT_TRUE(EstGroupeCoursIncoherent(false));
  EXPECT_EQ(Courant(cours), k);
}

// Not a group check, but the same timetables: a partial link is refused
// between parts whose courses collide.
TEST_F(ComposantesGroupe, APartialLinkNeedsCompatibleTimetables) {
  const uint32_t td = Ressource(GenreTD, "6A-1");
  const uint32_t autre = Ressource(GenreTD, "6B-1");
  Contenir(x, td);
  Contenir(y, autre);
  // The two parts belong to different classes and have no course yet: this is the answer the
  // courses below will change.
  EXPECT_EQ(VerifierLienPartie(td, autre), kLienPartiePossible);
  // The other part's course at place 5 on week 3, td's at the same place.
  const uint32_t k = Cours({.place = 5, .duree = 1, .semaines = SemainesGroupe(3, 3)});
  Relation(autre, k, SemainesGroupe(3, 3));
  const uint32_t l = Cours({.place = 5, .duree = 1, .semaines = SemainesGroupe(3, 4)});
  Relation(td, l, SemainesGroupe(3, 4));
  // Both courses are at place 5 and share week 3; td's week 4 plays no part.
  EXPECT_EQ(VerifierLienPartie(td, autre), kLienPartieIncompatibiliteEmploiDuTemps);
  // The same td can still be linked with z, which has no course, so the refusal depends on the
  // pair and not on td's timetable alone.
  EXPECT_EQ(VerifierLienPartie(td, z), kLienPartiePossible);
}

}  // namespace
}  // namespace tq
