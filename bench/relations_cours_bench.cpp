// The course relations at a university's size: n courses with four
// relations each read again from the data server's stream value, the
// resources of one course, the course walk of a teacher with 1,000
// relations and the merge of a room group's relations over its courses.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

constexpr uint64_t kToutes = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

uint32_t CreerRessourceBench(TNetBase& b, uint8_t genre, int i, uint32_t nombreSalles = 1) {
  TypeRessourceMemoire r{};
  r.Genre = genre;
  r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(i));
  if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
  uint32_t article = 0;
  Ref<IResultat>(TableRessourcesDe(&b)->CreerArticle(&r, article));
  return article;
}

// A user of the user base as every course's owner, as the courses of a
// sound base have one.
TypeReferenceUtilisateur ProprietaireBench() {
  constexpr uint32_t kNumero = 7;
  if (!BaseUtilisateurs().ChercherUtilisateur(kNumero)) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = kNumero;
    u.Genre = GU_Superviseur;
    u.Nom = Type_ChaineCourte32::DepuisTexte("SPR");
    u.Identifiant = CrypterIdentifiant("SPR");
    BaseUtilisateurs().AjouterUtilisateur(u);
  }
  TypeReferenceUtilisateur r{};
  AffecterReferenceUtilisateurParNumero(r, kNumero);
  return r;
}

uint32_t CreerCoursBench(TNetBase& b, uint64_t semaines, bool avecProprietaire = true) {
  static const TypeReferenceUtilisateur proprietaire = ProprietaireBench();
  TypeCoursMemoire c{};
  if (avecProprietaire) c.Proprietaire = proprietaire;
  c.Parente = CoursSimple;
  c.DomaineCours.Bits = semaines;
  uint32_t article = 0;
  Ref<IResultat>(TableCoursDe(&b)->CreerArticle(&c, article));
  return article;
}

void Relier(TNetBase& b, uint32_t ressource, uint32_t cours, uint64_t semaines) {
  TypeRelationCoursMemoire r{};
  r.Ressource = ressource;
  r.Cours = cours;
  r.Semaines.Bits = semaines;
  uint32_t article = 0;
  Ref<IResultat>(TableRelationsCoursDe(&b)->CreerArticle(&r, article));
}

// n courses over 1,000 resources, four relations each; the first courses
// hold relation k of teacher `prof` and of the room group `groupe`.
struct TPlanningBench {
  explicit TPlanningBench(int64_t n, bool avecProprietaires = true) {
    std::mt19937 alea(41);
    for (int i = 0; i < 1000; ++i) ressources.push_back(CreerRessourceBench(b, static_cast<uint8_t>(i % 6), i));
    prof = CreerRessourceBench(b, GenreProfesseur, 1000);
    groupe = CreerRessourceBench(b, GenreSalle, 1001, 4);
    for (int64_t i = 0; i < n; ++i) {
      const uint32_t c = CreerCoursBench(b, kToutes, avecProprietaires);
      cours.push_back(c);
      for (int k = 0; k < 4; ++k)
        Relier(b, ressources[alea() % ressources.size()], c, (uint64_t{alea()} << 32 | alea()) & kToutes);
    }
  }
  TBaseModeleMesure b;
  std::vector<uint32_t> ressources, cours;
  uint32_t prof = 0, groupe = 0;
};

std::string ValeurBase(TSupNetBase& b) {
  return ValeurEcrite(b);
}

// Without owners every course read adds its error to the result and gets
// the supervisor: the read of a damaged base.
void RelireBase(benchmark::State& state, bool avecProprietaires) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    TPlanningBench p(n, avecProprietaires);
    valeur = ValeurBase(p.b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    if (TableRelationsCoursDe(&b)->NombreArticles() != static_cast<uint32_t>(4 * n))
      state.SkipWithError("relations lost");
    if (avecProprietaires && r) state.SkipWithError("read with errors");
  }
  state.SetComplexityN(n);
}
void BM_RelireRelationsCours(benchmark::State& state) { RelireBase(state, true); }
void BM_RelireCoursSansProprietaire(benchmark::State& state) { RelireBase(state, false); }
BENCHMARK(BM_RelireRelationsCours)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelireCoursSansProprietaire)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_CollecterRessourcesDuCoursDomaine(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningBench p(n);
  std::vector<uint32_t> v;
  size_t i = 0;
  for (auto _ : state) {
    CollecterRessourcesDuCoursDomaine(&p.b, p.cours[i++ % p.cours.size()], false, TypeDomaine{kToutes}, v);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_CollecterRessourcesDuCoursDomaine)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

// The courses of a resource with k relations (a teacher), or of a room
// group whose relations come in runs of two per course (merged).
void CoursDeRessource(benchmark::State& state, bool salle) {
  const int64_t k = state.range(0);
  TPlanningBench p(std::max<int64_t>(k, 1000));
  const uint32_t r = salle ? p.groupe : p.prof;
  for (int64_t i = 0; i < k; ++i) Relier(p.b, r, p.cours[static_cast<size_t>(salle ? i / 2 : i)], uint64_t{1} << (1 + i % 52));
  std::vector<uint32_t> v;
  for (auto _ : state) {
    CollecterCoursDeRessourceDomaine(&p.b, r, false, false, false, TypeDomaine{kToutes}, false, v);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetComplexityN(k);
}
void BM_CoursDeProfesseur(benchmark::State& state) { CoursDeRessource(state, false); }
void BM_FusionMultiSalle(benchmark::State& state) { CoursDeRessource(state, true); }
BENCHMARK(BM_CoursDeProfesseur)->RangeMultiplier(10)->Range(10, 1000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FusionMultiSalle)->RangeMultiplier(10)->Range(20, 2000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
