// The operation families of the service's ports on the courses of plannings
// of 10^3 to 10^5 courses: a key check, then an array read, a collected
// check and a sort of 10 to 10^5 keys, and the sentence of n invalid keys.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/familles/familles_vrex.h"

namespace tq {
namespace {

// The courses as a key kind.
struct TCleCoursMesure {
  using Enregistrement = TypeCoursMemoire;
  static void* Tampon() { return TableCoursCourante()->GetXi(); }
  static uint32_t ArticleExclu() { return 0; }
  static inline const TFormesVrex Invalides{SupVrexCoursUnCoursInvalide, SupVrexCoursDeuxCoursInvalides,
                                            SupVrexCoursTroisCoursInvalides};
  static inline const TFormesVrex NonSupprimables{SupVrexCoursUnCoursNonSupprimable,
                                                  SupVrexCoursDeuxCoursNonSupprimables,
                                                  SupVrexCoursTroisCoursNonSupprimables};
  static bool EstArticleVide(const TypeCoursMemoire&) { return false; }
};
using C = TCleCoursMesure;

// The current base with that many simple courses.
struct TPlanningMesureVrex {
  mesure::TApplicationModeleEnCours application;
  explicit TPlanningMesureVrex(int64_t nombreCours) {
    TNetCours* cours = TableCoursCourante();
    for (int64_t i = 0; i < nombreCours; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.Duree = 1 + static_cast<uint32_t>(i % 4);
      uint32_t article = 0;
      Ref<IResultat>(cours->CreerArticle(&c, article));
      articles.push_back(article);
    }
  }
  std::vector<uint32_t> Tirer(int64_t n, uint32_t graine) const {
    std::mt19937 alea(graine);
    std::vector<uint32_t> r(static_cast<size_t>(n));
    for (uint32_t& c : r) c = articles[alea() % articles.size()];
    return r;
  }
  std::vector<uint32_t> articles;
};

void BM_CleValideVrex(benchmark::State& state) {
  TPlanningMesureVrex p(state.range(0));
  const std::vector<uint32_t> cles = p.Tirer(4096, 7);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(EstCleValideVrex<C>(cles[i++ & 4095]));
}
BENCHMARK(BM_CleValideVrex)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kNanosecond);

// The keys of each run are drawn from a planning of 10^5 courses.
constexpr int64_t kCoursMesureVrex = 100000;

void BM_LireTableauVrex(benchmark::State& state) {
  TPlanningMesureVrex p(kCoursMesureVrex);
  const std::vector<uint32_t> cles = p.Tirer(state.range(0), 8);
  for (auto _ : state)
    benchmark::DoNotOptimize(LireTableauVrex<C>(cles, [](const TypeCoursMemoire& c) { return c.Duree; }));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireTableauVrex)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

void BM_VerificationCollecteeVrex(benchmark::State& state) {
  TPlanningMesureVrex p(kCoursMesureVrex);
  const std::vector<uint32_t> cles = p.Tirer(state.range(0), 9);
  for (auto _ : state) {
    size_t vues = 0;
    PourChaqueCleValideVrex<C>(cles, [&](size_t, uint32_t) { ++vues; });
    benchmark::DoNotOptimize(vues);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VerificationCollecteeVrex)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

void BM_TrierVrex(benchmark::State& state) {
  TPlanningMesureVrex p(kCoursMesureVrex);
  const std::vector<uint32_t> cles = p.Tirer(state.range(0), 10);
  for (auto _ : state) benchmark::DoNotOptimize(TrierVrex<C>(cles, 0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TrierVrex)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oNLogN);

// The sentence of n invalid keys (forms as the French module words them).
void BM_PhraseInvalidesVrex(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    TypeChaineComposee chaine;
    InitialiserChaineComposee("Clé de cours invalide : $1.", "Clés de cours invalides : $1 et $2.",
                              "Clés de cours invalides : $1, $2 et $3.", chaine);
    for (int64_t i = 0; i < n; ++i) AjouterCleVrex(static_cast<uint32_t>(1000000 + i), chaine);
    benchmark::DoNotOptimize(ComposerChaineComposee(chaine));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PhraseInvalidesVrex)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
