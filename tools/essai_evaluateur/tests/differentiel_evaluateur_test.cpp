// Both engines on generated plannings with the evaluator's mix (conflicts,
// every state, more resources per course, families with mobile children),
// on grids from one place to 7 days of 144 slots: every course evaluated on
// random weeks and options, with its table and diagnostics, with and
// without a search (the mix reaching the kinds on sites and days worked);
// the evaluation made with a temporary course and a
// leave-out list; the courses in the way at a placed course's place. A
// failure names the seed, the course and the first place, week and field
// that differ. TQ_GRAINES_EVALUATEUR asks for more seeds than the four.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "evaluator/course/evaluation_cours.h"
#include "evaluator/tests/comparaison_evaluations.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "model/entities/cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/diagnostics.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

using namespace essai;

int GrainesDifferentiel() {
  const char* env = std::getenv("TQ_GRAINES_EVALUATEUR");
  return env ? std::max(1, std::atoi(env)) : 4;
}

struct TGrilleEssai {
  int32_t Jours, Places;
};
constexpr TGrilleEssai kGrilles[] = {{1, 1}, {5, 22}, {7, 144}, {6, 20}, {3, 7}};

class DifferentielEvaluateur : public EssaiBaseCouranteModele, public ::testing::WithParamInterface<int> {};
class DifferentielEvaluateurSeul : public EssaiBaseCouranteModele {};

TEST_P(DifferentielEvaluateur, BothEnginesAgreeOnEveryCourse) {
  const int graine = GetParam();
  const TGrilleEssai g = kGrilles[static_cast<size_t>(graine - 1) % std::size(kGrilles)];
  GenererPlanning(*base, {.NombreCours = 120,
                          .Graine = static_cast<uint32_t>(graine),
                          .Grille = {g.Jours, g.Places},
                          .MelangeEvaluateur = true});
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  ASSERT_EQ(places, g.Jours * g.Places);
  std::vector<uint32_t> cours;
  for (uint32_t a = 1; a <= TableCoursCourante()->NombreArticles(); ++a)
    if (TCours::Existe(a)) cours.push_back(a);
  ASSERT_GT(cours.size(), 100u);
  cours.push_back(999999);  // no such course
  std::mt19937 aleas(static_cast<uint32_t>(graine) * 7919u);
  auto tirage = [&](uint32_t n) { return aleas() % n; };
  auto semaines = [&]() {
    switch (tirage(4)) {
      case 0: return TypeDomaine{kSemainesValides};
      case 1: return TypeDomaine{};
      default: return TypeDomaine{(uint64_t(aleas()) << 32 | aleas()) & kSemainesValides};
    }
  };
  auto parametres = [&]() {
    TypeParametresEvaluation p = kParametresEvaluationDefaut;
    if (tirage(2))
      for (int32_t& v : p) v = static_cast<int32_t>(tirage(201)) - 100;
    return p;
  };
  // The same slots filled in both engines.
  int remplis = 0;
  for (int rang = 0; rang < kNombreClassesContraintes; ++rang) {
    const bool p = ClassesContraintesCours()[size_t(rang)], r = reference::ClassesContraintesCours()[size_t(rang)];
    EXPECT_EQ(p, r) << "slot " << rang + 1;
    remplis += p;
  }
  int trouves = 0, bloquees = 0;
  TypeSymptomes vus = 0;
  for (uint32_t c : cours) {
    SCOPED_TRACE("seed " + std::to_string(graine) + ", grid " + std::to_string(g.Jours) + "x" +
                 std::to_string(g.Places) + ", course " + std::to_string(c));
    const TypeDomaine w = semaines();
    const bool rechercher = tirage(3) != 0, telles = tirage(3) == 0, sansFerie = tirage(4) == 0;
    const TypeEnsembleEtatCours verrouilles = tirage(2) ? EnsembleEtatCours(Impose) : 0;
    const TypeParametresEvaluation p = parametres();
    TValPlaces tp(places), tr(places);
    TDiagnostics dp(static_cast<uint32_t>(places)), dr(static_cast<uint32_t>(places));
    TypeResultatEvaluationCours rp, rr;
    EvaluerPlacesCours(c, w, &tp, &dp, rechercher, telles, sansFerie, verrouilles, p, rp);
    reference::EvaluerPlacesCours(c, w, &tr, &dr, rechercher, telles, sansFerie, verrouilles, p, rr);
    EXPECT_EQ(DifferenceValPlaces(tp, tr), "") << "table";
    for (const TypeValPlace& v : tp.Places()) {
      bloquees += !InterDomaines(v.DomaineImpossible, TypeDomaine{~v.SemainesSymptomes[size_t(TypeSymptome::DHorsGrille)].Bits}).EstVide();
      for (int s = 1; s <= 52; ++s) vus |= v.Symptomes(s);
    }
    EXPECT_EQ(DifferenceDiagnostics(dp, dr), "") << "diagnostics";
    if (rechercher) {
      EXPECT_EQ(DifferenceResultats(rp, rr), "") << "result";
      trouves += rp.Trouve;
    } else {
      EXPECT_EQ(rp.SansSemaine, rr.SansSemaine);
    }
    // A temporary course off the grid and a leave-out list of slots.
    if (tirage(3) == 0 && places > 0) {
      const uint32_t temporaire = cours[tirage(static_cast<uint32_t>(cours.size()))];
      std::vector<const TClasseContrainte*> sp;
      std::vector<const reference::TClasseContrainte*> sr;
      for (int rang = 0; rang < kNombreClassesContraintes; ++rang) {
        if (tirage(4)) continue;
        if (const auto* k = ClassesContraintesCours()[size_t(rang)]) sp.push_back(k);
        if (const auto* k = reference::ClassesContraintesCours()[size_t(rang)]) sr.push_back(k);
      }
      auto ep = CreerEvaluationCours(c, places / parJour, parJour, p, temporaire, sp, w);
      std::unique_ptr<reference::TEvaluationCours> er(
          reference::CreerEvaluationCours(c, places / parJour, parJour, p, temporaire, sr, w));
      TValPlaces up(places), ur(places);
      RemplirValPlaces(up, *ep, nullptr, p);
      reference::RemplirValPlaces(ur, *er, nullptr, p);
      EXPECT_EQ(DifferenceValPlaces(up, ur), "") << "with temporary course " << temporaire;
    }
    TypeCoursMemoire k;
    if (TCours::Lire(c, k) && EstEtatPlace(k.Etat) && k.Place < uint32_t(places)) {
      TypeNumerosEtDomaines lp, lr;
      EvaluationRapideCours(c, k.DomaineCours, lp, static_cast<int32_t>(k.Place));
      reference::EvaluationRapideCours(c, k.DomaineCours, lr, static_cast<int32_t>(k.Place));
      EXPECT_EQ(DifferenceListes(lp, lr), "") << "courses in the way";
    }
  }
  EXPECT_GT(trouves, 0) << "some searches find a place";
  // The mix reaches the kinds on sites and on days worked.
  constexpr TypeSymptomes kSitesEtJours =
      EnsembleSymptome(TypeSymptome::DSitesHeureTransition) | EnsembleSymptome(TypeSymptome::DSitesDureeTrajet) |
      EnsembleSymptome(TypeSymptome::DSitesNbTransitions) | EnsembleSymptome(TypeSymptome::DMaxJoursAnnuelsRessource) |
      EnsembleSymptome(TypeSymptome::DMaxJoursTravailles) | EnsembleSymptome(TypeSymptome::DMaxDemiJoursTravailles);
  EXPECT_NE(vus & kSitesEtJours, 0u) << "no symptom of the kinds on sites and days worked";
  if (remplis > 0 && g.Jours * g.Places > 1) { EXPECT_GT(bloquees, 0) << "the kinds block places"; }
}

// Each filled slot alone (every other one left out), on a planning of 5
// days of 22 slots: the table, the diagnostics and the weeks chosen at
// every place, completing or not (the domain evaluators of the kind).
TEST_F(DifferentielEvaluateurSeul, EachKindAloneAgrees) {
  GenererPlanning(*base, {.NombreCours = 80, .Graine = 11, .Grille = {5, 22}, .MelangeEvaluateur = true});
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  ASSERT_GT(places, 0);
  std::vector<uint32_t> cours;
  for (uint32_t a = 1; a <= TableCoursCourante()->NombreArticles(); ++a)
    if (TCours::Existe(a)) cours.push_back(a);
  std::mt19937 aleas(61);
  TypeParametresEvaluation p = kParametresEvaluationDefaut;
  for (int rang = 0; rang < kNombreClassesContraintes; ++rang) {
    const TClasseContrainte* seule = ClassesContraintesCours()[size_t(rang)];
    const reference::TClasseContrainte* seuleR = reference::ClassesContraintesCours()[size_t(rang)];
    ASSERT_EQ(seule == nullptr, seuleR == nullptr) << rang;
    if (!seule) continue;
    std::vector<const TClasseContrainte*> sp;
    std::vector<const reference::TClasseContrainte*> sr;
    for (int k = 0; k < kNombreClassesContraintes; ++k) {
      if (k == rang) continue;
      if (const auto* c = ClassesContraintesCours()[size_t(k)]) sp.push_back(c);
      if (const auto* c = reference::ClassesContraintesCours()[size_t(k)]) sr.push_back(c);
    }
    for (size_t i = 0; i < cours.size(); i += 3) {
      const uint32_t c = cours[i];
      SCOPED_TRACE(std::string(seule->Nom) + ", course " + std::to_string(c));
      const TypeDomaine w{(uint64_t(aleas()) << 32 | aleas()) & kSemainesValides};
      auto ep = CreerEvaluationCours(c, places / parJour, parJour, p, 0, sp, w);
      std::unique_ptr<reference::TEvaluationCours> er(
          reference::CreerEvaluationCours(c, places / parJour, parJour, p, 0, sr, w));
      TValPlaces tp(places), tr(places);
      TDiagnostics dp(static_cast<uint32_t>(places)), dr(static_cast<uint32_t>(places));
      RemplirValPlaces(tp, *ep, &dp, p);
      reference::RemplirValPlaces(tr, *er, &dr, p);
      ASSERT_EQ(DifferenceValPlaces(tp, tr), "");
      ASSERT_EQ(DifferenceDiagnostics(dp, dr), "");
      for (int32_t k = 0; k < places; k += 1 + int32_t(aleas() % 5)) {
        const TypePlace q{k / parJour, k % parJour};
        for (bool completer : {false, true}) {
          TypeDomaine cp, ip, cr, ir;
          ep->ChoisirDomaine(q, w, cp, ip, completer);
          er->ChoisirDomaine(q, w, cr, ir, completer);
          ASSERT_EQ(cp.Bits, cr.Bits) << "chosen at " << k << " completing " << completer;
          ASSERT_EQ(ip.Bits, ir.Bits) << "impossible at " << k << " completing " << completer;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Graines, DifferentielEvaluateur, ::testing::Range(1, GrainesDifferentiel() + 1));

}  // namespace
}  // namespace tq
