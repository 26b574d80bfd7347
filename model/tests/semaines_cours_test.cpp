// The week editing check of a course as one table of requests (empty, clipped
// to nothing, every placed or wished week removed, a course not mobile, an
// imposed course under the lock, numbers of weeks of a plain and of a child
// course, weeks beyond 52, a negative number of weeks), the courses whose
// relations do not cover their weeks, the occupation and unavailability
// conflicts between resources (owners, room groups, unplaced courses), the
// corresponding relation's weeks and the work records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/base/sup_net_base.h"
#include "model/tests/planning_occupations_essai.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/semaines_cours.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Week s is bit s of the domain and both ends are included: PlageSemaines(1, 4) sets bits 1 to 4,
// which is 30. Bit 0 stays clear as long as premiere is at least 1, and a derniere below premiere
// gives the empty domain. derniere must stay below 64, or the shift is undefined.
TypeDomaine PlageSemaines(int premiere, int derniere) {
  TypeDomaine d;
  for (int s = premiere; s <= derniere; ++s) d.Bits |= uint64_t{1} << s;
  return d;
}

class SemainesCours : public EssaiPlanningOccupations {
 protected:
  // Place given to courses that lie nowhere in the week. The tables pair it with the state APoser.
  uint32_t NonPlace() const { return GetPlaceNonPlace(base); }
  // The courses of the current resource, each relation on its own, through
  // the public routine: what RessourcesSansConflit must answer without owners.
  bool SansConflitPasAPas(uint32_t a, uint32_t b) {
    // XiLire below makes a the current resource. The guard puts the former one back on each
    // return, which the conflict test checks by expecting seule to be current afterwards.
    TPositionGardee garde(ressources);
    // An article that can't be read answers false, the same as a conflict, which is also what
    // RessourcesSansConflit is expected to answer for article 9999.
    if (!XiLire(ressources->GetXi(), a)) return false;
    TAppelRoutine appel(&RessourceOccupeeAuCoursCourant);
    TMethodeXi methode;
    appel.GetMethode(methode);
    // b travels by address as the routine's parameter while the walk goes through the courses of
    // a. A true answer from the walk means b is busy on one of them, hence the negation. The range
    // 1 to 52 keeps the walk open to the whole year.
    return !PourChaqueCoursDeRessourceMethode(methode, &b, true, true, true, PlageSemaines(1, 52));
  }
};

// Each request is tried in mode 1, in mode 0 and then through TCours::TesterModificationDomaines,
// on one and the same course. That works only because the check must leave the course untouched,
// which is verified after both modes.
TEST_F(SemainesCours, WeekEditingCheck) {
  // Father and child are linked for the two child cases. The father has 20 wished weeks and a
  // number of 15, of which the child has 5. With 10 for the child the father's total would be 15 -
  // 5 + 10 = 20, which still fits; with 11 it would be 21, and the request is refused.
  const uint32_t non = NonPlace();
  const uint32_t pere = Cours({.place = non, .etat = APoser, .parente = CoursPere, .souhaitees = PlageSemaines(1, 20),
                               .nombreSemaines = 15});
  const uint32_t fils = Cours({.place = non, .etat = APoser, .parente = CoursFils, .souhaitees = PlageSemaines(1, 5),
                               .nombreSemaines = 5});
  Fils(pere, fils);
  const TCoursOccupation simple{.place = 2, .semaines = PlageSemaines(1, 10), .nombreSemaines = 10};
  // The placed weeks 1 to 4 lie inside the wished weeks 1 to 10. Removing wished weeks 3 to 10
  // would uncover placed weeks 3 and 4, so that case is refused.
  const TCoursOccupation mobile{.place = 2, .semaines = PlageSemaines(1, 4), .souhaitees = PlageSemaines(1, 10), .mobile = 1,
                                .nombreSemaines = 4};
  // Ten wished weeks for a course of 5. Removing weeks 1 to 4 leaves 6, which is enough; removing
  // 1 to 6 leaves 4, which is too few, and the -1 sent with that request does not rescue it.
  const TCoursOccupation mobileNonPlace{.place = non, .etat = APoser, .souhaitees = PlageSemaines(1, 10), .mobile = 1,
                                        .nombreSemaines = 5};
  // Used with empty requests: a lock that holds Impose refuses even a request that asks for
  // nothing, while a lock on Pose alone answers that nothing changes.
  const TCoursOccupation impose{.place = 2, .etat = Impose, .semaines = PlageSemaines(1, 10), .nombreSemaines = 10};
  // Bit 53 is past the last week, 52. Put in all four sets, it must be clipped away from each,
  // leaving a request that changes nothing.
  const uint64_t au53 = uint64_t{1} << 53;

  struct Cas {
    const char* quoi;
    TCoursOccupation cours;  // ignored when article is given
    // Non-zero for the child course, which has to be the one already linked to its father. With 0
    // the loop makes a new course from the field above.
    uint32_t article;
    TypeModificationSemainesCours demande;
    int32_t code;
    // What mode 1 leaves in the request.
    uint64_t souhaiteesAjoutees, souhaiteesRetirees, placeesAjoutees, placeesRetirees;
  };
  // Arguments follow the order wished added, wished removed, placed added, placed removed, then
  // the number of weeks and the locked states. A number of 0 asks for no change of number, as the
  // empty request shows.
  const auto d = [](uint64_t sa, uint64_t sr, uint64_t pa, uint64_t pr, int32_t n = 0, uint8_t verrou = 0) {
    TypeModificationSemainesCours q{};
    q.SouhaiteesAAjouter.Bits = sa;
    q.SouhaiteesARetirer.Bits = sr;
    q.PlaceesAAjouter.Bits = pa;
    q.PlaceesARetirer.Bits = pr;
    q.NombreSemaines = n;
    q.EtatsVerrouilles = verrou;
    // An arbitrary marker: the check must hand this field back unchanged.
    q.ValeurService = 77;
    return q;
  };
  // Week 2 is already wished by the mobile course and week 11 is not, so asking for both must
  // leave only week 11 in the request.
  const uint64_t s2 = PlageSemaines(2, 2).Bits, s11 = PlageSemaines(11, 11).Bits;
  // Clipping comes before judging. On the simple course, removing placed weeks 1 to 12 becomes 1
  // to 10, so no week is left and the number is refused; adding week 11 in the same request leaves
  // one week and passes. Adding 10 to 12 shrinks to 11 to 12, because week 10 is already placed.
  // In the refused rows the four trailing zeros are fillers that the loop does not compare.
  const Cas cas[] = {
      {"an empty request changes nothing", simple, 0, d(0, 0, 0, 0), kSemainesInchangees, 0, 0, 0, 0},
      {"wished weeks the course has: clipped to nothing", mobile, 0, d(s2, 0, 0, 0), kSemainesInchangees, 0, 0, 0, 0},
      {"wished weeks added", mobile, 0, d(s11 | s2, 0, 0, 0), kSemainesModifiees, s11, 0, 0, 0},
      {"wished weeks over the placed ones", mobile, 0, d(0, PlageSemaines(3, 10).Bits, 0, 0), kSemainesRefusees, 0, 0, 0,
       0},
      {"every placed week removed, none added", simple, 0, d(0, 0, 0, PlageSemaines(1, 12).Bits),
       kSemainesRefuseesNombre, 0, 0, 0, 0},
      {"every placed week removed, one added", simple, 0, d(0, 0, s11, PlageSemaines(1, 10).Bits), kSemainesModifiees, 0,
       0, s11, PlageSemaines(1, 10).Bits},
      {"placed weeks removed, clipped", simple, 0, d(0, 0, 0, PlageSemaines(9, 12).Bits), kSemainesModifiees, 0, 0, 0,
       PlageSemaines(9, 10).Bits},
      {"placed weeks added", simple, 0, d(0, 0, PlageSemaines(10, 12).Bits, 0), kSemainesModifiees, 0, 0,
       PlageSemaines(11, 12).Bits, 0},
      {"every wished week of a mobile course removed", mobileNonPlace, 0, d(0, PlageSemaines(1, 10).Bits, 0, 0),
       kSemainesRefuseesNombre, 0, 0, 0, 0},
      {"wished weeks removed, enough left", mobileNonPlace, 0, d(0, PlageSemaines(1, 4).Bits, 0, 0), kSemainesModifiees,
       0, PlageSemaines(1, 4).Bits, 0, 0},
      {"wished weeks removed, too few left for its weeks", mobileNonPlace, 0, d(0, PlageSemaines(1, 6).Bits, 0, 0, -1),
       kSemainesRefuseesNombre, 0, 0, 0, 0},
      {"wished weeks added to a course not mobile", simple, 0, d(s11, 0, 0, 0), kSemainesRefusees, 0, 0, 0, 0},
      {"wished weeks removed from a course not mobile", simple, 0, d(0, s2, 0, 0), kSemainesRefusees, 0, 0, 0, 0},
      {"imposed and locked", impose, 0, d(0, 0, 0, 0, 0, EnsembleEtatCours(Impose)), kSemainesRefusees, 0, 0, 0, 0},
      {"imposed, the lock on other states", impose, 0, d(0, 0, 0, 0, 0, EnsembleEtatCours(Pose)),
       kSemainesInchangees, 0, 0, 0, 0},
      {"12 weeks out of 10 wished", simple, 0, d(0, 0, 0, 0, 12), kSemainesRefuseesNombre, 0, 0, 0, 0},
      {"8 weeks out of 10 wished", simple, 0, d(0, 0, 0, 0, 8), kSemainesModifiees, 0, 0, 0, 0},
      {"its own number of weeks", simple, 0, d(0, 0, 0, 0, 10), kSemainesInchangees, 0, 0, 0, 0},
      {"a child asking 10 weeks of its father's 20", {}, fils, d(0, 0, 0, 0, 10), kSemainesModifiees, 0, 0, 0, 0},
      {"a child asking 11 weeks", {}, fils, d(0, 0, 0, 0, 11), kSemainesRefuseesNombre, 0, 0, 0, 0},
      {"weeks beyond 52 only", simple, 0, d(au53, au53, au53, au53), kSemainesInchangees, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    // A new course for each row keeps one case from influencing the next. The child rows share the
    // article made above.
    const uint32_t k = c.article ? c.article : Cours(c.cours);
    TypeCoursMemoire avant{};
    ASSERT_TRUE(cours->LireCours(k, avant));
    // Mode 1 leaves the clipped request in q, whereas mode 0 must give it back as it came. Each
    // mode therefore starts from its own copy of the request.
    for (int mode : {1, 0}) {
      RendreCourante(cours, k);
      TypeModificationSemainesCours q = c.demande;
      EXPECT_EQ(VerifierModificationSemainesCours(q, mode), c.code) << c.quoi << " mode " << mode;
      // The course is as it was, in the table and in the buffer.
      TypeCoursMemoire apres{};
      ASSERT_TRUE(cours->LireCours(k, apres));
      EXPECT_EQ(std::memcmp(&avant, &apres, sizeof avant), 0) << c.quoi;
      // The table and the current record buffer are compared separately: a trial change left only
      // in the buffer would not show in the record read back from the table.
      EXPECT_EQ(std::memcmp(&avant, cours->Courant(), sizeof avant), 0) << c.quoi;
      EXPECT_EQ(Courant(cours), k);
      if (mode == 0) {
        // A byte comparison of the whole request, so the sets, the number, the lock and the marker
        // are all covered.
        EXPECT_EQ(std::memcmp(&q, &c.demande, sizeof q), 0) << c.quoi << ": the request restored";
      } else if (c.code <= kSemainesInchangees) {
        EXPECT_EQ(q.SouhaiteesAAjouter.Bits, c.souhaiteesAjoutees) << c.quoi;
        EXPECT_EQ(q.SouhaiteesARetirer.Bits, c.souhaiteesRetirees) << c.quoi;
        EXPECT_EQ(q.PlaceesAAjouter.Bits, c.placeesAjoutees) << c.quoi;
        EXPECT_EQ(q.PlaceesARetirer.Bits, c.placeesRetirees) << c.quoi;
        EXPECT_EQ(q.ValeurService, 77);
      }
    }
    TypeModificationSemainesCours q = c.demande;
    RendreCourante(cours, k);
    // This entry point answers true for a refusal. The test relies on the order of the codes, with
    // both refusal codes at kSemainesRefusees or above.
    EXPECT_EQ(TCours::TesterModificationDomaines(q, 1), c.code >= kSemainesRefusees) << c.quoi;
  }
}

// The union of a course's relations is compared with its wished weeks. Weeks 1 to 2 and 3 to 4
// together cover 1 to 4, so couvert is not listed, while a missing week or one too many lists the
// course.
TEST_F(SemainesCours, CoursesWhoseRelationsDoNotCoverTheirWeeks) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  // Makes one relation with the teacher for each domain given; an empty list makes a course
  // without relations.
  const auto cree = [&](const TCoursOccupation& o, std::initializer_list<TypeDomaine> relations) {
    const uint32_t k = Cours(o);
    for (const TypeDomaine& r : relations) Relation(prof, k, r);
    return k;
  };
  const uint32_t couvert = cree({.souhaitees = PlageSemaines(1, 4)}, {PlageSemaines(1, 2), PlageSemaines(3, 4)});
  const uint32_t trou = cree({.souhaitees = PlageSemaines(1, 4)}, {PlageSemaines(1, 2)});
  const uint32_t tropLarge = cree({.souhaitees = PlageSemaines(1, 4)}, {PlageSemaines(1, 5)});
  const uint32_t sansRelation = cree({.souhaitees = PlageSemaines(1, 4)}, {});
  const uint32_t pere = cree({.parente = CoursPere, .souhaitees = PlageSemaines(1, 6)}, {});
  // Both children wish weeks 1 to 2 and have a relation on 1 to 6, the father's weeks. Only the
  // one that is not mobile is expected in the list.
  const uint32_t filsMobile = cree({.parente = CoursFils, .souhaitees = PlageSemaines(1, 2), .mobile = 1}, {PlageSemaines(1, 6)});
  const uint32_t filsFixe = cree({.parente = CoursFils, .souhaitees = PlageSemaines(1, 2)}, {PlageSemaines(1, 6)});
  Fils(pere, filsMobile);
  Fils(pere, filsFixe);
  const uint32_t courant = couvert;
  RendreCourante(cours, courant);

  // The leftover 999 proves that the routine empties the list before filling it.
  std::vector<uint32_t> l{999};
  ListerCoursRelationsIncompletes(false, l);
  // Courses come in the order they were created. The father is absent although it has no relation.
  EXPECT_EQ(l, (std::vector<uint32_t>{trou, tropLarge, sansRelation, filsFixe}));
  EXPECT_EQ(Courant(cours), courant);
  // Weeks 3 and 4 locked: the hole of trou is only locked weeks.
  base->ParametresTemps()->SetDomaineVerrouillage(DomaineVersHebdomadaire(PlageSemaines(3, 4)));
  // With true, only sansRelation remains, since it also misses weeks 1 and 2, which are not
  // locked. tropLarge and filsFixe drop out even though their extra weeks 5 and 6 are not locked,
  // so with this option an excess alone does not list a course.
  ListerCoursRelationsIncompletes(true, l);
  EXPECT_EQ(l, (std::vector<uint32_t>{sansRelation}));
  // Without the option the lock has no effect and the four courses come back.
  ListerCoursRelationsIncompletes(false, l);
  EXPECT_EQ(l.size(), 4u);
}

// Three ways of asking must agree without owners: RessourcesSansConflit, the walk of
// SansConflitPasAPas and ComposanteCompatibleAvecGroupe. Owners, meaning the room groups, are
// tested afterwards on rooms.
TEST_F(SemainesCours, OccupationConflictsBetweenResources) {
  const uint32_t non = NonPlace();
  const uint32_t groupe = Ressource(GenreSalle, "Amphis", 2);
  const uint32_t a1 = Ressource(GenreSalle, "A1");
  const uint32_t a2 = Ressource(GenreSalle, "A2");
  Contenir(groupe, a1);
  Contenir(groupe, a2);
  // A room outside the group. It serves as the current resource that the calls must restore, and
  // later as a resource whose only possible conflict comes from the other side's owner.
  const uint32_t seule = Ressource(GenreSalle, "Seule");
  // A course of duration d takes places p to p + d - 1. Four places from 3 reach place 6 and meet
  // B's course there; two places from 3 end at 4 and leave place 5 free.
  struct Cas {
    const char* quoi;
    TCoursOccupation deA, deB;
    // The weeks of A's relation, which may be fewer than those of its course: only the weeks A
    // really attends can conflict. B's relation takes its course's own weeks.
    TypeDomaine relationA;
    // With memeCours, B joins A's course and deB is ignored. Sharing a course counts as a conflict
    // even when that course is unplaced.
    bool memeCours, sansConflit;
  } cas[] = {
      {"one place in a common week", {.place = 3, .semaines = PlageSemaines(1, 2)}, {.place = 3, .semaines = PlageSemaines(2, 3)},
       PlageSemaines(1, 2), false, false},
      {"disjoint weeks", {.place = 3, .semaines = PlageSemaines(1, 2)}, {.place = 3, .semaines = PlageSemaines(3, 4)},
       PlageSemaines(1, 2), false, true},
      {"B's course in a longer one of A", {.place = 3, .duree = 4, .semaines = PlageSemaines(1, 1)},
       {.place = 6, .semaines = PlageSemaines(1, 1)}, PlageSemaines(1, 1), false, false},
      {"other places", {.place = 3, .duree = 2, .semaines = PlageSemaines(1, 1)}, {.place = 5, .semaines = PlageSemaines(1, 1)},
       PlageSemaines(1, 1), false, true},
      {"A's relation outside the common week", {.place = 3, .semaines = PlageSemaines(1, 2)},
       {.place = 3, .semaines = PlageSemaines(2, 2)}, PlageSemaines(1, 1), false, true},
      {"A's relation without weeks", {.place = 3, .semaines = PlageSemaines(1, 2)}, {.place = 3, .semaines = PlageSemaines(1, 2)},
       TypeDomaine{}, false, true},
      {"B's course unplaced", {.place = 3, .semaines = PlageSemaines(1, 2)},
       {.place = non, .etat = APoser, .semaines = PlageSemaines(1, 2)}, PlageSemaines(1, 2), false, true},
      {"B's course a father", {.place = 3, .semaines = PlageSemaines(1, 2)},
       {.place = 3, .semaines = PlageSemaines(1, 2), .parente = CoursPere}, PlageSemaines(1, 2), false, true},
      {"A's course of duration 0", {.place = 3, .duree = 0, .semaines = PlageSemaines(1, 2)},
       {.place = 3, .semaines = PlageSemaines(1, 2)}, PlageSemaines(1, 2), false, true},
      {"A's unplaced course that B attends", {.place = non, .etat = APoser, .semaines = PlageSemaines(1, 2)}, {},
       PlageSemaines(1, 2), true, false},
      {"A's placed course that B attends", {.place = 3, .semaines = PlageSemaines(1, 2)}, {}, PlageSemaines(1, 2), true, false},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const std::string suffixe = std::to_string(++n);
    // New resources for each row, so that courses of earlier rows can't cause a conflict.
    const uint32_t a = Ressource(GenreProfesseur, "A" + suffixe);
    const uint32_t b = Ressource(GenreProfesseur, "B" + suffixe);
    const uint32_t ka = Cours(c.deA);
    Relation(a, ka, c.relationA);
    if (c.memeCours) {
      Relation(b, ka, c.deA.semaines);
    } else {
      const uint32_t kb = Cours(c.deB);
      Relation(b, kb, c.deB.semaines);
    }
    RendreCourante(ressources, seule);
    EXPECT_EQ(RessourcesSansConflit(a, b, false), c.sansConflit) << c.quoi;
    EXPECT_EQ(SansConflitPasAPas(a, b), c.sansConflit) << c.quoi;
    EXPECT_EQ(ComposanteCompatibleAvecGroupe(a, b, false), c.sansConflit) << c.quoi;
    EXPECT_EQ(Courant(ressources), seule);
    // An unknown article on either side answers false, so a caller can't take it for a free
    // resource.
    EXPECT_FALSE(RessourcesSansConflit(a, 9999, false)) << c.quoi;
    EXPECT_FALSE(RessourcesSansConflit(9999, b, false)) << c.quoi;
  }

  // A room group's occupation holds the courses of its rooms.
  const uint32_t prof = Ressource(GenreProfesseur, "P");
  const uint32_t kp = Cours({.place = 8, .semaines = PlageSemaines(5, 5)});
  Relation(prof, kp, PlageSemaines(5, 5));
  const uint32_t ka1 = Cours({.place = 8, .semaines = PlageSemaines(5, 6)});
  Relation(a1, ka1, PlageSemaines(5, 6));
  // The group has no relation of its own yet; the conflict at place 8 in week 5 comes from A1's
  // course. A2, in the same group, stays free for the teacher.
  EXPECT_FALSE(RessourcesSansConflit(prof, groupe, false));
  EXPECT_FALSE(SansConflitPasAPas(prof, groupe));
  EXPECT_FALSE(RessourcesSansConflit(prof, a1, false));
  EXPECT_TRUE(RessourcesSansConflit(prof, a2, false));
  // With owners: the group of A2 is tested against the teacher too (the
  // teacher is its own owner).
  const uint32_t kg = Cours({.place = 12, .semaines = PlageSemaines(7, 7)});
  Relation(groupe, kg, PlageSemaines(7, 7));
  const uint32_t kp2 = Cours({.place = 12, .semaines = PlageSemaines(7, 7)});
  Relation(prof, kp2, PlageSemaines(7, 7));
  // The group's course at place 12 in week 7 is not counted for its room A2 by itself. It counts
  // only once owners are asked for, on the next line.
  EXPECT_TRUE(RessourcesSansConflit(a2, prof, false));
  EXPECT_FALSE(RessourcesSansConflit(a2, prof, true));
  // And the owner of B against A.
  EXPECT_TRUE(RessourcesSansConflit(seule, a2, false));
  const uint32_t ks = Cours({.place = 12, .semaines = PlageSemaines(7, 7)});
  // Now seule has a course at the place and week of the group's. A2 still has none there, so the
  // answer changes only when B's owner is included.
  Relation(seule, ks, PlageSemaines(7, 7));
  EXPECT_TRUE(RessourcesSansConflit(seule, a2, false));
  EXPECT_FALSE(RessourcesSansConflit(seule, a2, true));
  // Two rooms of one group are tested without their owner, whose course
  // would meet A2's.
  const uint32_t ka2 = Cours({.place = 12, .semaines = PlageSemaines(7, 7)});
  Relation(a2, ka2, PlageSemaines(7, 7));
  // A1 and A2 have no place in common. Testing A1 against the shared group would fail on A2's new
  // course, so the owner has to be skipped when both rooms have the same one.
  EXPECT_TRUE(RessourcesSansConflit(a1, a2, true));
  EXPECT_FALSE(RessourcesSansConflit(groupe, a2, false));
}

// The blocks belong to x and the courses to r. Only blocks of the kind GRDisponibilite make x
// unavailable; the wish on places 10 to 12 never does.
TEST_F(SemainesCours, UnavailabilityConflicts) {
  const uint32_t non = NonPlace();
  const uint32_t x = Ressource(GenreProfesseur, "X");
  // Both ends of the block are taken: a course at 4 lasting two places meets it, while courses at
  // 1 and at 5 do not.
  DisponibiliteRessource(x, GRDisponibilite, 2, 4, PlageSemaines(1, 1));
  DisponibiliteRessource(x, GRVoeu, 10, 12, PlageSemaines(1, 52));
  struct Cas {
    const char* quoi;
    TCoursOccupation k;
    bool disponible;
  } cas[] = {
      {"on the block in its week", {.place = 4, .duree = 2, .semaines = PlageSemaines(1, 2)}, false},
      {"just before the block", {.place = 1, .semaines = PlageSemaines(1, 1)}, true},
      {"just after the block", {.place = 5, .semaines = PlageSemaines(1, 1)}, true},
      {"on the block in other weeks", {.place = 3, .semaines = PlageSemaines(2, 3)}, true},
      {"on a wish", {.place = 11, .semaines = PlageSemaines(1, 1)}, true},
      {"unplaced", {.place = non, .etat = APoser, .semaines = PlageSemaines(1, 1)}, true},
      {"of duration 0 inside the block", {.place = 3, .duree = 0, .semaines = PlageSemaines(1, 1)}, true},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const uint32_t r = Ressource(GenreClasse, "R" + std::to_string(++n));
    Relation(r, Cours(c.k), c.k.semaines);
    RendreCourante(ressources, x);
    EXPECT_EQ(RessourceDisponiblePourCoursDe(x, r), c.disponible) << c.quoi;
    EXPECT_EQ(GroupeCompatibleAvecComposante(x, r), c.disponible) << c.quoi;
    EXPECT_EQ(Courant(ressources), x);
  }
  // An unknown resource answers not available rather than free of conflict.
  EXPECT_FALSE(RessourceDisponiblePourCoursDe(x, 9999));

  // The routine on its own: the weeks of a block meeting the places leave
  // the set; none for no place.
  TypeRetraitDisponibilite retrait{3, 1, PlageSemaines(1, 3)};
  RendreCourante(ressources, x);
  PourChaqueDisponibilite(&RetirerSemainesDisponibiliteCourante, &retrait, GRDisponibilite, true, PlageSemaines(1, 52));
  EXPECT_EQ(retrait.Semaines.Bits, PlageSemaines(2, 3).Bits);
}

// Relations of one resource in two courses are matched by rank, the second in k2 with the second
// in k1, and the weeks found are added to the caller's set.
TEST_F(SemainesCours, CorrespondingRelationAndWorkRecords) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t k1 = Cours({.semaines = PlageSemaines(1, 4)});
  const uint32_t k2 = Cours({.semaines = PlageSemaines(1, 4)});
  const uint32_t k3 = Cours({.semaines = PlageSemaines(1, 4)});
  Relation(prof, k1, PlageSemaines(1, 2));
  const uint32_t tout = Relation(prof, k1, PlageSemaines(1, 52));
  const uint32_t r2 = Relation(prof, k2, PlageSemaines(3, 3));
  const uint32_t r2bis = Relation(prof, k2, PlageSemaines(4, 4));
  // The first relation of the pair in k2 corresponds to the first in k1.
  RendreCourante(cours, k1);
  // Both positions matter before the call: the current course is the one searched, and the current
  // relation gives the resource and its rank.
  RendreCourante(relations, r2);
  TypeDomaine s = PlageSemaines(5, 5);
  EXPECT_FALSE(CumulerSemainesRelationCorrespondante(&s));
  // Week 5, present beforehand, stays in the set: the weeks are added, not replaced.
  EXPECT_EQ(s.Bits, PlageSemaines(1, 2).Bits | PlageSemaines(5, 5).Bits);
  EXPECT_EQ(Courant(relations), r2);
  RendreCourante(relations, r2bis);
  // The second relation in k1 covers weeks 1 to 52, and this time the answer is true.
  EXPECT_TRUE(CumulerSemainesRelationCorrespondante(&s));
  EXPECT_EQ(Courant(relations), r2bis);
  (void)tout;
  // The teacher has no relation in k3, so nothing corresponds and the set stays empty.
  RendreCourante(cours, k3);
  TypeDomaine vide{};
  EXPECT_FALSE(CumulerSemainesRelationCorrespondante(&vide));
  EXPECT_EQ(vide.Bits, 0u);

  std::unique_ptr<TypeTravailRessourceCours> travail;
  std::unique_ptr<TypeListesTravailRessourceCours> listes;
  CreerTravailRessourceCours(travail, listes);
  ASSERT_NE(travail, nullptr);
  ASSERT_NE(listes, nullptr);
  const TypeTravailRessourceCours zero{};
  // The work record must start with every byte at zero.
  EXPECT_EQ(std::memcmp(travail.get(), &zero, sizeof zero), 0);
  EXPECT_EQ(listes->Liste1.Nombre(), 0);
  EXPECT_EQ(listes->Liste2.Capacite(), 5);
  // An element is added so that the release below also deals with a list in use.
  listes->Liste1.Ajouter(3);
  LibererTravailRessourceCours(travail, listes);
  EXPECT_EQ(travail, nullptr);
  EXPECT_EQ(listes, nullptr);
  // The same two pointers can be filled again after a release, which has set both to null.
  CreerModificationRessource(travail, listes);
  EXPECT_NE(travail, nullptr);
  LibererTravailRessourceCours(travail, listes);
}

}  // namespace
}  // namespace tq
