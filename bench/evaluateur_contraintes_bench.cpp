// The constraint kinds of the course evaluator:
//
// BM_ContrainteSeule/<rank>/<grid>: each kind alone (the others left out)
// filling the table of 100 courses of a planning of 10^3 courses with what
// the kinds read added (AjouterMelangeEvaluateur), on the generated 5 days
// of 22 slots (grid 0) or widened to 6 days of 144 (grid 1), in the
// production engine and in the reference engine; "us_cours" and
// "reference_us_cours" per course, "acceleration" reference / production.
//
// BM_EvaluationRapideCours: the courses in the way of 200 courses at their
// own place, against BorneBitsetPlace (the busy weeks of that one start);
// "rapport" is evaluation / bound (aim: 1.5 at most).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "bench/evaluateur_contraintes_mesure.h"
#include "evaluator/course/evaluation_cours.h"
#include "evaluator/tests/reference/evaluation_cours_reference.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

constexpr uint32_t kGraineContraintes = 2026;

// The planning of the kinds alone, kept from one case to the next of the
// same grid; one application at a time, so it goes before another planning.
std::unique_ptr<mesure::TPlanningEvaluation>& PlanningMelangeGarde() {
  static std::unique_ptr<mesure::TPlanningEvaluation> planning;
  return planning;
}
int gGrilleMelange = -1;

mesure::TPlanningEvaluation& PlanningMelange(int grille) {
  auto& p = PlanningMelangeGarde();
  if (!p || gGrilleMelange != grille) {
    p.reset();
    p = std::make_unique<mesure::TPlanningEvaluation>(1000, kGraineContraintes);
    mesure::AjouterMelangeEvaluateur(*p->application.base);
    if (grille == 1) mesure::ElargirGrilleMesure(*p->application.base);
    p->Cours.resize(std::min<size_t>(p->Cours.size(), 100));
    gGrilleMelange = grille;
  }
  return *p;
}

void BM_ContrainteSeule(benchmark::State& state) {
  const int rang = static_cast<int>(state.range(0));
  mesure::TPlanningEvaluation& planning = PlanningMelange(static_cast<int>(state.range(1)));
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  std::vector<const TClasseContrainte*> sauf;
  std::vector<const reference::TClasseContrainte*> saufReference;
  for (int k = 0; k < kNombreClassesContraintes; ++k) {
    if (k == rang) continue;
    if (const auto* c = ClassesContraintesCours()[static_cast<size_t>(k)]) sauf.push_back(c);
    if (const auto* c = reference::ClassesContraintesCours()[static_cast<size_t>(k)]) saufReference.push_back(c);
  }
  const TypeDomaine toutes{kSemainesValides};
  TValPlaces table(places);
  double production = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (uint32_t c : planning.Cours) {
      auto e = CreerEvaluationCours(c, places / parJour, parJour, kParametresEvaluationDefaut, 0, sauf, toutes);
      RemplirValPlaces(table, *e, nullptr, kParametresEvaluationDefaut);
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (uint32_t c : planning.Cours) {
      std::unique_ptr<reference::TEvaluationCours> e(reference::CreerEvaluationCours(
          c, places / parJour, parJour, kParametresEvaluationDefaut, 0, saufReference, toutes));
      reference::RemplirValPlaces(table, *e, nullptr, kParametresEvaluationDefaut);
    }
    const auto t2 = std::chrono::steady_clock::now();
    production += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t2 - t1).count();
    benchmark::ClobberMemory();
  }
  const double cours = static_cast<double>(planning.Cours.size() * state.iterations());
  state.counters["us_cours"] = production / cours * 1e6;
  state.counters["reference_us_cours"] = reference / cours * 1e6;
  state.counters["acceleration"] = production > 0 ? reference / production : 0;
}
void RangsContraintes(benchmark::internal::Benchmark* b) {
  for (int grille : {0, 1})
    for (int rang = 0; rang < kNombreClassesContraintes; ++rang) b->Args({rang, grille});
}
BENCHMARK(BM_ContrainteSeule)->Apply(RangsContraintes)->Unit(benchmark::kMillisecond);

void BM_EvaluationRapideCours(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  PlanningMelangeGarde().reset();
  mesure::TPlanningEvaluation planning(n, kGraineContraintes);
  std::vector<std::pair<uint32_t, int32_t>> places;
  for (uint32_t c : planning.Cours) {
    TypeCoursMemoire e;
    if (TCours::Lire(c, e) && (e.Etat == Pose || e.Etat == Impose)) places.emplace_back(c, static_cast<int32_t>(e.Place));
  }
  const TypeDomaine toutes{kSemainesValides};
  TypeNumerosEtDomaines liste;
  double evaluation = 0, borne = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto [c, indice] : places) {
      EvaluationRapideCours(c, toutes, liste, indice);
      benchmark::DoNotOptimize(liste.data());
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (auto [c, indice] : places) benchmark::DoNotOptimize(mesure::BorneBitsetPlace(c, toutes, indice));
    const auto t2 = std::chrono::steady_clock::now();
    evaluation += std::chrono::duration<double>(t1 - t0).count();
    borne += std::chrono::duration<double>(t2 - t1).count();
  }
  const double cours = static_cast<double>(std::max<size_t>(places.size(), 1) * state.iterations());
  state.counters["us_cours"] = evaluation / cours * 1e6;
  state.counters["borne_us_cours"] = borne / cours * 1e6;
  state.counters["rapport"] = borne > 0 ? evaluation / borne : 0;
  state.SetComplexityN(n);
}
BENCHMARK(BM_EvaluationRapideCours)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace tq
