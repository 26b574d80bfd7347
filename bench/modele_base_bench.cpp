// The timetable base at a university's size: the registration of its 58
// tables, and a base read again from the data server's stream value with n
// course records (166 bytes) and n / 10 resources (678 bytes), against a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/files/version_produit.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

TypeVersion VersionBench() {
  TypeVersion v{};
  RemplirVersionProduit(v);
  return v;
}

void BM_CreerTables(benchmark::State& state) {
  const TypeVersion v = VersionBench();
  TypeVersion autre = v;
  autre.Majeur = 6;
  bool bascule = false;
  TBaseModeleMesure b(false);
  for (auto _ : state) {
    // A version differing on three components rebuilds the 58 tables.
    b.SetVersionBase(bascule ? v : autre, true);
    bascule = !bascule;
    benchmark::DoNotOptimize(b.NombreTables());
  }
}
BENCHMARK(BM_CreerTables)->Unit(benchmark::kMicrosecond);

// Courses that read without error: their subject and weightings (IDENT 1)
// exist and their owner is a user of the client's user base.
void RemplirCoursLisibles(TNetBase& b, int64_t n) {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Identifiant = CrypterIdentifiant("ABC");
  BaseUtilisateurs().AjouterUtilisateur(u);
  for (const char* table : {"MATIERE", "PONDERATION"}) {
    TNetXi* t = b.ChercherTable(table);
    std::vector<uint8_t> e(static_cast<size_t>(t->TailleEnregistrementStocke()), 0);
    e[0] = 1;
    Ref<IResultat>(t->TraiterCommande(e.data(), 0, 1));
  }
  TNetXi* cours = b.ChercherTable("COURS");
  std::vector<uint8_t> e(166, 0);
  const uint32_t un = 1;
  for (size_t o : {37, 41, 45}) std::memcpy(e.data() + o, &un, 4);
  std::memcpy(e.data() + 68, u.Identifiant.data(), u.Identifiant.size());
  for (int64_t i = 1; i <= n; ++i) {
    const uint32_t ident = static_cast<uint32_t>(i);
    std::memcpy(e.data(), &ident, 4);
    e[4] = static_cast<uint8_t>(i % 3);
    e[5] = static_cast<uint8_t>(i % 5);
    const uint32_t place = static_cast<uint32_t>(i % 120);
    std::memcpy(e.data() + 25, &place, 4);
    Ref<IResultat>(cours->TraiterCommande(e.data(), 0, ident));
  }
}

// Resources of every genre that read without error: a name of their own
// (the table is unique by genre and names), no reference.
void RemplirRessourcesLisibles(TNetXi* t, int64_t n) {
  std::vector<uint8_t> e(678, 0);
  for (int64_t i = 1; i <= n; ++i) {
    const uint32_t ident = static_cast<uint32_t>(i);
    std::memcpy(e.data(), &ident, 4);
    const std::string nom = "R" + std::to_string(i);
    e[85] = static_cast<uint8_t>(nom.size());
    std::memcpy(e.data() + 86, nom.data(), nom.size());
    e[207] = static_cast<uint8_t>(i % 6);
    Ref<IResultat>(t->TraiterCommande(e.data(), 0, ident));
  }
}

std::string ValeurBaseCoursEtRessources(int64_t n) {
  TBaseModeleMesure b(false);
  b.SetVersionBase(VersionBench(), true);
  b.CreerParametresBase();
  RemplirCoursLisibles(b, n);
  RemplirRessourcesLisibles(b.ChercherTable("RESSOURCE"), n / 10);
  return ValeurEcrite(b);
}

void BM_RelireCoursEtRessources(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string valeur = ValeurBaseCoursEtRessources(n);
  TBaseModeleMesure b(false);
  // The value as the data server's stream holds it, read again each time.
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    benchmark::DoNotOptimize(b.ChercherTable("COURS")->NombreArticles());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(valeur.size()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireCoursEtRessources)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes copied once.
void BM_CopieDesOctets(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string valeur(static_cast<size_t>(n * 166 + n / 10 * 678), 'x');
  std::string copie(valeur.size(), 0);
  for (auto _ : state) {
    std::memcpy(copie.data(), valeur.data(), valeur.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(valeur.size()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_CopieDesOctets)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
