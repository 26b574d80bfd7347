// The list-column catalogue: built from its declarations (544 records, three
// indexes, titles from the resource strings), built again with the same
// options (a copy of what it kept), and a block of its records
// read over the built catalogue then the whole catalogue written, as the
// user parameters do at each load and save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/flux/flux.h"
#include "model/settings/catalogue_colonnes.h"
#include "net/commun/octets.h"
#include "replica/files/version_produit.h"

namespace tq {
namespace {

void BM_ConstruireCatalogueColonnes(benchmark::State& state) {
  for (auto _ : state) {
    TCatalogueColonnes catalogue;
    catalogue.Construire(false, {});
    benchmark::DoNotOptimize(catalogue.Nombre());
  }
}
BENCHMARK(BM_ConstruireCatalogueColonnes)->Unit(benchmark::kMicrosecond);

void BM_ReconstruireCatalogueColonnes(benchmark::State& state) {
  TCatalogueColonnes catalogue;
  catalogue.Construire(false, {});
  for (auto _ : state) {
    catalogue.Construire(false, {});
    benchmark::DoNotOptimize(catalogue.Nombre());
  }
}
BENCHMARK(BM_ReconstruireCatalogueColonnes)->Unit(benchmark::kMicrosecond);

// The first n records of the written catalogue, read, then the catalogue
// written.
void BM_LireEtEcrireColonnes(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  TypeVersion version{};
  RemplirVersionProduit(version);
  TCatalogueColonnes catalogue;
  catalogue.Construire(false, {});
  TMemoryStream ecrit;
  catalogue.EcrireColonnes(ecrit, nullptr);
  std::string bloc(ecrit.Contenu().substr(0, 8 + static_cast<size_t>(n) * kTailleColonne));
  EcrireCardinalLE(reinterpret_cast<uint8_t*>(bloc.data()), n);
  TMemoryStream lu;
  lu.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
  TMemoryStream sortie;
  for (auto _ : state) {
    lu.SetPosition(0);
    sortie.SetPosition(0);
    benchmark::DoNotOptimize(catalogue.LireColonnes(lu, version, nullptr));
    benchmark::DoNotOptimize(catalogue.EcrireColonnes(sortie, nullptr));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_LireEtEcrireColonnes)->RangeMultiplier(2)->Range(68, 544)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
