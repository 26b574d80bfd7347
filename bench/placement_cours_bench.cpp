// The placement properties of the current base's courses at a university's
// size: the extraction flag set on every course of 10^3 to 10^5 courses in
// families (a father and three children, or a simple course), and the
// comparison of two courses under the compaction mask without the
// resources' test.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {


// n courses of the current base: every other group of five is a father with
// three children, the others simple courses.
struct TBaseCourantePlacement {
  mesure::TApplicationModeleEnCours application;
  explicit TBaseCourantePlacement(int64_t n) {
    TNetCours* table = TableCoursCourante();
    TNetRelationParenteCours* parentes = TableRelationsParenteCoursCourante();
    std::mt19937 alea(43);
    const auto creer = [&](uint8_t parente) {
      TypeCoursMemoire c{};
      c.Parente = parente;
      c.Etat = static_cast<uint8_t>(alea() % 5);
      c.Duree = 2;
      c.Matiere = alea() % 4;
      c.Place = alea() % 50;
      c.DomaineCours.Bits = (uint64_t{alea()} << 32 | alea()) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
      uint32_t article = 0;
      Ref<IResultat>(table->CreerArticle(&c, article));
      cours.push_back(article);
      return article;
    };
    for (int64_t i = 0; static_cast<int64_t>(cours.size()) < n; ++i) {
      if (i % 2) {
        for (int k = 0; k < 4; ++k) creer(CoursSimple);
        continue;
      }
      const uint32_t pere = creer(CoursPere);
      for (int k = 0; k < 3; ++k) {
        TypeRelationParenteCoursMemoire r{};
        r.CoursPere = pere;
        r.CoursFils = creer(CoursFils);
        uint32_t article = 0;
        Ref<IResultat>(parentes->CreerArticle(&r, article));
      }
    }
  }
  std::vector<uint32_t> cours;
};

// One iteration: every course in turn, the flag flipped each time round.
void BM_SetExtractionCoursEtFils(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCourantePlacement b(n);
  void* xi = TableCoursCourante()->GetXi();
  bool extrait = false;
  for (auto _ : state) {
    extrait = !extrait;
    for (uint32_t c : b.cours) {
      XiLire(xi, c);
      SetExtractionCoursEtFils(extrait, false);
    }
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SetExtractionCoursEtFils)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// One iteration: 10^6 comparisons of random pairs.
void BM_ComparerCours(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseCourantePlacement b(n);
  std::mt19937 alea(44);
  std::vector<std::pair<uint32_t, uint32_t>> paires(1 << 16);
  for (auto& p : paires) p = {b.cours[alea() % b.cours.size()], b.cours[alea() % b.cours.size()]};
  constexpr uint16_t kMasque = 0x66FF & ~kComparerRelations;
  for (auto _ : state) {
    uint32_t somme = 0;
    for (int i = 0; i < 1000000; ++i) {
      const auto& p = paires[i & 0xFFFF];
      somme += ComparerCours(p.first, p.second, kMasque);
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ComparerCours)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
