// The base-parameter stream of a timetable base: written and read back
// (the "PARAM" section of every save and load), and the journey constraint
// between two sites that the placement asks for each pair of courses, with
// a journey for every ordered pair of n sites.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/sites.h"
#include "model/entities/trajet_site.h"
#include "replica/files/version_produit.h"

namespace tq {
namespace {

// Times two uses of a base built in memory, with its version filled from the product's and its
// parameters created in the constructor. One benchmark writes the parameters to a stream and reads
// them back into the same base; the other fills the site and journey tables, then looks up
// constraints for pairs drawn in advance.
class TSupNetBaseParametresBench : public TSupNetBase {
 public:
  TQ_CLASSE(TSupNetBaseParametresBench, TSupNetBase)
  TSupNetBaseParametresBench() : TSupNetBase(0, &TSupNetControleBaseAvecParametres::Fabriquer) {
    TypeVersion v{};
    RemplirVersionProduit(v);
    SetVersionBase(v, true);
    CreerParametresBase();
  }
  TNetBase* CreerSemblable() override { return new TSupNetBaseParametresBench(); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

void BM_ParametresBaseAllerRetour(benchmark::State& state) {
  TSupNetBaseParametresBench base;
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  int64_t octets = 0;
  for (auto _ : state) {
    flux.Clear();
    EcrireParametresBase(&base, &f);
    // The position just after writing is the number of bytes written, so it must be taken before
    // the rewind.
    octets = flux.Position();
    flux.SetPosition(0);
    // Reading goes back into the base that was written, so the next iteration writes what this one
    // has read.
    LireParametresBase(&base, &f);
  }
  state.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_ParametresBaseAllerRetour)->Unit(benchmark::kMicrosecond);

// n sites give n(n-1) journeys: 90 for 10 sites, 870 for 30 and 9900 for 100. That product, not n,
// is the size given to the complexity fit.
void BM_GetContrainteTrajet(benchmark::State& state) {
  TSupNetBaseParametresBench base;
  TSites& sites = SitesDe(&base);
  std::vector<uint32_t> articles;
  for (int64_t i = 0; i < state.range(0); ++i) {
    TypeSiteMemoire s{};
    InitialiserSite(s);
    SetNomSite(s, "Site " + std::to_string(i));
    uint32_t article = 0;
    Ref<IResultat>(sites.GetTableSites()->CreerArticle(&s, article));
    articles.push_back(article);
  }
  std::mt19937 alea(39);
  for (uint32_t a : articles)
    for (uint32_t b : articles) {
      // A site has no journey to itself, while (a, b) and (b, a) each get their own duration from
      // 0 to 119.
      if (a == b) continue;
      TypeTrajetSiteMemoire t{};
      InitialiserTrajetSite(t);
      t.SiteA = a;
      t.SiteB = b;
      t.DureeTrajet = static_cast<int32_t>(alea() % 120);
      uint32_t article = 0;
      Ref<IResultat>(sites.GetTableTrajetsSite()->CreerArticle(&t, article));
    }
  // Drawing the pairs beforehand keeps the random generator out of the timing. The count is a
  // power of two so that the mask 4095 wraps the index: 4096 comes back to 0. A pair may name the
  // same site twice.
  std::vector<std::pair<uint32_t, uint32_t>> paires(4096);
  for (auto& p : paires) p = {articles[alea() % articles.size()], articles[alea() % articles.size()]};
  size_t i = 0;
  for (auto _ : state) {
    TContrainteTrajet c;
    const auto& [a, b] = paires[i++ & 4095];
    sites.GetContrainteTrajet(a, b, c);
    benchmark::DoNotOptimize(c);
  }
  state.SetComplexityN(state.range(0) * (state.range(0) - 1));
}
BENCHMARK(BM_GetContrainteTrajet)->Arg(10)->Arg(30)->Arg(100)->Complexity(benchmark::oLogN);

}  // namespace
}  // namespace tq
