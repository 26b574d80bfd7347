// The translation table at the size of a full language module: 5,000 keyed
// texts and resource strings, built once, then looked up by key and by
// identifier.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/traduction/dictionnaire.h"

namespace {

constexpr int kEntrees = 5000;

std::string Cle(int i) { return "UniteEssai_RS_Texte" + std::to_string(i); }

// A description text of kEntrees names, identifiers from 65535 downwards.
std::string Description() {
  std::string drc;
  for (int i = 0; i < kEntrees; ++i) drc += "#define " + Cle(i) + " " + std::to_string(65535 - i) + "\r\n";
  drc += "STRINGTABLE\r\nBEGIN\r\n";
  for (int i = 0; i < kEntrees; ++i) drc += "\t" + Cle(i) + ",\t\"Texte par défaut " + std::to_string(i) + "\"\r\n";
  return drc + "END\r\n";
}

void BM_ConstruireTable(benchmark::State& state) {
  const std::string drc = Description();
  for (auto _ : state) {
    tq::TTableTraductions table;
    std::vector<tq::TypeTraduction> chaines;
    for (int i = 0; i < kEntrees; i += 2) chaines.push_back({Cle(i), 0, 0, "Traduit"});
    table.AjouterEnMasse(std::move(chaines));
    tq::TDictionnaire::AssocierIdentifiants(table, drc, false, 1);
    benchmark::DoNotOptimize(table.Nombre());
  }
}
BENCHMARK(BM_ConstruireTable)->Unit(benchmark::kMillisecond);

void BM_Chercher(benchmark::State& state) {
  tq::TTableTraductions table;
  tq::TDictionnaire::AssocierIdentifiants(table, Description(), false, 1);
  std::vector<std::string> cles;
  for (int i = 0; i < kEntrees; i += 7) cles.push_back(Cle(i));
  for (auto _ : state) {
    for (const std::string& c : cles) benchmark::DoNotOptimize(table.ChercherParCle(c));
    for (int i = 0; i < kEntrees; i += 7) benchmark::DoNotOptimize(table.ChercherParIdentifiant(65535 - i, 1));
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(cles.size()));
}
BENCHMARK(BM_Chercher);

}  // namespace
