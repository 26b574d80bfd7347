// The object table engine at 10^5 rows: the position of a number with 10^4
// free numbers, a plain column read by number, and the creation of a row of
// a ten-column table.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "tables/tables/article.h"

using namespace tq;

namespace {

constexpr int32_t kLignes = 100000;
// Rows made in excess and then removed again, so that a filled table ends with kLignes rows:
// 110000 created less 10000 gives 100000.
constexpr int32_t kLibres = 10000;

class TArticleDixChamps : public TArticle {
 public:
  TQ_CLASSE_ARTICLE(TArticleDixChamps, TArticle)
  TQ_PROPRIETES_PUBLIEES(TArticle, Publier<int32_t>("A"), Publier<int32_t>("B"), Publier<uint32_t>("C"),
                         Publier<int64_t>("D"), Publier<double>("E"), Publier<bool>("F"),
                         Publier<std::string>("G"), Publier<std::string>("H"), PublierDateTime("I"),
                         Publier<float>("J"))
  using TArticle::TArticle;
};

class TTableBanc : public TCustomTable {
 public:
  TQ_CLASSE(TTableBanc, TCustomTable)
  using TCustomTable::TCustomTable;
  bool EstTransitoire() const override { return false; }
};

// Lets a unique_ptr give the table back through Liberer instead of delete.
struct TLibererTableBanc {
  void operator()(TCustomTable* t) const { t->Liberer(); }
};
using TTableBancTenue = std::unique_ptr<TCustomTable, TLibererTableBanc>;

// 10^5 rows, every tenth of the first 10^5 numbers given back (10^4 free).
TTableBancTenue TablePleine() {
  TTableBancTenue t(Nouveau<TTableBanc>(TArticleDixChamps::ClasseStatique(), nullptr));
  for (int32_t i = 0; i < kLignes + kLibres; ++i) t->CreerLigne();
  // Removes 6, 16, 26 and so on up to 99996 (i = 9999), so the gaps are spread evenly and the
  // numbers from 100000 up stay whole.
  for (int32_t i = 0; i < kLibres; ++i) t->SupprimerNumero(i * 10 + 5 + 1);
  // The cast is unchecked: field 0 must stay a TChampInteger if the columns are reordered.
  auto* a = static_cast<TChampInteger*>(t->GetChamp(0));
  for (int32_t n = 0; n < kLignes + kLibres; ++n) a->SetValeur(n, n);
  return t;
}

// Draws with a fixed seed, so runs compare, and keeps the numbers that exist; one may come twice.
// Without an allocated number in the drawn range the loop would not end.
std::vector<int32_t> NumerosAlloues(TCustomTable& t, size_t nombre) {
  std::mt19937 alea(7);
  std::vector<int32_t> v;
  while (v.size() < nombre) {
    const int32_t n = static_cast<int32_t>(alea() % (kLignes + kLibres));
    if (t.ExisteNumero(n)) v.push_back(n);
  }
  return v;
}

void BM_TablesGetPosition(benchmark::State& state) {
  TTableBancTenue t = TablePleine();
  const std::vector<int32_t> numeros = NumerosAlloues(*t, 4096);
  size_t i = 0;
  int32_t position = 0;
  for (auto _ : state) {
    // The mask wraps the index (4096 gives 0) and relies on the 4096 numbers asked for above, a
    // power of two; change both together.
    benchmark::DoNotOptimize(t->Gestionnaire()->GetPosition(numeros[i++ & 4095], position));
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(BM_TablesGetPosition);

void BM_TablesLectureParNumero(benchmark::State& state) {
  TTableBancTenue t = TablePleine();
  const std::vector<int32_t> numeros = NumerosAlloues(*t, 4096);
  auto* a = static_cast<TChampInteger*>(t->GetChamp(0));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(a->GetValeur(numeros[i++ & 4095]));
}
BENCHMARK(BM_TablesLectureParNumero);

// Rows created one after the other into a table that grows to 10^5.
void BM_TablesCreerLigne(benchmark::State& state) {
  TTableBancTenue t;
  for (auto _ : state) {
    // True on the first pass, when t is null, and again at 100000 rows. Building the new table and
    // releasing the full one stay outside the timing.
    if (!t || t->NombreArticles() >= kLignes) {
      state.PauseTiming();
      t.reset(Nouveau<TTableBanc>(TArticleDixChamps::ClasseStatique(), nullptr));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(t->CreerLigne());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TablesCreerLigne);

}  // namespace
