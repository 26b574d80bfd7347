// The small tables that resources refer to, at a university's size: the
// teachers' quota records with their weekly values and the class and room
// labels read again from the data server's stream value, and the quota of
// a status computed a million times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

uint32_t CreerRessourceMesure(TNetBase& b, uint8_t genre, int64_t i) {
  TypeRessourceMemoire r{};
  r.Genre = genre;
  r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(i));
  r.Code = Type_ChaineCourte16::DepuisTexte("C" + std::to_string(i));
  uint32_t article = 0;
  Ref<IResultat>(b.ChercherTable("RESSOURCE")->CreerArticle(&r, article));
  return article;
}

// The teachers with their quotas, the classes and rooms (half each) with
// their labels; without records, the resources alone.
void RemplirTables(TNetBase& b, int64_t quotas, int64_t libelles, bool enregistrements) {
  TNetXi* q = b.ChercherTable("QUOTITEPROF");
  TFixedArrayOfValeurHebdomadaire valeurs;
  for (int s = 1; s <= 52; ++s) valeurs.SetValeur(s, 100 * s);
  for (int64_t i = 0; i < quotas; ++i) {
    TypeQuotitesProfesseurMemoire r{};
    r.Professeur = CreerRessourceMesure(b, GenreProfesseur, i);
    r.Quotites = &valeurs;
    uint32_t article = 0;
    if (enregistrements) Ref<IResultat>(q->CreerArticle(&r, article));
  }
  for (const char* table : {"LIBELLECLASSE", "LIBELLESALLE"}) {
    TNetXi* t = b.ChercherTable(table);
    const uint8_t genre = std::string(table) == "LIBELLECLASSE" ? GenreClasse : GenreSalle;
    for (int64_t i = 0; i < libelles / 2; ++i) {
      TypeLibelleRessourceMemoire l;
      InitialiserLibelle(l);
      l.Ressource = CreerRessourceMesure(b, genre, quotas + i);
      l.Libelle = ChaineCourte73DeTexte("Libellé complet de la ressource numéro " + std::to_string(i));
      uint32_t article = 0;
      if (enregistrements) Ref<IResultat>(t->CreerArticle(&l, article));
    }
  }
}

// Read again: range(0) quota records and range(1) labels with their
// resources; the same base without the records, whose time the records'
// own is the difference from.
void Relire(benchmark::State& state, bool enregistrements) {
  const int64_t quotas = state.range(0), libelles = state.range(1);
  std::string valeur;
  {
    TBaseModeleMesure b;
    RemplirTables(b, quotas, libelles, enregistrements);
    valeur = ValeurEcrite(b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  const uint32_t attendus = enregistrements ? static_cast<uint32_t>(quotas) : 0;
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    if (b.ChercherTable("QUOTITEPROF")->NombreArticles() != attendus) state.SkipWithError("quota records lost");
  }
  state.SetComplexityN(quotas + libelles);
}
void BM_RelireQuotitesEtLibelles(benchmark::State& state) { Relire(state, true); }
void BM_RelireRessourcesSansQuotitesNiLibelles(benchmark::State& state) { Relire(state, false); }
BENCHMARK(BM_RelireQuotitesEtLibelles)
    ->Args({500, 2000})
    ->Args({1000, 4000})
    ->Args({5000, 20000})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelireRessourcesSansQuotitesNiLibelles)
    ->Args({500, 2000})
    ->Args({1000, 4000})
    ->Args({5000, 20000})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// n conversions of hours by the ratio of one of six statuses.
void BM_GetQuotiteStatut(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseModeleMesure b;
  auto* statuts = dynamic_cast<TNetStatutProfesseur*>(b.ChercherTable("STATUTPROFESSEUR"));
  std::vector<uint32_t> articles;
  for (const TStatutParDefaut& d : kStatutsParDefaut) {
    TypeStatutProfesseurMemoire s;
    ViderEnregistrementStatut(s);
    SetNomStatut(s, d.Nom);
    s.QuotiteAnnuelle = d.QuotiteAnnuelle;
    s.T1 = d.T1;
    s.T3 = d.T3;
    uint32_t article = 0;
    Ref<IResultat>(statuts->CreerArticle(&s, article));
    articles.push_back(article);
  }
  for (auto _ : state) {
    int64_t total = 0;
    for (int64_t i = 0; i < n; ++i)
      total += statuts->GetQuotiteStatut(articles[static_cast<size_t>(i % 6)], static_cast<int32_t>(i & 0xFFFF));
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GetQuotiteStatut)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
