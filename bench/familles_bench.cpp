// The family memberships at a university's size: a base of n memberships
// (n / 10 rooms, each in ten sub-families of fifty families) read again from
// the data server's stream value (the element resolved in its genre's table,
// seven indexes), and the sub-families of a room on the current base.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/famille.h"
#include "model/entities/relation_famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// The sizes go together: 50 families of 20 sub-families make 1000, over which a room's ten
// memberships are spaced evenly. With fewer than ten sub-families in all, the spacing in
// RemplirAppartenances would be 0 and the modulo by it undefined.
constexpr int kFamillesMesure = 50;
constexpr int kSousFamillesParFamille = 20;
constexpr int kAppartenancesParSalle = 10;

// n memberships; the rooms' articles.
std::vector<uint32_t> RemplirAppartenances(TSupNetBase& b, int64_t n) {
  // Filled family by family, so sub-family s of family f sits at index f * 20 + s.
  std::vector<uint32_t> sousFamilles;
  for (int f = 0; f < kFamillesMesure; ++f) {
    TypeFamilleMemoire famille;
    InitialiserFamille(famille);
    SetNomFamille(famille, "Famille " + std::to_string(f));
    famille.Genres = GenresFamilles(GF_Salles) | GenresFamilles(GF_Professeurs);
    uint32_t article = 0;
    Ref<IResultat>(b.ChercherTable("FAMILLE")->CreerArticle(&famille, article));
    for (int s = 0; s < kSousFamillesParFamille; ++s) {
      TypeSousFamilleMemoire sf;
      InitialiserSousFamille(sf);
      sf.Famille = article;
      sf.Nom = Type_ChaineCourte30::DepuisTexte("Rubrique " + std::to_string(s));
      uint32_t a = 0;
      Ref<IResultat>(TableSousFamillesDe(&b)->CreerArticle(&sf, a));
      sousFamilles.push_back(a);
    }
  }
  TNetRessource* ressources = TableRessourcesDe(&b);
  TNetRelationFamille* relations = TableRelationsFamilleDe(&b);
  TNetSousFamille* tableSousFamilles = TableSousFamillesDe(&b);
  // The fixed seed gives the same memberships on every run, so timings compare on equal data.
  std::mt19937 alea(44);
  std::vector<uint32_t> salles;
  // 1000 / 10 gives a step of 100. A room that draws depart = 37 takes indexes 37, 137 and so on
  // to 937; depart is at most 99, so the last index stays within 999. A step of 100 passes five
  // families, so a room's memberships are all in different families too.
  const size_t pas = sousFamilles.size() / kAppartenancesParSalle;
  // n must be a multiple of ten, as the division drops the rest and BM_RelireRelationsFamille
  // expects exactly n memberships.
  for (int64_t i = 0; i < n / kAppartenancesParSalle; ++i) {
    TypeRessourceMemoire r{};
    r.Genre = GenreSalle;
    r.Nom = Type_ChaineCourte30::DepuisTexte("Salle " + std::to_string(i));
    r.Salle.NombreSalles = 1;
    uint32_t salle = 0;
    Ref<IResultat>(ressources->CreerArticle(&r, salle));
    salles.push_back(salle);
    // Ten distinct sub-families.
    const size_t depart = alea() % pas;
    for (int k = 0; k < kAppartenancesParSalle; ++k) {
      TypeRelationFamilleMemoire m{};
      m.Element = salle;
      m.Genre = GF_Salles;
      m.SousFamille = sousFamilles[depart + pas * static_cast<size_t>(k)];
      // Copied from the sub-family's own record, so that the two numbers held by a membership
      // agree.
      m.Famille = tableSousFamilles->Adresse(m.SousFamille)->Famille;
      uint32_t a = 0;
      Ref<IResultat>(relations->CreerArticle(&m, a));
    }
  }
  return salles;
}

void BM_RelireRelationsFamille(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    // The source base is destroyed at the end of this block, before the base that is read into is
    // made; only its bytes remain.
    TBaseModeleMesure b;
    RemplirAppartenances(b, n);
    valeur = ValeurEcrite(b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    // Every pass reads the same bytes into the same base, so the stream goes back to its start.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    // An exact count also catches memberships added to the old ones instead of replacing them: the
    // second pass would find 2n.
    if (TableRelationsFamilleDe(&b)->NombreArticles() != static_cast<uint32_t>(n))
      state.SkipWithError("memberships lost");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireRelationsFamille)
    ->RangeMultiplier(10)
    ->Range(2000, 200000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_GetSousFamillesElement(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  const std::vector<uint32_t> salles = RemplirAppartenances(*application.base, n);
  std::mt19937 alea(45);
  std::vector<uint32_t> sousFamilles;
  for (auto _ : state) {
    // The vector is reused from call to call, so it must come back holding this room's
    // sub-families alone; the check after the loop looks at the last answer only.
    GetSousFamillesElement(salles[alea() % salles.size()], GF_Salles, sousFamilles);
    benchmark::DoNotOptimize(sousFamilles.data());
  }
  if (sousFamilles.size() != kAppartenancesParSalle) state.SkipWithError("sub-families lost");
  state.SetComplexityN(n);
}
BENCHMARK(BM_GetSousFamillesElement)
    ->RangeMultiplier(10)
    ->Range(2000, 200000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tq
