// Typed arrays: insertions into a kept-sorted article-number array, the sort
// of an unsorted one, and the bulk paths at several sizes: removals of values
// with many duplicates, removal of a whole array's values, a batch added to a
// kept-sorted array.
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

// n elements over 1000 distinct values, sorted or not; 200 values removed.
template <bool trie>
void BM_SupprimerOccurrences200(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 alea(3);
  std::vector<uint32_t> valeurs(n);
  for (uint32_t& v : valeurs) v = alea() % 1000;
  for (auto _ : state) {
    state.PauseTiming();
    TArrayOfCardinal* a = TArrayOfCardinal::CreateAvecTaille(0, 100);
    a->SetTableau(valeurs);
    if (trie) a->Trier();
    state.ResumeTiming();
    for (uint32_t v = 0; v < 200; ++v) a->SupprimerOccurrences(v * 5, -1);
    benchmark::DoNotOptimize(a->GetNombreElements());
    a->Liberer();
  }
  state.SetComplexityN(n);
}
BENCHMARK_TEMPLATE(BM_SupprimerOccurrences200, false)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SupprimerOccurrences200, true)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// An unsorted array of n values loses the n/2 values of another.
void BM_SupprimerTableau(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 alea(5);
  std::vector<uint32_t> valeurs(n), autres(n / 2);
  for (uint32_t& v : valeurs) v = alea();
  for (uint32_t& v : autres) v = valeurs[alea() % n];
  TArrayOfCardinal* b = TArrayOfCardinal::CreateAvecTaille(0, 100);
  b->SetTableau(autres);
  for (auto _ : state) {
    state.PauseTiming();
    TArrayOfCardinal* a = TArrayOfCardinal::CreateAvecTaille(0, 100);
    a->SetTableau(valeurs);
    state.ResumeTiming();
    a->SupprimerTableau(*b);
    benchmark::DoNotOptimize(a->GetNombreElements());
    a->Liberer();
  }
  b->Liberer();
  state.SetComplexityN(n);
}
BENCHMARK(BM_SupprimerTableau)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// A kept-sorted array of n values takes n random values of another at once.
void BM_AjouterTableauTriePermanent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 alea(9);
  std::vector<uint32_t> valeurs(n), autres(n);
  for (uint32_t& v : valeurs) v = alea();
  for (uint32_t& v : autres) v = alea();
  TArrayOfNumero* b = TArrayOfNumero::CreateAvecTaille(0, 100);
  b->SetTableau(autres);
  for (auto _ : state) {
    state.PauseTiming();
    TArrayOfNumero* a = TArrayOfNumero::CreateAvecOptions(true, true);
    a->SetTableau(valeurs);
    state.ResumeTiming();
    a->AjouterTableau(*b);
    benchmark::DoNotOptimize(a->GetNombreElements());
    a->Liberer();
  }
  b->Liberer();
  state.SetComplexityN(n);
}
BENCHMARK(BM_AjouterTableauTriePermanent)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
