// The replica's article table at a university's size: local creations into
// a table with a unique case-insensitive name index, modifications received
// from the server (with and without a change of the name), and the whole
// table written in state 12 (every article takes its new Numero, which
// re-keys index 2).
#include <benchmark/benchmark.h>

#include <string>

#include "base/flux/flux.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

std::string NomNumero(int64_t i) { return "Nom " + std::to_string(i * 7919 % 1000003); }

std::unique_ptr<TBaseEssai> BaseRemplie(int64_t n) {
  auto b = BaseOuverte();
  for (int64_t i = 0; i < n; ++i) CreerNom(b->noms, NomNumero(i));
  return b;
}

void BM_CreationsLocales(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto b = BaseOuverte();
    state.ResumeTiming();
    for (int64_t i = 0; i < n; ++i) CreerNom(b->noms, NomNumero(i));
    benchmark::DoNotOptimize(b->noms->NombreArticles());
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CreationsLocales)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// 10^4 received modifications on a table of n names.
void CommandesGenre1(benchmark::State& state, bool changerNom) {
  const int64_t n = state.range(0);
  auto b = BaseRemplie(n);
  constexpr int kCommandes = 10000;
  std::vector<std::vector<uint8_t>> stockes;
  for (int k = 0; k < kCommandes; ++k) {
    const uint32_t ident = static_cast<uint32_t>(1 + (static_cast<int64_t>(k) * 104729) % n);
    std::vector<uint8_t> s(kTailleNomStocke);
    std::memcpy(s.data(), &ident, 4);
    uint32_t article = 0;
    b->noms->ChercherArticleIdent(ident, article);
    EcrireNom(s.data() + 4, changerNom ? "Autre " + std::to_string(ident) : NomDe(b->noms, article));
    stockes.push_back(std::move(s));
  }
  bool aller = true;
  for (auto _ : state) {
    for (auto& s : stockes) {
      uint32_t ident;
      std::memcpy(&ident, s.data(), 4);
      // Alternate the names so that every pass changes the key again.
      if (changerNom) {
        std::string nom = (aller ? "Autre " : "Retour ") + std::to_string(ident);
        EcrireNom(s.data() + 4, nom);
      }
      Ref<IResultat> r(b->noms->TraiterCommande(s.data(), 1, ident));
      benchmark::DoNotOptimize(r.get());
    }
    aller = !aller;
  }
  state.SetItemsProcessed(state.iterations() * kCommandes);
  state.SetComplexityN(n);
}
void BM_CommandesSansChangementDeCle(benchmark::State& state) { CommandesGenre1(state, false); }
void BM_CommandesChangeantLeNom(benchmark::State& state) { CommandesGenre1(state, true); }
BENCHMARK(BM_CommandesSansChangementDeCle)->RangeMultiplier(10)->Range(10000, 100000)->Complexity();
BENCHMARK(BM_CommandesChangeantLeNom)->RangeMultiplier(10)->Range(10000, 100000)->Complexity();

void BM_EcritureEtat12(benchmark::State& state) {
  const int64_t n = state.range(0);
  auto b = BaseRemplie(n);
  b->EntrerDansEtat(12);
  for (auto _ : state) {
    TMemoryStream flux;
    std::unique_ptr<TBinaryFormatter> ecrivain(Nouveau<TBinaryFormatter>(&flux, false));
    b->noms->Ecrire(ecrivain.get());
    benchmark::DoNotOptimize(flux.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_EcritureEtat12)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::essai
