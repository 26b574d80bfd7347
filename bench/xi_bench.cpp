// Record tables: bulk inserts, transactions, indexed fills and searches, from
// 16 384 records to a million (a large university's rows of one table).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/xi.h"

using namespace tq;

namespace {

// The four-byte number and 96 filler bytes make exactly 100 bytes without padding, so sizeof gives
// the record size that Table100 passes to the table.
struct Rec100 {
  uint32_t valeur;
  uint8_t reste[96];
};

// The factor of 4 gives 16 384, 65 536, 262 144 and 1 048 576 records. Complexity() fits a curve
// over these runs, so each benchmark registered through here has to call SetComplexityN.
void TaillesXi(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
}

// Fills n records from one zeroed buffer in which only valeur changes, from 1 to n. Ownership
// passes to the caller, so the table is freed when the caller's pointer goes out of scope.
std::unique_ptr<TXi> Table100(uint32_t n) {
  auto t = std::make_unique<TXi>(0, static_cast<int32_t>(sizeof(Rec100)));
  Rec100 r{};
  for (uint32_t i = 1; i <= n; ++i) {
    r.valeur = i;
    t->Ajouter(&r);
  }
  return t;
}

}  // namespace

static void BM_Xi_Ajouter(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    auto t = Table100(n);
    benchmark::DoNotOptimize(t->Nombre());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Xi_Ajouter)->Apply(TaillesXi);

// A quarter of the records changed in one transaction.
static void TransactionQuart(benchmark::State& state, bool valider) {
  const auto n = static_cast<uint32_t>(state.range(0));
  // Built before the timed loop, so only the transactions are measured, and every round works on
  // the same table.
  auto t = Table100(n);
  Rec100 r{};
  for (auto _ : state) {
    t->DebutTransaction();
    // Steps of 4 from 1 touch records 1, 5, 9 and so on, which is 4096 of 16 384.
    for (uint32_t i = 1; i <= n; i += 4) {
      r.valeur = i + 1;
      t->Modifier(i, &r);
    }
    if (valider)
      t->ValiderTransaction();
    else
      t->AnnulerTransaction();
  }
  state.SetComplexityN(state.range(0));
}
static void BM_Xi_ModifierUnQuartValider(benchmark::State& state) { TransactionQuart(state, true); }
static void BM_Xi_ModifierUnQuartAnnuler(benchmark::State& state) { TransactionQuart(state, false); }
BENCHMARK(BM_Xi_ModifierUnQuartValider)->Apply(TaillesXi);
BENCHMARK(BM_Xi_ModifierUnQuartAnnuler)->Apply(TaillesXi);

// ---- the indexed table of the replica's shape

namespace {

struct Personne {
  uint32_t Numero;
  Type_ChaineCourte30 Nom;
  Type_ChaineCourte30 Prenom;
  uint8_t Reste[30];
};

// Family names spread over the table (n of them for n rows), first names
// shared by many.
std::string Nom(uint32_t i, uint32_t n) { return "Nom" + std::to_string((i * 7919ull) % n); }
// At most 1000 different first names, so in the largest table about 1049 rows share each one,
// while family names do not repeat.
std::string Prenom(uint32_t i) { return "Prenom" + std::to_string(i % 1000u); }

// The pointer t serves both as the handle of the table and as the buffer of the current record:
// fields are written through it, then XiAjouterTampon adds the row. The caller must release it
// with XiDetruire.
Personne* TablePersonnes(uint32_t n) {
  Personne* t = nullptr;
  XiCreer(t, 0, sizeof(Personne), 3);
  XiCreerIndex(t, 1, 1, true);
  // The field addresses are taken through t, which is null until XiCreer has run, so the creation
  // must come first. The three indexes are defined before the first row so that the fill is
  // measured with them in place.
  XiDefinirChampIndex(t, 1, 1, &t->Numero, SansParametre, ComparerCardinal);
  XiCreerIndex(t, 2, 1, false);
  XiDefinirChampIndex(t, 2, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes);
  XiCreerIndex(t, 3, 1, false);
  XiDefinirChampIndex(t, 3, 1, &t->Prenom, TParametreChamp{30}, ComparerChainesCourtes);
  for (uint32_t i = 1; i <= n; ++i) {
    t->Numero = i;
    // 7919 is odd and n a power of two here, so the n names are all different: with n = 16 384,
    // rows 1, 2 and 3 get Nom7919, Nom15838 and Nom7373. The product is taken in 64 bits because
    // it passes 32 bits in the largest table.
    t->Nom = ChaineVersChaineCourte30(Nom(i, n));
    t->Prenom = ChaineVersChaineCourte30(Prenom(i));
    XiAjouterTampon(t);
  }
  return t;
}

}  // namespace

// Filled, then every other row looked up by name and by number.
static void BM_Xi_IndexRemplirPuisChercher(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    Personne* t = TablePersonnes(n);
    uint32_t trouves = 0;
    for (uint32_t i = 1; i <= n; i += 2) {
      // The key is put into the record's own field before the search, and the outcome is read from
      // XiStatut right after, before the next call can change it.
      t->Nom = ChaineVersChaineCourte30(Nom(i, n));
      XiChercher(t, 2);
      trouves += XiStatut == 1;
      t->Numero = i;
      XiChercher(t, 1);
      trouves += XiStatut == 1;
    }
    benchmark::DoNotOptimize(trouves);
    // The table is a raw pointer made anew each round, so it is released here, inside the timed
    // part.
    XiDetruire(t);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Xi_IndexRemplirPuisChercher)->Apply(TaillesXi);

static void BM_Xi_PourChaque(benchmark::State& state) {
  Personne* t = TablePersonnes(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    // Reset each round, so that the count covers a single walk through index 2.
    uint32_t compte = 0;
    XiPourChaque(t, 2, IncrementerCompteur, &compte, nullptr, nullptr, true);
    benchmark::DoNotOptimize(compte);
  }
  XiDetruire(t);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Xi_PourChaque)->Apply(TaillesXi);

// A thousand rows changed in one transaction, whatever the table's size.
static void BM_Xi_Transaction1000SurTableIndexee(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  Personne* t = TablePersonnes(n);
  uint32_t tour = 0;
  for (auto _ : state) {
    TOldXi* tr = XiDebutTransaction(t);
    for (uint32_t i = 1; i <= 1000; ++i) {
      // With 199 odd and n a power of two above 1000, the thousand rows are distinct and lie in 1
      // to n: i = 1 reads row 200, and i = 83 wraps to row 134 when n = 16 384.
      XiLire(t, 1 + (i * 199) % n);
      t->Nom = ChaineVersChaineCourte30(Nom(i + ++tour, n));
      XiModifierCourant(t);
    }
    // This search runs while the transaction is still open, so its cost is measured over an index
    // that already carries the thousand changes.
    t->Nom = ChaineVersChaineCourte30(Nom(5, n));
    XiChercher(t, 2);
    if (tour % 2)
      XiValiderTransaction(tr);
    else
      XiAnnulerTransaction(tr);
  }
  XiDetruire(t);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Xi_Transaction1000SurTableIndexee)->Apply(TaillesXi);
