// The subject, holiday and curriculum-personalisation services on a base
// in memory: 10^3 subjects created (each with its incompatibility with
// itself) then deleted by one array, locally and through the loopback
// invoker (aims: 10,000 and 2,000 a second); a holiday added to n, n = 10
// to 10^3 (aim: n log n at most); the personalisation of a contribution by TD
// over 300 classes of 20 TDs (aim: under 200 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

bool MatieresMesureEnLocal() { return true; }

// The application, kept from run to run, its base working locally; the
// classes of the personalisations and their contribution, made once.
struct TBaseMatieresMesure {
  TBaseMatieresMesure() { InstallerBaseCouranteLocale(&MatieresMesureEnLocal); }
  ~TBaseMatieresMesure() { InstallerBaseCouranteLocale(nullptr); }
  mesure::TApplicationModeleEnCours application;
  std::vector<uint32_t> classes;
  uint32_t apport = 0;
};

TSupNetBase& BaseMatieresMesure() { return *mesure::FixtureGardee<TBaseMatieresMesure>().application.base; }

void CreerEtSupprimerMatieres(benchmark::State& state, IServiceMatiere& service) {
  constexpr int kMatieres = 1000;
  std::vector<std::string> codes;
  for (int i = 0; i < kMatieres; ++i) codes.push_back("M" + std::to_string(i));
  std::vector<uint32_t> crees(kMatieres);
  bool tous = true;
  for (auto _ : state) {
    for (int i = 0; i < kMatieres; ++i) tous = !service.Creer(codes[i], codes[i], crees[i]) && tous;
    tous = !service.SupprimerTableau(crees, OOT_ContinuerSiErreur) && tous;
  }
  if (!tous) state.SkipWithError("an operation failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMatieres);
}

void BM_CreerSupprimerMatieresLocal(benchmark::State& state) {
  TSupNetBase& base = BaseMatieresMesure();
  Ref<IServiceMatiere> service = ServiceDeListe<IServiceMatiere>(base.ProxiesLocaux());
  CreerEtSupprimerMatieres(state, *service);
}
BENCHMARK(BM_CreerSupprimerMatieresLocal)->Unit(benchmark::kMillisecond);

void BM_CreerSupprimerMatieresBoucle(benchmark::State& state) {
  TSupNetBase& base = BaseMatieresMesure();
  essai::TClientBoucle<IServiceMatiere> client(base.ProxiesLocaux());
  CreerEtSupprimerMatieres(state, *client.service);
}
BENCHMARK(BM_CreerSupprimerMatieresBoucle)->Unit(benchmark::kMillisecond);

// One holiday added to a table of n holidays of one day, three days
// apart, then deleted: the addition walks the table once.
void BM_AjouterJourFerie(benchmark::State& state) {
  TSupNetBase& base = BaseMatieresMesure();
  Ref<IServiceJourFerie> service = ServiceDeListe<IServiceJourFerie>(base.ProxiesLocaux());
  const auto n = static_cast<int>(state.range(0));
  bool tous = true;
  for (int j = 0; j < n; ++j) {
    uint32_t cree = 0;
    const double jour = 45000.0 + 3.0 * j;
    tous = !service->Ajouter(jour, jour, cree) && tous;
  }
  // Between two holidays of the middle, touching neither.
  const double jour = 45000.0 + 3.0 * (n / 2) + 1.5;
  for (auto _ : state) {
    uint32_t cree = 0;
    tous = !service->Ajouter(jour, jour, cree) && tous;
    tous = !service->Supprimer(cree) && tous;
  }
  tous = !service->SupprimerPeriode(0, 1e6) && tous;
  if (!tous) state.SkipWithError("an operation failed");
  state.SetComplexityN(n);
}
BENCHMARK(BM_AjouterJourFerie)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

uint32_t RessourceMesure(TNetRessource* table, uint8_t genre, const std::string& code) {
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, genre, 0);
  r.Code = Type_ChaineCourte16::DepuisTexte(code);
  r.Nom = Type_ChaineCourte30::DepuisTexte(code);
  uint32_t article = 0;
  Ref<IResultat>(table->CreerArticle(&r, article));
  return article;
}

// 300 classes of 20 TDs each: every class's contribution by TD personalised
// (6,000 personalisations, made at the first pass, changed at the others).
void BM_CreerOuModifierParTD(benchmark::State& state) {
  TSupNetBase& base = BaseMatieresMesure();
  std::vector<uint32_t>& classes = mesure::FixtureGardee<TBaseMatieresMesure>().classes;
  uint32_t& apport = mesure::FixtureGardee<TBaseMatieresMesure>().apport;
  if (classes.empty()) {
    TNetRessource* ressources = TableEntiteDe<TNetRessource>(&base);
    TNetRelationRessources* liens = TableEntiteDe<TNetRelationRessources>(&base);
    for (int c = 0; c < 300; ++c) {
      const uint32_t classe =
          RessourceMesure(ressources, static_cast<uint8_t>(TypeGenreRessource::Classe), "C" + std::to_string(c));
      classes.push_back(classe);
      for (int t = 0; t < 20; ++t) {
        TypeRelationRessourcesMemoire l;
        InitialiserRelationRessources(l);
        l.Ressource1 = classe;
        l.Ressource2 = RessourceMesure(ressources, static_cast<uint8_t>(TypeGenreRessource::TD),
                                       "C" + std::to_string(c) + "T" + std::to_string(t));
        uint32_t article = 0;
        Ref<IResultat>(liens->CreerArticle(&l, article));
      }
    }
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = Type_ChaineCourte13::DepuisTexte("Dirige");
    t.Structure = ST_Td;
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    Ref<IResultat>(TableEntiteDe<TNetTypologieCours>(&base)->CreerArticle(&t, a.Typologie));
    a.Element = 1;
    Ref<IResultat>(TableEntiteDe<TNetApportMatiere>(&base)->CreerArticle(&a, apport));
  }
  Ref<IServicePersonnalisationCursus> service = ServiceDeListe<IServicePersonnalisationCursus>(base.ProxiesLocaux());
  uint32_t periode = 0;
  bool tous = true;
  for (auto _ : state) {
    ++periode;
    for (const uint32_t classe : classes) {
      uint32_t cree = 0;
      tous = !service->CreerOuModifier(classe, apport, 0, periode % 4, cree) && cree && tous;
    }
  }
  if (!tous) state.SkipWithError("an operation failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300 * 20);
}
BENCHMARK(BM_CreerOuModifierParTD)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
