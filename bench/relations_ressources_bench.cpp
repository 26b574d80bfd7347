// The resource relations at a university's size: a base of n relations
// over n / 5 resources read again from the data server's stream value
// (conversion of every record, the copies of both sides, eleven indexes),
// and the members of a grouping of 40 classes in such a base.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/sup_net_base.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"

namespace tq {
namespace {

TNetControleBase* FabriquerControleRelationsBench(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
}

class TBaseRelationsBench : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseRelationsBench, TSupNetBase)
  TBaseRelationsBench() : TSupNetBase(0, &FabriquerControleRelationsBench) {
    TypeVersion v{};
    RemplirVersionProduit(v);
    SetVersionBase(v, true);
    CreerParametresBase();
  }
  TNetBase* CreerSemblable() override { return new TBaseRelationsBench(); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

// The helpers read the current base: the application's base 0.
class TApplicationRelationsBench : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationRelationsBench, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t) override { return new TBaseRelationsBench(); }
};

TSupNetBase* BaseCouranteBench() {
  static TSupNetBase* base = [] {
    DefinirClasseApplication(TApplicationRelationsBench::ClasseStatique());
    GetApplicationQuorv();
    return dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
  }();
  return base;
}

uint32_t AjouterRessourceBench(TNetRessource* t, uint8_t genre, int i) {
  TypeRessourceMemoire r{};
  r.Genre = genre;
  r.Nom = Type_ChaineCourte30::DepuisTexte("Ressource " + std::to_string(i));
  r.Code = Type_ChaineCourte16::DepuisTexte("R" + std::to_string(i));
  r.EstPublie = 1;
  if (genre == GenreSalle) r.Salle.NombreSalles = 1;
  uint32_t article = 0;
  Ref<IResultat>(t->CreerArticle(&r, article));
  return article;
}

bool AjouterRelationBench(TNetRelationRessources* t, uint32_t a, uint32_t b) {
  TypeRelationRessourcesMemoire r;
  InitialiserRelationRessources(r);
  r.Ressource1 = a;
  r.Ressource2 = b;
  uint32_t article = 0;
  Ref<IResultat> refus(t->CreerArticle(&r, article));
  return article != 0;
}

// n / 5 resources (a fifth of them teachers, classes, TD groups, options
// and rooms, a few groupings) with their relations with themselves; then
// random containments (groupings of classes, TD groups and options, classes
// of their TD groups and options, room groups of rooms) up to n relations;
// and one grouping of 40 classes. That grouping's article.
uint32_t RemplirRelations(TSupNetBase& b, int64_t n) {
  TNetRessource* ressources = TableRessourcesDe(&b);
  TNetRelationRessources* relations = TableRelationsRessourcesDe(&b);
  const int64_t nombre = n / 5;
  std::vector<uint32_t> parGenre[6];
  constexpr uint8_t kGenres[] = {GenreProfesseur, GenreClasse, GenreTD, GenreOption, GenreSalle};
  for (int64_t i = 0; i < nombre; ++i) {
    const uint8_t genre = i % 50 == 0 ? GenreGroupe : kGenres[i % 5];
    const uint32_t r = AjouterRessourceBench(ressources, genre, static_cast<int>(i));
    parGenre[genre].push_back(r);
    AjouterRelationBench(relations, r, r);
  }
  const uint32_t groupe = AjouterRessourceBench(ressources, GenreGroupe, -1);
  AjouterRelationBench(relations, groupe, groupe);
  for (int i = 0; i < 40; ++i) AjouterRelationBench(relations, groupe, parGenre[GenreClasse][static_cast<size_t>(i)]);
  std::mt19937 alea(41);
  auto parmi = [&](uint8_t genre) {
    const std::vector<uint32_t>& v = parGenre[genre];
    return v[alea() % v.size()];
  };
  while (relations->NombreArticles() < static_cast<uint32_t>(n)) {
    switch (alea() % 4) {
      case 0: AjouterRelationBench(relations, parmi(GenreGroupe), parmi(static_cast<uint8_t>(GenreClasse + alea() % 3))); break;
      case 1: AjouterRelationBench(relations, parmi(GenreClasse), parmi(GenreTD)); break;
      case 2: AjouterRelationBench(relations, parmi(GenreClasse), parmi(GenreOption)); break;
      default: AjouterRelationBench(relations, parmi(GenreSalle), parmi(GenreSalle)); break;
    }
  }
  return groupe;
}

std::string ValeurBase(TSupNetBase& b) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(b.Ecrire(&f, nullptr));
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// A base of n relations as the data server's stream value, and the
// article of its grouping of 40 classes.
std::string ValeurRelations(int64_t n, uint32_t& groupe) {
  TBaseRelationsBench source;
  groupe = RemplirRelations(source, n);
  return ValeurBase(source);
}

void Relire(TSupNetBase& b, TMemoryStream& flux) {
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(b.Relire(&f, nullptr));
}

void BM_RelireRelationsRessources(benchmark::State& state) {
  const int64_t n = state.range(0);
  uint32_t groupe = 0;
  const std::string valeur = ValeurRelations(n, groupe);
  TBaseRelationsBench b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    Relire(b, flux);
    TNetRelationRessources* relations = TableRelationsRessourcesDe(&b);
    if (relations->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("relations lost");
    else if (relations->Adresse(static_cast<uint32_t>(n))->Nom2.Longueur() == 0) state.SkipWithError("no copies");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireRelationsRessources)
    ->RangeMultiplier(10)
    ->Range(5000, 50000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ListerMembresDeRegroupement(benchmark::State& state) {
  const int64_t n = state.range(0);
  uint32_t groupe = 0;
  const std::string valeur = ValeurRelations(n, groupe);
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  Relire(*BaseCouranteBench(), flux);
  std::vector<uint32_t> membres;
  for (auto _ : state) {
    if (ListerMembresDeRegroupement(groupe, membres) != 40) state.SkipWithError("members lost");
    benchmark::DoNotOptimize(membres.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ListerMembresDeRegroupement)
    ->RangeMultiplier(10)
    ->Range(5000, 50000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
