// Rows of a test entity filled into its SQL description and rendered as
// literals, in MySQL and in Oracle: a text with quotes and backslashes, a
// date, a week set, a reference, a Boolean and a double per row. Items are
// column literals.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "replica/sql/structure_table.h"

namespace tq {
namespace {

// Measures how fast typed values set on column descriptors become SQL literals. The rows are built
// once, before timing; the timed loop then looks up each column by name, sets its value from the
// row and renders the whole table through one reused string. Column names alone tie the
// declarations to the fill, so both lists must change together.
struct TLigneEssaiBench {
  std::string Nom;
  double Date;
  TypeDomaineHebdomadaire Semaines;
  uint32_t Reference;
  bool Actif;
  double Valeur;
};

// Every value derives from the row index, so both formats render identical rows and runs stay
// comparable.
std::vector<TLigneEssaiBench> LignesBench(int64_t n) {
  std::vector<TLigneEssaiBench> lignes(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    TLigneEssaiBench& l = lignes[static_cast<size_t>(i)];
    l.Nom = "L'élève \\" + std::to_string(i) + " d'O'Neil";
    l.Date = 39328 + static_cast<double>(i % 3000) + 0.25;
    // Weeks run in steps of three from a start that depends on the row: row 0 takes 1, 4, ... 52
    // (18 weeks), row 4 takes 5, 8, ... 50 (16 weeks).
    for (int s = 1 + static_cast<int>(i % 5); s <= 52; s += 3) l.Semaines.Inclure(s);
    l.Reference = static_cast<uint32_t>(i % 7);
    l.Actif = i % 2 == 0;
    l.Valeur = static_cast<double>(i) / 7;
  }
  return lignes;
}

void BM_LignesSQL(benchmark::State& state, TypeFormatSpecifiqueSQL format) {
  const int64_t n = state.range(0);
  const std::vector<TLigneEssaiBench> lignes = LignesBench(n);
  TStructureTable table(format);
  table.SetNom("TVQ_ESSAI");
  table.AjouterChamp<TStructureChampCardinal>("IDENT")->SetNonNul(true);
  table.AjouterChamp<TStructureChampChaine>("NOM", 100);
  table.AjouterChamp<TStructureChampDate>("DATE");
  table.AjouterChamp<TStructureChampDomaine>("SEMAINES");
  table.AjouterChamp<TStructureChampReference>("IDENTREFERENCE");
  table.AjouterChamp<TStructureChampBoolean>("ACTIF");
  table.AjouterChamp<TStructureChampDouble>("VALEUR");
  std::string literal;
  size_t total = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < lignes.size(); ++i) {
      const TLigneEssaiBench& l = lignes[i];
      ChercherStructureChamp(table, "IDENT")->SetValeurCardinal(static_cast<uint32_t>(i + 1));
      ChercherStructureChamp(table, "NOM")->SetValeurChaine(l.Nom);
      ChercherStructureChamp(table, "DATE")->SetValeurReel(l.Date);
      ChercherStructureChamp(table, "SEMAINES")->SetValeurDomaine(l.Semaines);
      ChercherStructureChamp(table, "IDENTREFERENCE")->SetValeurCardinal(l.Reference);
      ChercherStructureChamp(table, "ACTIF")->SetValeurBooleen(l.Actif);
      ChercherStructureChamp(table, "VALEUR")->SetValeurReel(l.Valeur);
      for (const auto& c : table.Champs()) {
        c->GetValeurSQL(literal);
        // Summing the lengths makes the result depend on every literal, which DoNotOptimize then
        // keeps alive.
        total += literal.size();
      }
    }
  }
  benchmark::DoNotOptimize(total);
  // With the seven columns added above, 1000 rows count as 7000 items per iteration.
  state.SetItemsProcessed(state.iterations() * n * table.NombreChamps());
  state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_LignesSQL, MySQL, FSSQL_MySQL)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LignesSQL, Oracle, FSSQL_Oracle)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
