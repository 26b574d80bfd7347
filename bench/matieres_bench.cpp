// The subjects of the current base: whether a subject is used (courses'
// index 4) on bases of 10^3 to 10^5 courses, and the walk of the subjects
// over 50 to 200 of them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {


// The current base, made afresh with the default subject, subjects of
// their own labels, and courses spread over all but the last subject.
struct TBaseCouranteMatieres {
  mesure::TApplicationModeleEnCours application;
  TBaseCouranteMatieres(int64_t nombreMatieres, int64_t nombreCours) {
    TNetMatiere* t = TableMatiereCourante();
    t->ApresChargement();
    for (int64_t i = 0; i < nombreMatieres; ++i) {
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetLibelleMatiere(m, "Matière " + std::to_string(i));
      uint32_t article = 0;
      Ref<IResultat>(t->CreerArticle(&m, article));
      matieres.push_back(article);
    }
    TNetCours* cours = TableCoursCourante();
    std::mt19937 alea(41);
    for (int64_t i = 0; i < nombreCours; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.Matiere = matieres[alea() % (matieres.size() - 1)];
      uint32_t article = 0;
      Ref<IResultat>(cours->CreerArticle(&c, article));
    }
  }
  std::vector<uint32_t> matieres;
};

void BM_EstMatiereUtilisee(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCouranteMatieres b(200, n);
  std::mt19937 alea(42);
  for (auto _ : state) {
    // The last subject has no course: the search goes to its end.
    benchmark::DoNotOptimize(EstMatiereUtilisee(b.matieres[alea() % b.matieres.size()]));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EstMatiereUtilisee)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

bool CompterMatiere(void* argument) {
  ++*static_cast<uint32_t*>(argument);
  return false;
}

void BM_PourChaqueMatiere(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCouranteMatieres b(n, 0);
  for (auto _ : state) {
    uint32_t vues = 0;
    PourChaqueMatiere(&CompterMatiere, &vues);
    if (vues != static_cast<uint32_t>(n)) state.SkipWithError("subjects missed");
    benchmark::DoNotOptimize(vues);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PourChaqueMatiere)->RangeMultiplier(2)->Range(50, 200)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
