// The article of a service call: n calendars (140 stored bytes each) of the
// current base written as TObjetNetArticle objects through a binary
// formatter, and read back, n = 10^3 to 10^5 (linear; aim: a million
// articles a second or more each way).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/calendrier.h"
#include "services/framework/objet_net_article.h"

namespace tq {
namespace {

// n calendar records, their labels distinct.
std::vector<TypeCalendrierMemoire> CalendriersMesure(size_t n) {
  std::vector<TypeCalendrierMemoire> v(n);
  for (size_t i = 0; i < n; ++i) {
    InitialiserCalendrier(v[i]);
    v[i].Ident = static_cast<uint32_t>(i + 1);
    SetLibelleCalendrier(v[i], "Calendrier " + std::to_string(i));
  }
  return v;
}

// The application whose current base converts, kept from run to run.
struct TApplicationArticlesMesure {
  mesure::TApplicationModeleEnCours application;
};
void ApplicationArticlesMesure() { mesure::FixtureGardee<TApplicationArticlesMesure>(); }

void EcrireArticlesMesure(const std::vector<TypeCalendrierMemoire>& calendriers, TMemoryStream& flux) {
  TBinaryFormatter f(&flux, false);
  f.SetLeverExceptions(true);
  for (const TypeCalendrierMemoire& c : calendriers) {
    Ref<TObjetNetArticle> a(TObjetNetArticle::Creer("CALENDRIER", &c));
    f.EcrireObjet(static_cast<IObjetSerialisable*>(a.get()), TFSComplet::Format());
  }
}

void BM_EcrireObjetsNetArticle(benchmark::State& state) {
  ApplicationArticlesMesure();
  const std::vector<TypeCalendrierMemoire> calendriers = CalendriersMesure(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    TMemoryStream flux;
    EcrireArticlesMesure(calendriers, flux);
    benchmark::DoNotOptimize(flux.Size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EcrireObjetsNetArticle)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_LireObjetsNetArticle(benchmark::State& state) {
  ApplicationArticlesMesure();
  TMemoryStream flux;
  EcrireArticlesMesure(CalendriersMesure(static_cast<size_t>(state.range(0))), flux);
  uint32_t somme = 0;
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false);
    f.SetClassesPermises({TObjetNetArticle::ClasseStatique()});
    f.SetLeverExceptions(true);
    for (int64_t i = 0; i < state.range(0); ++i) {
      Ref<IInterface> lu = f.LireObjet(TFSComplet::Format());
      somme += static_cast<const TypeCalendrierMemoire*>(dynamic_cast<TObjetNetArticle*>(lu.get())->Enregistrement())->Ident;
      LibererObjetLu(lu);
    }
  }
  benchmark::DoNotOptimize(somme);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireObjetsNetArticle)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tq
