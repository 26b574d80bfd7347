// The student service and the resource deletion on a base in memory: 2,000
// students put into a TD group linked to another class's, locally and
// through the loopback invoker; every student deleted, n = 10^3 to 2·10^4
// in classes of 25 (aim: n log n at most); a teacher of 500 course
// relations deleted with his cascade (aim: under 100 ms locally).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "base/resultats/affichage_resultat.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/ressource.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/creations_planning.h"

namespace tq {
namespace {

// Times bulk student operations and one teacher deletion through the service interfaces. The
// fixture writes its records straight into the tables, so preparing data doesn't go through the
// services being measured. InsererDansTDLie and SupprimerTous each hold one measurement body that
// takes the service as a parameter: the Local benchmarks pass the one from the local proxies, the
// Boucle ones the loopback client's, so both routes run identical work. Failures are gathered
// during the passes or caught as exceptions, and end in SkipWithError.
bool ElevesMesureEnLocal() { return true; }

struct TBaseElevesMesure {
  TBaseElevesMesure() {
    // The members are already initialised when this body runs, so the application and its base
    // exist before the function is installed.
    InstallerBaseCouranteLocale(&ElevesMesureEnLocal);
  }
  template <class T>
  uint32_t Article(TNetXi* table, T& enregistrement) {
    uint32_t a = 0;
    // The temporary Ref takes the returned result and drops it at the end of the statement; the
    // new article number comes back through a.
    Ref<IResultat>(table->CreerArticle(&enregistrement, a));
    return a;
  }
  uint32_t Ressource(uint8_t genre, uint32_t partition = 0) {
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, 0);
    // One counter serves resources, partitions and students, and is incremented before use. On a
    // new fixture, two classes, a partition and its group get M1, M2, P3 and M4, so no number
    // comes twice from the same fixture.
    const std::string code = "M" + std::to_string(++numero);
    r.Code = Type_ChaineCourte16::DepuisTexte(code);
    r.Nom = Type_ChaineCourte30::DepuisTexte(code);
    r.Partition = partition;
    return Article(TableEntiteDe<TNetRessource>(base), r);
  }
  uint32_t Partition(uint32_t classe) {
    TypePartitionMemoire p;
    InitialiserPartition(p);
    p.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(++numero));
    p.Classe = classe;
    return Article(TableEntiteDe<TNetPartition>(base), p);
  }
  // n students, each in the class of its rank's 25 when there are classes.
  std::vector<uint32_t> Eleves(int64_t n, const std::vector<uint32_t>& classes = {}) {
    std::vector<uint32_t> eleves;
    eleves.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
      TypeEleveMemoire e;
      InitialiserEnregistrementEleve(e);
      e.Nom = Type_ChaineCourte25::DepuisTexte("E" + std::to_string(++numero));
      const uint32_t eleve = Article(TableEntiteDe<TNetEleve>(base), e);
      eleves.push_back(eleve);
      // Without classes the students get no class relation at all.
      if (classes.empty()) continue;
      TypeRelationRessourceEleveMemoire l;
      InitialiserRelationRessourceEleve(l);
      l.Genre = GenreClasse;
      // Integer division groups the ranks: 0 to 24 go to the first class, 25 to 49 to the second.
      // The modulo wraps when classes run out: with two classes, rank 50 gives 2 % 2 = 0, the
      // first again.
      l.Ressource = classes[static_cast<size_t>(i / 25) % classes.size()];
      l.Eleve = eleve;
      Article(TableEntiteDe<TNetRelationRessourceEleve>(base), l);
    }
    return eleves;
  }

  // The function is withdrawn in the destructor's body, which runs before the members are
  // destroyed, so the application still exists at that point.
  ~TBaseElevesMesure() { InstallerBaseCouranteLocale(nullptr); }
  mesure::TApplicationModeleEnCours application;
  // Read from application, so it must stay declared after it: members are initialised in
  // declaration order.
  TSupNetBase* base = application.base;
  uint32_t numero = 0;
};

TBaseElevesMesure& BaseElevesMesure() {
  return mesure::FixtureGardee<TBaseElevesMesure>();
}

// 2,000 students into a TD group of a class linked to a TD group of
// another class, then out again (not measured).
void InsererDansTDLie(benchmark::State& state, IServiceEleve& service) {
  TBaseElevesMesure& b = BaseElevesMesure();
  const uint32_t classe = b.Ressource(GenreClasse), autre = b.Ressource(GenreClasse);
  const uint32_t td = b.Ressource(GenreTD, b.Partition(classe));
  const uint32_t lie = b.Ressource(GenreTD, b.Partition(autre));
  // Each group is tied to its class by two records: the partition it names, whose Classe is that
  // class, and this planning relation.
  CreerRelationRessourcesPlanning(*b.base, classe, td);
  CreerRelationRessourcesPlanning(*b.base, autre, lie);
  // A link is stored both ways.
  for (const auto& [a, c] : {std::pair{td, lie}, std::pair{lie, td}}) {
    TypeLienPartieMemoire lien;
    InitialiserLienPartie(lien);
    lien.Ressource1 = a;
    lien.Ressource2 = c;
    lien.Obligatoire = 1;
    b.Article(TableEntiteDe<TNetLiensPartie>(b.base), lien);
  }
  // Created once without a class, then reused by every pass.
  const std::vector<uint32_t> eleves = b.Eleves(2000);
  try {
    for (auto _ : state) {
      service.InsererTableauDansLaRessource(eleves, td, OOT_AnnulerSiErreur);
      state.PauseTiming();
      // Each pass must find the students outside the group again, otherwise the next insertion
      // would be timed on students already in it.
      service.RetirerTableauDeLaRessource(eleves, td, OOT_AnnulerSiErreur);
      state.ResumeTiming();
    }
  } catch (EResultat& e) {
    state.SkipWithError(TexteResultatDetaille(e.GetResultat().get()).c_str());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
}

void BM_InsererTableauDansTDLieLocal(benchmark::State& state) {
  // The temporary Ref lives until the end of the full expression, which keeps the service alive
  // for the whole run.
  InsererDansTDLie(state, *ServiceDeListe<IServiceEleve>(BaseElevesMesure().base->ProxiesLocaux()));
}
BENCHMARK(BM_InsererTableauDansTDLieLocal)->Unit(benchmark::kMillisecond);

void BM_InsererTableauDansTDLieBoucle(benchmark::State& state) {
  // The client must outlive the run, since the service used is reached through its member.
  essai::TClientBoucle<IServiceEleve> client(BaseElevesMesure().base->ProxiesLocaux());
  InsererDansTDLie(state, *client.service);
}
BENCHMARK(BM_InsererTableauDansTDLieBoucle)->Unit(benchmark::kMillisecond);

// n students in classes of 25, made before each pass, all deleted.
void SupprimerTous(benchmark::State& state, IServiceEleve& service) {
  TBaseElevesMesure& b = BaseElevesMesure();
  const int64_t n = state.range(0);
  std::vector<uint32_t> classes;
  // Rounds up so that a partial class counts: 1,000 students give 40 classes, 1,001 would give 41.
  // The modulo in Eleves therefore never wraps here.
  for (int64_t c = 0; c < (n + 24) / 25; ++c) classes.push_back(b.Ressource(GenreClasse));
  bool tous = true;
  for (auto _ : state) {
    state.PauseTiming();
    b.Eleves(n, classes);
    state.ResumeTiming();
    // A null result counts as success. The call stands left of &&, so it still runs after an
    // earlier failure; with tous first, it would be skipped.
    tous = !service.SupprimerTous(OOT_AnnulerSiErreur) && tous;
  }
  // The count catches students still in the table even when each call reported success.
  if (!tous || TableEntiteDe<TNetEleve>(b.base)->NombreArticles() != 0) state.SkipWithError("an operation failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  state.SetComplexityN(n);
}

void BM_SupprimerTousLesElevesLocal(benchmark::State& state) {
  SupprimerTous(state, *ServiceDeListe<IServiceEleve>(BaseElevesMesure().base->ProxiesLocaux()));
}
BENCHMARK(BM_SupprimerTousLesElevesLocal)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

void BM_SupprimerTousLesElevesBoucle(benchmark::State& state) {
  essai::TClientBoucle<IServiceEleve> client(BaseElevesMesure().base->ProxiesLocaux());
  SupprimerTous(state, *client.service);
}
BENCHMARK(BM_SupprimerTousLesElevesBoucle)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

// A teacher of 500 course relations, made before each pass, deleted.
void BM_SupprimerProfesseur500Relations(benchmark::State& state) {
  TBaseElevesMesure& b = BaseElevesMesure();
  Ref<IServiceRessource> service = ServiceDeListe<IServiceRessource>(b.base->ProxiesLocaux());
  TNetCours* cours = TableEntiteDe<TNetCours>(b.base);
  TNetRelationCours* relations = TableEntiteDe<TNetRelationCours>(b.base);
  bool tous = true;
  for (auto _ : state) {
    state.PauseTiming();
    // The measured call deletes the teacher, so each pass needs a new one.
    const uint32_t prof = b.Ressource(GenreProfesseur);
    for (int i = 0; i < 500; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      TypeRelationCoursMemoire r{};
      // Every relation gets a course of its own, so the teacher is spread over 500 distinct
      // courses.
      r.Cours = b.Article(cours, c);
      r.Ressource = prof;
      b.Article(relations, r);
    }
    state.ResumeTiming();
    // The deletion runs first whatever tous holds, and the teacher's absence is looked up only if
    // it returned null. That lookup falls within the timed span.
    tous = !service->Supprimer(prof) && !TableEntiteDe<TNetRessource>(b.base)->ExisteArticle(prof) && tous;
  }
  if (!tous) state.SkipWithError("an operation failed");
  // Items are course relations, not teachers.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_SupprimerProfesseur500Relations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
