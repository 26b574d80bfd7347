// The translation table from 1 024 to 32 768 keyed texts and resource
// strings (a full language module holds some 5 000; identifiers are 16-bit),
// built, then looked up by key and by identifier.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/traduction/dictionnaire.h"

namespace {

std::string Cle(int i) { return "UniteEssai_RS_Texte" + std::to_string(i); }

// A description text of n names, identifiers from 65535 downwards.
std::string Description(int n) {
  std::string drc;
  for (int i = 0; i < n; ++i) drc += "#define " + Cle(i) + " " + std::to_string(65535 - i) + "\r\n";
  drc += "STRINGTABLE\r\nBEGIN\r\n";
  for (int i = 0; i < n; ++i) drc += "\t" + Cle(i) + ",\t\"Texte par défaut " + std::to_string(i) + "\"\r\n";
  return drc + "END\r\n";
}

void TaillesTraduction(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(1 << 10, 1 << 15)->Complexity();
}

void BM_ConstruireTable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string drc = Description(n);
  for (auto _ : state) {
    tq::TTableTraductions table;
    std::vector<tq::TypeTraduction> chaines;
    for (int i = 0; i < n; i += 2) chaines.push_back({Cle(i), 0, 0, "Traduit"});
    table.AjouterEnMasse(std::move(chaines));
    tq::TDictionnaire::AssocierIdentifiants(table, drc, false, 1);
    benchmark::DoNotOptimize(table.Nombre());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ConstruireTable)->Apply(TaillesTraduction)->Unit(benchmark::kMillisecond);

void BM_Chercher(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tq::TTableTraductions table;
  tq::TDictionnaire::AssocierIdentifiants(table, Description(n), false, 1);
  // The same thousand look-ups of each kind whatever the size.
  std::vector<std::string> cles;
  std::vector<int> indices;
  for (int k = 0; k < 1000; ++k) {
    indices.push_back(static_cast<int>((k * 7919ll) % n));
    cles.push_back(Cle(indices.back()));
  }
  for (auto _ : state) {
    for (const std::string& c : cles) benchmark::DoNotOptimize(table.ChercherParCle(c));
    for (int i : indices) benchmark::DoNotOptimize(table.ChercherParIdentifiant(65535 - i, 1));
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(cles.size()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_Chercher)->Apply(TaillesTraduction);

}  // namespace
