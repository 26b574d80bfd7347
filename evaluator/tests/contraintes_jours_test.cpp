// The kinds on days worked, yearly presence, resource value and journeys:
// the day-bit counting and the day shift on tables and against the Python
// reference (tests/tools/jours_semaine.py), and each kind alone in
// an evaluation of a small planning (a 5 x 10 grid): the four-day teacher,
// the half-board day, the yearly limit reached and its refused weeks, the
// resource value only with the caller's parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/tests/reference_python.h"
#include "evaluator/course/contrainte_djt.h"
#include "evaluator/course/contrainte_presence_annuelle.h"
#include "evaluator/course/contrainte_site.h"
#include "evaluator/course/contrainte_valeur_place.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/tests/essai_evaluateur.h"
#include "evaluator/tests/evaluateur_une_classe.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/tests/planning_occupations_essai.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {
namespace {

using namespace essai;

TEST(JoursTravailles, DayBitsCountDaysAndHalfDays) {
  struct Cas {
    uint32_t bits;
    int32_t jours, demiJours;
  } cas[] = {
      {0, 0, 0},
      {4, 1, 1},              // the day bit alone: one half-day
      {6, 1, 1},              // morning
      {5, 1, 1},              // afternoon
      {7, 1, 2},              // both halves
      {7u | 4u << 3, 2, 3},   // two days
      {7u | 7u << 18, 2, 4},  // the seventh day
  };
  for (const Cas& c : cas) EXPECT_EQ(CompterJoursTravailles(c.bits), std::make_pair(c.jours, c.demiJours)) << c.bits;
}

TEST(JoursTravailles, DayShiftStaysOnWorkingDays) {
  TJoursOuvres jours;  // Monday to Saturday
  struct Cas {
    int h;
    int32_t n;
    int32_t semaines, jour;
  } cas[] = {
      {1, 0, 0, 0}, {1, 1, 0, 1},   {3, -2, 0, 0}, {1, -1, -1, 6},  // back over the week: Sunday, no grid day
      {6, 1, 0, 5},                                                 // forward to Sunday: back to Saturday
      {6, 2, 1, 0}, {2, -8, -1, 0}, {1, 13, 1, 5},                  // Sunday of the next week: Saturday
  };
  for (const Cas& c : cas) {
    const TJourDecale d = DecalerJour(jours, c.h, c.n);
    EXPECT_EQ(std::make_pair(d.Semaines, d.Jour), std::make_pair(c.semaines, c.jour)) << c.h << " " << c.n;
  }
}

// Every set of working days, every day and shifts of -30 to 30 days; day
// bits of every pattern of a day and random weeks.
TEST(JoursTravailles, DayShiftAndDayBitsAgreeWithThePythonReference) {
  std::ostringstream questions;
  std::vector<std::string> attendu;
  for (int jours = 1; jours < 128; ++jours) {
    TJoursOuvres j;
    j.SetJoursOuvres(static_cast<TypeEnsembleJours>(jours << 1));
    for (int h = 1; h <= 7; ++h)
      for (int32_t n = -30; n <= 30; ++n) {
        questions << "decaler " << (jours << 1) << ' ' << h << ' ' << n << '\n';
        const TJourDecale d = DecalerJour(j, h, n);
        attendu.push_back(std::to_string(d.Semaines) + " " + std::to_string(d.Jour));
      }
  }
  std::mt19937 alea(2462);
  for (int k = 0; k < 3000; ++k) {
    const uint32_t bits = k < 512 ? uint32_t(k) << (3 * (k % 7)) : static_cast<uint32_t>(alea()) & 0x1FFFFFu;
    questions << "compter " << bits << '\n';
    const auto [jt, dj] = CompterJoursTravailles(bits);
    attendu.push_back(std::to_string(jt) + " " + std::to_string(dj));
  }
  EXPECT_EQ(LignesPython("jours_semaine.py", "", questions.str(), "evaluator/tests/tools"), attendu);
}

using TEntreeVue = std::tuple<TypeSymptome, uint32_t, uint64_t>;

class KindsOnDays : public EssaiPlanningOccupations {
 protected:
  static constexpr int32_t kJours = 5, kHeures = 10;
  int32_t Indice(int32_t jour, int32_t heure) const { return jour * kHeures + heure; }

  uint32_t Professeur(int32_t joursSemaine, int32_t demiJours, int32_t joursAn) {
    const uint32_t r = Ressource(GenreProfesseur, "P" + std::to_string(++numero_));
    TypeRessourceMemoire e;
    EXPECT_TRUE(TRessource::Lire(r, e));
    e.JoursParSemaineMaximum = joursSemaine;
    e.DemiJoursParSemaineMaximum = demiJours;
    e.JoursParAnMaximum = joursAn;
    EXPECT_FALSE(Ref<IResultat>(ressources->ModifierArticle(r, &e)));
    return r;
  }
  uint32_t CoursDe(uint32_t ressource, int32_t indice, const TypeDomaine& semaines, uint32_t duree = 1,
                   uint8_t etat = Pose) {
    const uint32_t c = Cours({.place = uint32_t(indice), .duree = duree, .etat = etat, .semaines = semaines});
    Relation(ressource, c, semaines);
    return c;
  }
  std::unique_ptr<TEvaluation> Evaluation(int rang, uint32_t cours, const TypeDomaine& semaines,
                                          bool parametres = false) {
    const TClasseContrainte* c = ClassesContraintesCours()[size_t(rang)];
    EXPECT_NE(c, nullptr) << rang;
    if (!c) return nullptr;
    TEvaluateurUneClasse e(c);
    auto m = std::make_unique<TContexteMasterTQ>(kJours, semaines, kHeures);
    if (parametres) m->SetParametres(kParametresEvaluationDefaut);
    return e.Evaluer(cours, std::move(m), 0);
  }
  static std::vector<TEntreeVue> Entrees(TEvaluation& e, const TypePlace& p) {
    auto d = e.CreerDiagnostic();
    e.EvaluerPlace(p, *d);
    std::vector<TEntreeVue> r;
    for (const TypeEntreeDiagnostic& x : d->GetListe()) r.emplace_back(x.Symptome, x.Cause, x.Domaine.Bits);
    std::sort(r.begin(), r.end());
    return r;
  }
  int numero_ = 0;
};

TEST_F(KindsOnDays, AFourDayTeacherFailsAFifthDayOnlyInTheWeeksItWorksFour) {
  const TypeDomaine s12 = SemainesEval({1, 2}), s1 = SemainesEval({1});
  const uint32_t p = Professeur(4, 0, 0);
  for (int32_t jour = 0; jour < 4; ++jour) CoursDe(p, Indice(jour, 2), jour == 3 ? s1 : s12);
  const uint32_t moi = Cours({.place = 0, .etat = EnEchec, .semaines = s12});
  const uint32_t relation = Relation(p, moi, s12);
  auto e = Evaluation(18, moi, s12);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->NombreContraintes(), 1);
  // Week 1 has four days already; week 2 three.
  EXPECT_EQ(Entrees(*e, {4, 5}), (std::vector<TEntreeVue>{{TypeSymptome::DMaxJoursTravailles, relation, s1.Bits}}));
  for (int32_t jour = 0; jour < 4; ++jour) EXPECT_TRUE(Entrees(*e, {jour, 7}).empty()) << jour;

  // Without a limit the kind does not apply.
  const uint32_t libre = Professeur(0, 0, 0);
  const uint32_t autre = Cours({.place = 0, .etat = EnEchec, .semaines = s12});
  Relation(libre, autre, s12);
  EXPECT_EQ(Evaluation(18, autre, s12)->NombreContraintes(), 0);
}

TEST_F(KindsOnDays, HalfDaysCountTheCoursesOwnHalves) {
  const TypeDomaine s1 = SemainesEval({1});
  // One half-day a week: a morning course elsewhere in the week leaves
  // room for no other half-day, and the half-board day splits at slot 5.
  const uint32_t p = Professeur(0, 1, 0);
  auto* dp = dynamic_cast<TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
  ASSERT_NE(dp, nullptr);
  base->SetEnregistrementCommandes(false);
  dp->SetActivation(false);
  dp->SetPlaceDemiJournee(5);
  CoursDe(p, Indice(0, 1), s1);
  const uint32_t moi = Cours({.place = 0, .etat = EnEchec, .semaines = s1});
  const uint32_t relation = Relation(p, moi, s1);
  auto e = Evaluation(18, moi, s1);
  ASSERT_TRUE(e);
  EXPECT_TRUE(Entrees(*e, {0, 2}).empty()) << "the same morning";
  EXPECT_EQ(Entrees(*e, {0, 7}), (std::vector<TEntreeVue>{{TypeSymptome::DMaxDemiJoursTravailles, relation, s1.Bits}}));
  EXPECT_EQ(Entrees(*e, {2, 2}), (std::vector<TEntreeVue>{{TypeSymptome::DMaxDemiJoursTravailles, relation, s1.Bits}}));

  // With the break active, a course after DEBUT that ends by FIN is one
  // day and one half-day: the day bit alone.
  dp->SetActivation(true);
  dp->SetDebut(3);
  dp->SetFin(6);
  auto e2 = Evaluation(18, moi, s1);
  const auto& djt = static_cast<TContrainteDJT&>(e2->Contrainte(0));
  EXPECT_EQ(djt.Bits({1, 4}, 2), 4u << 3);
  EXPECT_EQ(CompterJoursTravailles(djt.Bits({1, 4}, 2)), std::make_pair(1, 1));
  EXPECT_EQ(djt.Bits({0, 3}, 1), 6u) << "starts by the end of the morning";
  EXPECT_EQ(djt.Bits({0, 6}, 2), 5u) << "ends after the start of the afternoon";
}

TEST_F(KindsOnDays, AReachedYearlyLimitLeavesOnlyTheDaysAlreadyWorked) {
  const TypeDomaine s12 = SemainesEval({1, 2}), s3 = SemainesEval({3});
  const uint32_t p = Professeur(0, 0, 4);
  CoursDe(p, Indice(0, 1), s12);  // Monday, weeks 1 and 2
  CoursDe(p, Indice(1, 1), s12);  // Tuesday, weeks 1 and 2: four days
  const uint32_t moi = Cours({.place = 0, .etat = EnEchec, .semaines = SemainesEval({1, 2, 3})});
  const uint32_t relation = Relation(p, moi, SemainesEval({1, 2, 3}));
  auto e = Evaluation(17, moi, SemainesEval({1, 2, 3}));
  ASSERT_TRUE(e);
  ASSERT_EQ(e->NombreContraintes(), 1);
  // Monday: week 3 only is a new day; Wednesday every week is.
  EXPECT_EQ(Entrees(*e, {0, 4}),
            (std::vector<TEntreeVue>{{TypeSymptome::DMaxJoursAnnuelsRessource, relation, s3.Bits}}));
  EXPECT_EQ(
      Entrees(*e, {2, 4}),
      (std::vector<TEntreeVue>{{TypeSymptome::DMaxJoursAnnuelsRessource, relation, SemainesEval({1, 2, 3}).Bits}}));
  // Below the limit, nothing.
  const uint32_t q = Professeur(0, 0, 5);
  CoursDe(q, Indice(0, 1), s12);
  CoursDe(q, Indice(1, 1), s12);
  const uint32_t autre = Cours({.place = 0, .etat = EnEchec, .semaines = s3});
  Relation(q, autre, s3);
  EXPECT_TRUE(Entrees(*Evaluation(17, autre, s3), {2, 4}).empty());
}

TEST_F(KindsOnDays, AMobileCourseHasItsWeeksRefusedOneByOne) {
  // Two days worked, limit 3: at a new day, one week fits and the next is
  // refused; the domain evaluator asks week by week.
  const uint32_t p = Professeur(0, 0, 3);
  CoursDe(p, Indice(0, 1), SemainesEval({1, 2}));
  const TypeDomaine demandees = SemainesEval({1, 2, 3});
  const uint32_t moi = Cours({.place = 0, .etat = EnEchec, .semaines = demandees, .mobile = 1, .nombreSemaines = 3});
  const uint32_t relation = Relation(p, moi, demandees);
  auto e = Evaluation(17, moi, demandees);
  ASSERT_TRUE(e);
  TypeDomaine choisies, impossibles;
  e->ChoisirDomaine({2, 4}, demandees, choisies, impossibles, false);
  EXPECT_EQ(choisies.Bits, SemainesEval({1}).Bits) << "one new day of the three left";
  EXPECT_TRUE(impossibles.EstVide());

  // Limit reached: no week fits; completing keeps the refusal for the place.
  const uint32_t q = Professeur(0, 0, 2);
  CoursDe(q, Indice(0, 1), SemainesEval({1, 2}));
  const uint32_t autre =
      Cours({.place = 0, .etat = EnEchec, .semaines = SemainesEval({3, 4}), .mobile = 1, .nombreSemaines = 2});
  const uint32_t r2 = Relation(q, autre, SemainesEval({3, 4}));
  auto e2 = Evaluation(17, autre, SemainesEval({3, 4}));
  ASSERT_TRUE(e2);
  e2->ChoisirDomaine({2, 4}, SemainesEval({3, 4}), choisies, impossibles, true);
  EXPECT_TRUE(choisies.EstVide());
  const std::vector<TEntreeVue> vues = Entrees(*e2, {2, 4});
  EXPECT_NE(std::find(vues.begin(), vues.end(),
                      TEntreeVue{TypeSymptome::DMaxJoursAnnuelsRessource, r2, SemainesEval({3, 4}).Bits}),
            vues.end());
  (void)relation;
}

TEST_F(KindsOnDays, TheResourceValueNeedsTheCallersParameters) {
  const TypeDomaine s1 = SemainesEval({1});
  const uint32_t p = Professeur(0, 0, 0);
  CoursDe(p, Indice(0, 2), s1);
  const uint32_t moi = Cours({.place = 0, .etat = EnEchec, .semaines = s1});
  Relation(p, moi, s1);
  EXPECT_EQ(Evaluation(15, moi, s1)->NombreContraintes(), 0) << "no parameters, no value";
  auto e = Evaluation(15, moi, s1, true);
  ASSERT_EQ(e->NombreContraintes(), 1);
  const auto& k = static_cast<TContrainteValeurPlace&>(e->Contrainte(0));
  const TEvalRess* r = k.EvaluationRessource(p);
  ASSERT_NE(r, nullptr);
  // Each place's row 6 is the resource evaluation's value of the week.
  TEvalRess attendu = *r;
  TEvalRess::TPoids poids;
  std::copy(kParametresEvaluationDefaut.begin(), kParametresEvaluationDefaut.end(), poids.begin());
  for (const TypePlace q : {TypePlace{0, 3}, TypePlace{0, 7}, TypePlace{3, 0}}) {
    auto v = e->CreerValeur();
    e->ValoriserPlace(q, *v);
    EXPECT_EQ(v->Ligne(6, 1), attendu.GetValeurPlace(q.Jour * kHeures + q.Heure, 1, poids, 1)) << q.Jour << q.Heure;
    EXPECT_EQ(v->Ligne(kLigneBonus, 1), 1) << "a cousin that is no brother";
  }
}

}  // namespace
}  // namespace tq
