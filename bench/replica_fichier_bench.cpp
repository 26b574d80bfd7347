// The single base file at a university's size: n articles in two tables,
// the second referring to the first. Relire of the data server's stream
// value compressed with zlib (inflation included), against inflating the
// same bytes and copying them once; Enregistrer with its sync, against
// writing and syncing the same bytes atomically.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "bench/replica_base_mesure.h"
#include "platform/compression/compression.h"

namespace tq::essai {
namespace {

// The stream value of the base, compressed whole.
std::vector<uint8_t> FluxCompresse(TBaseFichierEssai& b) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(b.Ecrire(&f, nullptr));
  std::vector<uint8_t> z;
  Deflater(flux.Contenu().data(), flux.Contenu().size(), z);
  return z;
}

void BM_RelireFluxCompresse(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<uint8_t> z;
  {
    auto b = BaseRemplieFichier(n);
    z = FluxCompresse(*b);
  }
  TBaseFichierEssai lue;
  for (auto _ : state) {
    std::vector<uint8_t> octets;
    Inflater(z.data(), z.size(), size_t{1} << 30, octets);
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(lue.Relire(&f, nullptr));
    benchmark::DoNotOptimize(lue.bourgs->NombreArticles());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireFluxCompresse)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The floor: inflating the bytes and reading them once.
void BM_InflerEtLireOctets(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<uint8_t> z;
  {
    auto b = BaseRemplieFichier(n);
    z = FluxCompresse(*b);
  }
  for (auto _ : state) {
    std::vector<uint8_t> octets;
    Inflater(z.data(), z.size(), size_t{1} << 30, octets);
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    benchmark::DoNotOptimize(flux.Size());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_InflerEtLireOctets)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_EnregistrerAvecSynchronisation(benchmark::State& state) {
  const int64_t n = state.range(0);
  TDossierMesure dossier;
  auto b = BaseRemplieFichier(n, dossier.Chemin() + "/Planning.tvq");
  for (auto _ : state) {
    Ref<IResultat> r(b->Enregistrer(nullptr));
    benchmark::DoNotOptimize(r.get());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_EnregistrerAvecSynchronisation)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The floor: the same bytes written and synced atomically.
void BM_EcrireEtSynchroniserOctets(benchmark::State& state) { MesurerEcritureOctetsBase(state); }
BENCHMARK(BM_EcrireEtSynchroniserOctets)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::essai

