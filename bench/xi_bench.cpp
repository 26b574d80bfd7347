// Record tables: bulk inserts, transactions, indexed fills and searches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/xi.h"

using namespace tq;

namespace {

struct Rec100 {
  uint32_t valeur;
  uint8_t reste[96];
};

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

static void BM_Xi_Ajouter200k(benchmark::State& state) {
  for (auto _ : state) {
    auto t = Table100(200000);
    benchmark::DoNotOptimize(t->Nombre());
  }
}
BENCHMARK(BM_Xi_Ajouter200k)->Unit(benchmark::kMillisecond);

static void Transaction50k(benchmark::State& state, bool valider) {
  auto t = Table100(200000);
  Rec100 r{};
  for (auto _ : state) {
    t->DebutTransaction();
    for (uint32_t i = 1; i <= 200000; i += 4) {
      r.valeur = i + 1;
      t->Modifier(i, &r);
    }
    if (valider)
      t->ValiderTransaction();
    else
      t->AnnulerTransaction();
  }
}
static void BM_Xi_Modifier50kValider(benchmark::State& state) { Transaction50k(state, true); }
static void BM_Xi_Modifier50kAnnuler(benchmark::State& state) { Transaction50k(state, false); }
BENCHMARK(BM_Xi_Modifier50kValider)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xi_Modifier50kAnnuler)->Unit(benchmark::kMillisecond);

// ---- the indexed table of the replica's shape

namespace {

struct Personne {
  uint32_t Numero;
  Type_ChaineCourte30 Nom;
  Type_ChaineCourte30 Prenom;
  uint8_t Reste[30];
};

std::string Nom(uint32_t i) { return "Nom" + std::to_string((i * 7919u) % 200000u); }
std::string Prenom(uint32_t i) { return "Prenom" + std::to_string(i % 1000u); }

Personne* TablePersonnes(uint32_t n) {
  Personne* t = nullptr;
  XiCreer(t, 0, sizeof(Personne), 3);
  XiCreerIndex(t, 1, 1, true);
  XiDefinirChampIndex(t, 1, 1, &t->Numero, SansParametre, ComparerCardinal);
  XiCreerIndex(t, 2, 1, false);
  XiDefinirChampIndex(t, 2, 1, &t->Nom, TParametreChamp{30}, ComparerChainesCourtes);
  XiCreerIndex(t, 3, 1, false);
  XiDefinirChampIndex(t, 3, 1, &t->Prenom, TParametreChamp{30}, ComparerChainesCourtes);
  for (uint32_t i = 1; i <= n; ++i) {
    t->Numero = i;
    t->Nom = ChaineVersChaineCourte30(Nom(i));
    t->Prenom = ChaineVersChaineCourte30(Prenom(i));
    XiAjouterTampon(t);
  }
  return t;
}

}  // namespace

static void BM_Xi_IndexRemplirPuisChercher(benchmark::State& state) {
  for (auto _ : state) {
    Personne* t = TablePersonnes(200000);
    uint32_t trouves = 0;
    for (uint32_t i = 1; i <= 200000; i += 2) {
      t->Nom = ChaineVersChaineCourte30(Nom(i));
      XiChercher(t, 2);
      trouves += XiStatut == 1;
      t->Numero = i;
      XiChercher(t, 1);
      trouves += XiStatut == 1;
    }
    benchmark::DoNotOptimize(trouves);
    XiDetruire(t);
  }
}
BENCHMARK(BM_Xi_IndexRemplirPuisChercher)->Unit(benchmark::kMillisecond);

static void BM_Xi_PourChaque200k(benchmark::State& state) {
  Personne* t = TablePersonnes(200000);
  for (auto _ : state) {
    uint32_t compte = 0;
    XiPourChaque(t, 2, IncrementerCompteur, &compte, nullptr, nullptr, true);
    benchmark::DoNotOptimize(compte);
  }
  XiDetruire(t);
}
BENCHMARK(BM_Xi_PourChaque200k)->Unit(benchmark::kMillisecond);

static void BM_Xi_Transaction1000SurTableIndexee(benchmark::State& state) {
  Personne* t = TablePersonnes(200000);
  uint32_t tour = 0;
  for (auto _ : state) {
    TOldXi* tr = XiDebutTransaction(t);
    for (uint32_t i = 1; i <= 1000; ++i) {
      XiLire(t, i * 199);
      t->Nom = ChaineVersChaineCourte30(Nom(i + ++tour));
      XiModifierCourant(t);
    }
    t->Nom = ChaineVersChaineCourte30(Nom(5));
    XiChercher(t, 2);
    if (tour % 2)
      XiValiderTransaction(tr);
    else
      XiAnnulerTransaction(tr);
  }
  XiDetruire(t);
}
BENCHMARK(BM_Xi_Transaction1000SurTableIndexee)->Unit(benchmark::kMillisecond);
