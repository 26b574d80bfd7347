// The course service's duplication on both roads: an unplaced copy with the
// source's relations, memo and availabilities on the reference weeks, a
// father with its children, the refusals, and a failure in the relation
// step leaving the base as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/memo_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "replica/parameters/designation_utilisateur.h"
#include "services/business/service_cours.h"
#include "services/framework/proxy_auto.h"
#include "services/tests/service_cours_essai.h"

namespace tq {
namespace {

using namespace essai;

// A course service whose relation step of the duplication fails.
class TServiceCoursRelationsEnEchec : public TServiceCours {
 public:
  TQ_CLASSE(TServiceCoursRelationsEnEchec, TServiceCours)
  using TServiceCours::TServiceCours;

 protected:
  // The inherited step runs in full before the failure is raised, so the duplication breaks after
  // the relation work on the copy and not ahead of it. A rollback that covered just the earlier
  // steps would then show up as a difference in the base.
  void DupliquerRelationsCours(uint32_t source, uint32_t cible, const TypeDomaine& semaines, bool tester) override {
    TServiceCours::DupliquerRelationsCours(source, cible, semaines, tester);
    Lever(Nouveau<TResultatBaseModificationImpossible>());
  }
};
TQ_DECLARER_CLASSE(TServiceCoursRelationsEnEchec);

class DuplicationCours : public ServiceCoursDeuxChemins {
 protected:
  // The list starts with a number no test expects, 999, so an empty return shows that the service
  // replaced the caller's content and did not merely append nothing. Errors are asked to be passed
  // over, and the result is handed out just to callers that give a pointer, null meaning full
  // success.
  std::vector<uint32_t> Dupliquer(const std::vector<uint32_t>& k, std::initializer_list<int> semaines,
                                  Ref<IResultat>* resultat = nullptr) {
    std::vector<uint32_t> dupliques = {999};
    Ref<IResultat> r = service->DupliquerTableau(k, Semaines(semaines), dupliques, OOT_ContinuerSiErreur);
    if (resultat) *resultat = r;
    return dupliques;
  }
};
// The parameter is read by the fixture's SetUp: false keeps the direct service, true swaps in the
// proxy working through bytes. Each test therefore has to pass unchanged on both.
INSTANTIATE_TEST_SUITE_P(Chemins, DuplicationCours, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Boucle" : "Local"); });

TEST_P(DuplicationCours, APlacedCourseGivesAnUnplacedCopyOnTheReferenceWeeks) {
  const uint32_t fixe = CoursComplet({.place = 3, .duree = 2, .semaines = SemainesOccupation({1, 2, 3})});
  ChangerCours(fixe, [&](TypeCoursMemoire& m) { m.Effectif = 24; });
  Relation(prof, fixe, SemainesOccupation({1, 2, 3}));
  // The room holds week 3 alone while the course runs on 1 to 3, so a copy that gave every
  // relation the course's own weeks would be caught below.
  Relation(salle, fixe, SemainesOccupation({3}));
  std::vector<uint32_t> d;
  ASSERT_EQ(service->ModifierMemoTableau({fixe}, "memo", Semaines({1, 2, 3}), d, OOT_AnnulerSiErreur), nullptr);
  // Availabilities on different weeks become runs of places on all weeks.
  DisponibiliteCours(fixe, GRDisponibilite, 2, 3, SemainesOccupation({1}));
  DisponibiliteCours(fixe, GRDisponibilite, 4, 5, SemainesOccupation({2}));
  DisponibiliteCours(fixe, GRVoeu, 8, 8, SemainesOccupation({3}));
  // Placed on two weeks out of four wished ones. The two sets differ on purpose: the copy must
  // take its count from the first (2) and its potential weeks from the second (1 to 4).
  const uint32_t mobile = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2}), .souhaitees = SemainesOccupation({1, 2, 3, 4}),
                                 .mobile = 1, .nombreSemaines = 2, .fractionnement = SansSuperposition});
  Relation(prof, mobile, SemainesOccupation({1, 2, 3, 4}));
  // Week 5 belongs to neither source. The copies are expected on what the source and the reference
  // share, so the fixed one stays on 1, 2, 3 and the mobile one on 1 to 4.
  const std::vector<uint32_t> copies = Dupliquer({fixe, mobile}, {1, 2, 3, 4, 5});
  ASSERT_EQ(copies.size(), 2u);
  // The copies come back in the order of the sources: a is the fixed course's, b the mobile one's.
  const TypeCoursMemoire a = Lire(copies[0]), b = Lire(copies[1]);
  EXPECT_EQ(a.Etat, APoser);
  // The unplaced position is a value asked of the base, not the 0 that a real first place would
  // have.
  EXPECT_EQ(a.Place, GetPlaceNonPlace(base));
  EXPECT_EQ(a.NombreSemaines, 3u);
  EXPECT_EQ(a.DomaineCours.Bits, SemainesOccupation({1, 2, 3}).Bits);
  EXPECT_EQ(a.Effectif, 24u);
  EXPECT_EQ(TexteMemoCours(base, a.Memo), "memo");
  // Same text but another memo article: the copy owns its memo and does not share the source's.
  EXPECT_NE(a.Memo, Lire(fixe).Memo);
  EXPECT_EQ(Relations(copies[0]), R(prof, {1, 2, 3}) + " " + R(salle, {3}));
  // Copied availabilities carry the full mask of valid weeks, whatever weeks their sources had.
  const auto tout = std::to_string(SemainesOccupation({}).Bits | kSemainesValides);
  // Places 2-3 of week 1 and 4-5 of week 2 touch, and once the weeks are dropped they merge into
  // one run, 2-5. The wish at place 8 has another genre and stays apart. The helper sorts its
  // texts, so genre 0 comes first.
  EXPECT_EQ(Disponibilites(copies[0]), (std::vector<std::string>{"0:8-8:" + tout, "1:2-5:" + tout}));
  // The mobile copy: its placed weeks counted, none placed yet.
  EXPECT_EQ(b.NombreSemaines, 2u);
  EXPECT_TRUE(b.DomaineCours.EstVide());
  EXPECT_EQ(b.DomainePotentiel.Bits, SemainesOccupation({1, 2, 3, 4}).Bits);
  // The sources are untouched.
  EXPECT_EQ(Lire(fixe).Etat, Pose);
  // Looks at the source's place as well as its state, since the copy's change to unplaced must not
  // reach the article it was read from.
  EXPECT_EQ(Lire(fixe).Place, 3u);
}

TEST_P(DuplicationCours, FamiliesAndTheCoursesThatGiveNoCopy) {
  const uint32_t pere = CoursComplet({.semaines = SemainesOccupation({1, 2}), .parente = CoursPere, .nombreSemaines = 2});
  const uint32_t f1 = CoursComplet({.place = 0, .semaines = SemainesOccupation({1}), .parente = CoursFils, .nombreSemaines = 1});
  const uint32_t f2 = CoursComplet({.place = 0, .semaines = SemainesOccupation({2}), .parente = CoursFils, .nombreSemaines = 1});
  // Relations and father links are separate articles: marking the records as father and children
  // is not enough, the links must be made too for the family to be found.
  Fils(pere, f1);
  Fils(pere, f2);
  Relation(prof, f1, SemainesOccupation({1}));
  Relation(prof, f2, SemainesOccupation({2}));
  Relation(prof, pere, SemainesOccupation({1, 2}));
  // Children of different lengths: a family that stays one.
  ChangerCours(f2, [](TypeCoursMemoire& m) { m.Duree = 2; });
  {
    // A second service object is built here to reach a method of the concrete class. The list is
    // declared before the guard, so at the end of the block the guard lets go of the service first
    // and the list it was given goes after.
    Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
    auto* calcul = Nouveau<TServiceCours>(liste.get(), base);
    // The cast names the way to IInterface through IAvecConteneur, and the reference held keeps
    // the object alive until the block ends.
    Ref<IInterface> garde(static_cast<IInterface*>(static_cast<IAvecConteneur*>(calcul)));
    // Comes after the links and the change of f2's length, so the calculation meets the family in
    // its final shape.
    calcul->CalculerCompactabiliteCoursPere(pere);
  }
  // Given to f1 so that the empty list expected from its lone copy means the availabilities were
  // left out, not that there were none.
  DisponibiliteCours(f1, GRVoeu, 0, 1, SemainesOccupation({1}));
  // A lone child: a simple course, no compactability, no availabilities.
  std::vector<uint32_t> copies = Dupliquer({f1}, {1, 2});
  ASSERT_EQ(copies.size(), 1u);
  // Duplicated without its father, the child cannot stay a child: the copy would point to no
  // family.
  EXPECT_EQ(Lire(copies[0]).Parente, CoursSimple);
  EXPECT_EQ(Lire(copies[0]).Compactabilite, 0);
  EXPECT_EQ(Disponibilites(copies[0]), std::vector<std::string>{});
  // A father: its copy with a copy of each child.
  copies = Dupliquer({pere}, {1, 2});
  ASSERT_EQ(copies.size(), 1u);
  // The result lists just the father's copy, so the children's copies have to be found through
  // their links.
  const std::vector<uint32_t> enfants = TCours::GetCoursFils(copies[0]);
  ASSERT_EQ(enfants.size(), 2u);
  EXPECT_EQ(Lire(enfants[0]).DomainePotentiel.Bits, SemainesOccupation({1}).Bits);
  // Each child's copy keeps its own week, 1 for the first and 2 for the second, and the father's
  // copy holds their union.
  EXPECT_EQ(Relations(enfants[0]), R(prof, {1}));
  EXPECT_EQ(Relations(enfants[1]), R(prof, {2}));
  EXPECT_EQ(Relations(copies[0]), R(prof, {1, 2}));
  // On week 1 only one child meets the weeks: the compaction leaves one
  // simple course.
  copies = Dupliquer({pere}, {1});
  ASSERT_EQ(copies.size(), 1u);
  // The compaction removes courses, so the number returned is checked to name an article that
  // still exists; 0 makes the next assertion stop the test before a dead number is read.
  const uint32_t restant = cours->ExisteArticle(copies[0]) ? copies[0] : 0;
  ASSERT_NE(restant, 0u);
  EXPECT_EQ(Lire(restant).Parente, CoursSimple);
  EXPECT_EQ(Lire(restant).DomaineCours.Bits, SemainesOccupation({1}).Bits);
  // The child of week 2 has nothing in common with the reference, so week 1 is all that remains of
  // the teacher's two weeks.
  EXPECT_EQ(Relations(restant), R(prof, {1}));
  // No week within the reference, or no resource at all: no copy.
  const uint32_t seul = CoursComplet({.place = 0, .semaines = SemainesOccupation({1})});
  Ref<IResultat> r;
  // f1 has a teacher but no week 9, and seul has no relation of any kind.
  copies = Dupliquer({f1, seul}, {9}, &r);
  EXPECT_EQ(copies, std::vector<uint32_t>{});
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  // One result for each source refused, in the order given, so index 1 speaks of seul. On the byte
  // road the class of each result must survive the trip for the casts to succeed.
  ASSERT_EQ(t->NombreResultats(), 2);
  EXPECT_NE(dynamic_cast<TResultatBaseArticleInexistant*>(t->GetResultats()[1].get()), nullptr);
}

// The room is protected and belongs to another user than the PROF logged in by the fixture, which
// is what bars it from the copy. As the course's one resource, its loss leaves nothing to copy.
TEST_F(ServiceCours, OnlyProtectedRoomsGiveNoCopy) {
  const uint32_t protegee = RessourceEssai(base, GenreSalle, "SP", [](TypeRessourceMemoire& r) {
    r.Salle.NombreSalles = 1;
    r.Salle.Protection = 1;
    AffecterReferenceUtilisateurParNom(r.Proprietaire, "AUTRE");
  });
  const uint32_t c = CoursComplet({.place = 0, .semaines = SemainesOccupation({1})});
  Relation(protegee, c, SemainesOccupation({1}));
  std::vector<uint32_t> copies;
  Ref<IResultat> r = service->DupliquerTableau({c}, Semaines({1}), copies, OOT_ContinuerSiErreur);
  EXPECT_EQ(copies, std::vector<uint32_t>{});
  ASSERT_NE(r, nullptr);
  // With a teacher beside it, the copy goes without the room.
  Relation(prof, c, SemainesOccupation({1}));
  // Dropping the room is not reported as an error: the result is null although the copy has one
  // relation fewer than the source.
  ASSERT_EQ(service->DupliquerTableau({c}, Semaines({1}), copies, OOT_ContinuerSiErreur), nullptr);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Relations(copies[0]), R(prof, {1}));
}

TEST_F(ServiceCours, AFailingRelationStepLeavesTheBaseAsItWas) {
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  // Built on the same base as the fixture's service, so both see the same articles; the latter
  // still prepares the memo below.
  auto* enEchec = Nouveau<TServiceCoursRelationsEnEchec>(liste.get(), base);
  Ref<IInterface> garde(static_cast<IInterface*>(static_cast<IAvecConteneur*>(enEchec)));
  const uint32_t c = CoursComplet({.place = 0, .semaines = SemainesOccupation({1, 2})});
  Relation(prof, c, SemainesOccupation({1, 2}));
  DisponibiliteCours(c, GRVoeu, 0, 1, SemainesOccupation({1}));
  std::vector<uint32_t> d;
  ASSERT_EQ(service->ModifierMemoTableau({c}, "memo", Semaines({1, 2}), d, OOT_AnnulerSiErreur), nullptr);
  // The base is written out as text once all the preparation is done. Anything prepared after this
  // point would count as a difference at the end.
  const std::string avant = EcrireBaseModele(*base);
  std::vector<uint32_t> copies;
  // With cancellation on error the failure is raised and not returned. The step raises an
  // impossible modification, but the caller receives the partial-table result.
  EXPECT_EQ(ClasseResultatLeve([&] { enEchec->DupliquerTableau({c}, Semaines({1, 2}), copies, OOT_AnnulerSiErreur); }),
            "TResultatBaseModificationTableauPartielle");
  EXPECT_EQ(copies, std::vector<uint32_t>{});
  EXPECT_EQ(EcrireBaseModele(*base), avant);
  // An open transaction left behind would not show in the text comparison, hence the separate
  // check.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

}  // namespace
}  // namespace tq
