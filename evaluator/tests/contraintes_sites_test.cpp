// The site kinds, each alone on a small planning (a 5 x 10 grid) with two
// sites: a journey of 2 slots, no journey, a room without a site, several
// sites in one week, a change across a pause or one slot away, the changes
// of a day against the limit; long journeys on a table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "evaluator/course/contrainte_site.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/evaluateur_une_classe.h"
#include "model/entities/site.h"
#include "model/entities/trajet_site.h"
#include "model/settings/parametres_site.h"
#include "model/tests/planning_occupations_essai.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

TEST(SitesParSemaine, SeveralSitesInAWeekGiveMinusOne) {
  const TSitesParSemaine s =
      SitesParSemaine({{4, SemainesEval({1, 2})}, {7, SemainesEval({2, 3})}, {4, SemainesEval({3})}});
  EXPECT_EQ(s.Semaines.Bits, SemainesEval({1, 2, 3}).Bits);
  EXPECT_EQ(s.Site[0], 4);
  EXPECT_EQ(s.Site[1], -1);
  EXPECT_EQ(s.Site[2], -1);
  EXPECT_EQ(s.Site[3], 0);
}

class KindsOnSites : public EssaiPlanningOccupations {
 protected:
  static constexpr int32_t kJours = 5, kHeures = 10;
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    sites = &GetSites();
    ASSERT_TRUE(sites->GetTableSites() && sites->GetTableTrajetsSite() && sites->ParametresSite());
    base->SetEnregistrementCommandes(false);
    sites->SetActivation(ToutMoment, true);
    a = Site("A");
    b = Site("B");
    prof = Ressource(GenreProfesseur, "P");
  }
  uint32_t Site(const std::string& nom) {
    TypeSiteMemoire s{};
    InitialiserSite(s);
    SetNomSite(s, nom);
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(sites->GetTableSites()->CreerArticle(&s, article))) << nom;
    return article;
  }
  // A journey of n slots from x to y.
  void Trajet(uint32_t x, uint32_t y, int32_t slots) {
    const int32_t parHeure = std::max(GrilleCourante().NbPlacesParHeure(), 1);
    ASSERT_EQ(60 % parHeure, 0);
    TypeTrajetSiteMemoire t{};
    InitialiserTrajetSite(t);
    t.SiteA = x;
    t.SiteB = y;
    t.DureeTrajet = slots * 60 / parHeure;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(sites->GetTableTrajetsSite()->CreerArticle(&t, article)));
    TContrainteTrajet c;
    sites->DureeTrajet(x, y, c);
    EXPECT_EQ(std::make_pair(int(c.Genre), c.Valeur), std::make_pair(1, slots));
  }
  uint32_t CoursSite(uint32_t site, int32_t jour, int32_t heure, uint32_t duree, const TypeDomaine& w,
                     uint8_t etat = Pose) {
    const uint32_t c = Cours({.place = uint32_t(jour * kHeures + heure), .duree = duree, .etat = etat, .semaines = w});
    TypeCoursMemoire k;
    EXPECT_TRUE(TCours::Lire(c, k));
    k.Site = site;
    EXPECT_FALSE(Ref<IResultat>(cours->ModifierArticle(c, &k)));
    return c;
  }
  std::unique_ptr<TEvaluation> Evaluation(int rang, uint32_t c, const TypeDomaine& w) {
    TEvaluateurUneClasse e(ClassesContraintesCours()[size_t(rang)]);
    return e.Evaluer(c, std::make_unique<TContexteMasterTQ>(kJours, w, kHeures), 0);
  }
  static std::vector<std::tuple<TypeSymptome, uint64_t>> Entrees(TEvaluation& e, const TypePlace& p) {
    auto d = e.CreerDiagnostic();
    e.EvaluerPlace(p, *d);
    std::vector<std::tuple<TypeSymptome, uint64_t>> r;
    for (const TypeEntreeDiagnostic& x : d->GetListe()) r.emplace_back(x.Symptome, x.Domaine.Bits);
    return r;
  }
  TSites* sites = nullptr;
  uint32_t a = 0, b = 0, prof = 0;
};

TEST_F(KindsOnSites, AJourneyOfTwoSlotsBlocksTheTwoStartsAfterTheCousin) {
  const TypeDomaine s1 = SemainesEval({1});
  Trajet(a, b, 2);
  Relation(prof, CoursSite(a, 0, 3, 2, s1), s1);  // slots 3 and 4 on A
  const uint32_t moi = CoursSite(b, 0, 0, 1, s1, EnEchec);
  Relation(prof, moi, s1);
  auto e = Evaluation(11, moi, s1);
  ASSERT_EQ(e->NombreContraintes(), 1);
  using V = std::vector<std::tuple<TypeSymptome, uint64_t>>;
  const V bloque{{TypeSymptome::DSitesDureeTrajet, s1.Bits}};
  EXPECT_EQ(Entrees(*e, {0, 5}), bloque);
  EXPECT_EQ(Entrees(*e, {0, 6}), bloque);
  EXPECT_TRUE(Entrees(*e, {0, 7}).empty());
  EXPECT_TRUE(Entrees(*e, {0, 1}).empty()) << "no journey from B to A";
  EXPECT_TRUE(Entrees(*e, {1, 5}).empty()) << "another day";

  // A journey back from B to A of 1 slot: a course before the cousin must
  // end a slot earlier.
  Trajet(b, a, 1);
  auto g = Evaluation(11, moi, s1);
  EXPECT_EQ(Entrees(*g, {0, 2}), bloque);
  EXPECT_TRUE(Entrees(*g, {0, 1}).empty());
  EXPECT_EQ(Entrees(*g, {0, 6}), bloque);

  // No journey between the sites: nothing blocks.
  const uint32_t c = Site("C");
  const uint32_t autre = CoursSite(c, 0, 0, 1, s1, EnEchec);
  Relation(prof, autre, s1);
  auto f = Evaluation(11, autre, s1);
  for (int32_t h = 0; h < kHeures; ++h) EXPECT_TRUE(Entrees(*f, {0, h}).empty()) << h;
}

TEST_F(KindsOnSites, ACourseWithoutASiteIsNeverTested) {
  const TypeDomaine s1 = SemainesEval({1});
  Trajet(a, b, 2);
  Relation(prof, CoursSite(a, 0, 3, 2, s1), s1);
  const uint32_t salle = Ressource(GenreSalle, "S");  // no site
  const uint32_t moi = CoursSite(0, 0, 0, 1, s1, EnEchec);
  Relation(prof, moi, s1);
  Relation(salle, moi, s1);
  EXPECT_EQ(Evaluation(11, moi, s1)->NombreContraintes(), 0);
  // A site article that is not in the table is no site.
  const uint32_t perdu = CoursSite(b + 100, 0, 0, 1, s1, EnEchec);
  Relation(prof, perdu, s1);
  EXPECT_EQ(Evaluation(11, perdu, s1)->NombreContraintes(), 0);
}

TEST_F(KindsOnSites, AChangeAcrossAnActivePausePassesAndOneSlotAwayFails) {
  const TypeDomaine s1 = SemainesEval({1});
  sites->SetActivation(SurPauses, true);
  sites->SetPauseActive(2, true, true);
  sites->SetPositionPause(2, 4, true);
  Relation(prof, CoursSite(a, 0, 2, 1, s1), s1);  // slot 2 on A
  const uint32_t moi = CoursSite(b, 0, 0, 1, s1, EnEchec);
  Relation(prof, moi, s1);
  auto e = Evaluation(13, moi, s1);
  ASSERT_EQ(e->NombreContraintes(), 1);
  EXPECT_TRUE(Entrees(*e, {0, 4}).empty()) << "the pause lies between";
  EXPECT_EQ(Entrees(*e, {0, 3}),
            (std::vector<std::tuple<TypeSymptome, uint64_t>>{{TypeSymptome::DSitesHeureTransition, s1.Bits}}));
  // On the cousin's site no change is needed.
  const uint32_t meme = CoursSite(a, 0, 0, 1, s1, EnEchec);
  Relation(prof, meme, s1);
  EXPECT_TRUE(Entrees(*Evaluation(13, meme, s1), {0, 3}).empty());
}

TEST_F(KindsOnSites, TheChangesOfADayAgainstTheLimit) {
  const TypeDomaine s1 = SemainesEval({1});
  sites->SetMaxChangements(0, 1, true);
  Relation(prof, CoursSite(a, 0, 1, 1, s1), s1);
  Relation(prof, CoursSite(a, 0, 5, 1, s1), s1);
  const uint32_t moi = CoursSite(b, 0, 0, 1, s1, EnEchec);
  Relation(prof, moi, s1);
  auto e = Evaluation(14, moi, s1);
  ASSERT_EQ(e->NombreContraintes(), 1);
  EXPECT_EQ(Entrees(*e, {0, 3}),
            (std::vector<std::tuple<TypeSymptome, uint64_t>>{{TypeSymptome::DSitesNbTransitions, s1.Bits}}))
      << "A, B, A: two changes";
  EXPECT_TRUE(Entrees(*e, {0, 7}).empty()) << "A, A, B: one change";
  EXPECT_TRUE(Entrees(*e, {1, 3}).empty()) << "a day without cousins";
  // A limit at or above the slots of a day is none.
  sites->SetMaxChangements(0, kHeures, true);
  EXPECT_TRUE(Entrees(*Evaluation(14, moi, s1), {0, 3}).empty());
}

}  // namespace
}  // namespace tq
