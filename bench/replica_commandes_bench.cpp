// The replica's modification commands and transactions at a university's
// size: "MA" commands of genre 1 decoded from their bytes and applied to a
// table of n countries; a transaction over a base of many tables, opened and
// committed empty and around 1,000 changes, against the same changes without
// a transaction.
#include <benchmark/benchmark.h>

#include <string>

#include "base/flux/flux.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq::essai {
namespace {

// Measures changes to country tables by two routes: modification commands decoded from a memory
// stream and applied to one table, and direct record changes over many tables, with or without a
// transaction. Bases and the command stream are built before the timed loops. Countries get the
// identifiers 1 to n, on which the commands rely to find an existing one.
std::unique_ptr<TBaseTransEssai> BasePaysRemplie(int64_t n) {
  auto b = BaseTransOuverte();
  for (int64_t i = 0; i < n; ++i) CreerPays(b->pays, static_cast<uint32_t>(i + 1), "Pays " + std::to_string(i));
  return b;
}

void BM_CommandesMADecodeesEtAppliquees(benchmark::State& state) {
  const int64_t n = state.range(0);
  auto b = BasePaysRemplie(n);
  constexpr int kCommandes = 10000;
  // One stream of 10^4 commands, each a new name for an existing IDENT.
  TMemoryStream flux;
  {
    TBinaryFormatter f(&flux, false, nullptr);
    for (int k = 0; k < kCommandes; ++k) {
      // Scatters the commands over the table: with n = 1000, k = 0, 1, 2 give 1, 730, 459. The
      // multiplier shares no factor with a power of ten, so identifiers repeat only after n
      // commands.
      const uint32_t ident = static_cast<uint32_t>(1 + (static_cast<int64_t>(k) * 104729) % n);
      auto ma = NouvelleCommande<TCommandeModificationArticle>();
      ma->SetNomDonnee("PAYS");
      ma->SetGenre(1);
      ma->SetIdent(ident);
      std::vector<uint8_t> e = PaysStocke(ident, ident, "Nouveau " + std::to_string(k));
      ma->SetEnregistrement(e.data(), e.size());
      // The reading loop must use this same format.
      f.EcrireObjet(static_cast<IOrdreReseauRequete*>(ma.get()), TFSModeRequete::Format());
    }
  }
  for (auto _ : state) {
    // Without the rewind, the second iteration would start reading at the end of the stream.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    for (int k = 0; k < kCommandes; ++k) {
      std::unique_ptr<TOrdreReseau> o(LireOrdreReseau(&f, TFSModeRequete::Format()));
      // The unique_ptr deletes the command at the end of each pass, so it must not stay a
      // temporary object as well.
      o->SetTemporaire(false);
      // The unchecked cast holds because only modification commands were written to the stream.
      Ref<IResultat> r(static_cast<TCommandeModification*>(o.get())->Appliquer(b.get()));
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCommandes);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CommandesMADecodeesEtAppliquees)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A base of n tables of 2,000 countries each.
class TBaseTables : public TNetBaseTrans {
 public:
  explicit TBaseTables(int32_t n)
      : TNetBaseTrans(0, TBinaryFormatter::ClasseStatique(), &TBaseEssai::FabriquerControle), n_(n) {}
  // Passes n_ on so that the new base has the same number of tables.
  TNetBase* CreerSemblable() override { return new TBaseTables(n_); }
  void CreerTables() override {
    for (int32_t i = 0; i < n_; ++i) tables.push_back(new TNetPays(this, "T" + std::to_string(i)));
  }
  std::vector<TNetPays*> tables;

 private:
  int32_t n_;
};

std::unique_ptr<TBaseTables> BaseTables(int32_t n) {
  auto b = std::make_unique<TBaseTables>(n);
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  for (TNetPays* t : b->tables)
    for (uint32_t c = 1; c <= 2000; ++c) CreerPays(t, c);
  return b;
}

constexpr int kChangements = 1000;

// 1,000 modifications spread over the tables.
void Changer(TBaseTables& b, uint32_t tour) {
  const size_t n = b.tables.size();
  for (int k = 0; k < kChangements; ++k) {
    TNetPays* t = b.tables[static_cast<size_t>(k) % n];
    // Takes the tables in turn and moves to the next article after each round, so no record is
    // changed twice in a call. With 8 tables, k = 8 is article 2 of table 0 and k = 999 is article
    // 125 of table 7, well within the 2,000.
    const uint32_t article = 1 + static_cast<uint32_t>(k) / static_cast<uint32_t>(n);
    TypePaysMemoire r{};
    // Reads the whole record first, so the other fields are written back as they were.
    t->GetArticle(article, &r);
    r.Nom[0] = 1;
    // Consecutive rounds write different letters, B for 1 and C for 2, so a round never repeats
    // the previous one's names.
    r.Nom[1] = static_cast<uint8_t>('A' + tour % 26);
    Ref<IResultat> echec(t->ModifierArticle(article, &r));
    benchmark::DoNotOptimize(echec);
  }
}

void BM_TransactionVide(benchmark::State& state) {
  auto b = BaseTables(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) b->DebuterTransaction()->Valider();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TransactionVide)->RangeMultiplier(2)->Range(8, 64)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_MilleChangements(benchmark::State& state) {
  auto b = BaseTables(static_cast<int32_t>(state.range(0)));
  const bool enTransaction = state.range(1) != 0;
  uint32_t tour = 0;
  for (auto _ : state) {
    // A null pointer marks the runs without a transaction, where the same changes go straight to
    // the tables.
    TNetTransaction* t = enTransaction ? b->DebuterTransaction() : nullptr;
    Changer(*b, ++tour);
    if (t) t->Valider();
  }
  state.SetItemsProcessed(state.iterations() * kChangements);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MilleChangements)
    ->ArgsProduct({{8, 16, 32, 58}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq::essai
