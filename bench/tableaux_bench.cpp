// Typed arrays: insertions into a kept-sorted article-number array, and the
// sort of an unsorted one.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/containers/arrays.h"

using namespace tq;

namespace {

constexpr int kNombre = 100000;

std::vector<uint32_t> Aleatoires() {
  std::mt19937 alea(42);
  std::vector<uint32_t> v(kNombre);
  for (uint32_t& x : v) x = alea();
  return v;
}

void Inserer(benchmark::State& state, const std::vector<uint32_t>& valeurs) {
  for (auto _ : state) {
    TArrayOfNumero* a = TArrayOfNumero::CreateAvecOptions(false, true);
    for (uint32_t v : valeurs) a->Ajouter(v);
    benchmark::DoNotOptimize(a->GetNombreElements());
    a->Liberer();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(valeurs.size()));
}

// Ascending values all go to the end.
void BM_TriePermanentCroissant(benchmark::State& state) {
  std::vector<uint32_t> v(kNombre);
  for (int i = 0; i < kNombre; ++i) v[i] = static_cast<uint32_t>(i + 1);
  Inserer(state, v);
}
BENCHMARK(BM_TriePermanentCroissant)->Unit(benchmark::kMillisecond);

void BM_TriePermanentAleatoire(benchmark::State& state) { Inserer(state, Aleatoires()); }
BENCHMARK(BM_TriePermanentAleatoire)->Unit(benchmark::kMillisecond);

// The same values appended, then sorted once.
void BM_AjoutPuisTri(benchmark::State& state) {
  const std::vector<uint32_t> valeurs = Aleatoires();
  for (auto _ : state) {
    TArrayOfNumero* a = TArrayOfNumero::CreateAvecTaille(0, 100);
    for (uint32_t v : valeurs) a->Ajouter(v);
    a->Trier();
    benchmark::DoNotOptimize(a->GetElements(0));
    a->Liberer();
  }
  state.SetItemsProcessed(state.iterations() * kNombre);
}
BENCHMARK(BM_AjoutPuisTri)->Unit(benchmark::kMillisecond);

}  // namespace
