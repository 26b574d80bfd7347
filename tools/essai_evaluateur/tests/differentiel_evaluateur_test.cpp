// Both engines on generated plannings with the evaluator's mix (conflicts,
// every state, more resources per course, families with mobile children),
// on grids from one place to 7 days of 144 slots: every course evaluated on
// random weeks and options, with its table and diagnostics, with and
// without a search; the evaluation made with a temporary course and a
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
    for (const TypeValPlace& v : tp.Places())
      bloquees += !InterDomaines(v.DomaineImpossible, TypeDomaine{~v.SemainesSymptomes[size_t(TypeSymptome::DHorsGrille)].Bits}).EstVide();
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
  if (remplis > 0 && g.Jours * g.Places > 1) EXPECT_GT(bloquees, 0) << "the kinds block places";
}

INSTANTIATE_TEST_SUITE_P(Graines, DifferentielEvaluateur, ::testing::Range(1, GrainesDifferentiel() + 1));

}  // namespace
}  // namespace tq
