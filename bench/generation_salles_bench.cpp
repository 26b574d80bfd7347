// The generation of a room group's rooms, the reservation requests and the
// base check on generated plannings, run locally through the base's own
// proxies: the generation for 50 to 500 courses holding a group with 40
// candidate rooms, a tenth of them held beforehand by courses outside the
// group, which are displaced (aim: under 2 s at 500), with its passes and
// occupation grids built; 10^3 requests of a teacher for a
// room, each made with its lines, recipients and imposed course (requests a
// second), the same through a proxy whose calls and answers travel as bytes
// (the articles as IDENTs); the whole base check (the generic verification
// then the course tests, without repair) on plannings of 10^3 to 10^5
// courses (aim: under 3 s at 10^5), with the course tests' share timed
// apart (their placement step asks the evaluator for each placed course).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_salle.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_tests.h"
#include "model/walks/tests_base.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

bool DemandesMesureEnLocal() { return true; }

// A generated planning of n courses that the supervisor works on, locally;
// a teacher and a room that are not default resources, a course's subject
// and two weeks that no lock holds.
struct TPlanningDemandesMesure {
  explicit TPlanningDemandesMesure(uint32_t n) {
    AjouterSuperviseurPlanning();
    GenererPlanning(*application.base, {.NombreCours = n, .Graine = 86});
    InstallerBaseCouranteLocale(&DemandesMesureEnLocal);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
    TNetRessource* ressources = TableRessourcesCourante();
    const uint32_t total = XiNombreArticles(ressources->GetXi());
    TypeRessourceMemoire r;
    for (uint32_t a = 1; a <= 2 * total + 16 && !(prof && salle); ++a) {
      if (!ressources->LireRessource(a, r) || ressources->EstEnregistrementParDefaut(&r)) continue;
      if (!prof && r.Genre == GenreProfesseur) prof = a;
      if (!salle && r.Genre == GenreSalle && !TSalle::EstGroupeDeSalles(r)) salle = a;
    }
    // (the reserved subject would be made through the client routines,
    // which need a connected base)
    TypeCoursMemoire c;
    for (uint32_t k = 50; k <= 500 && !matiere; ++k)
      if (TCours::Lire(k, c)) matiere = c.Matiere;
    auto* temps = dynamic_cast<TParametresTemps*>(application.base->EnsembleParametres(TParametresTemps::kNom));
    const uint64_t verrouillees = temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits : 0;
    for (int w = 1; w <= 52 && __builtin_popcountll(semainesLibres) < 2; ++w)
      if (!(verrouillees >> w & 1)) semainesLibres |= uint64_t{1} << w;
  }
  ~TPlanningDemandesMesure() { InstallerBaseCouranteLocale(nullptr); }
  mesure::TApplicationModeleEnCours application;
  uint32_t prof = 0, salle = 0, matiere = 0;
  uint64_t semainesLibres = 0;
};

void CreerDemandesMesure(benchmark::State& state, bool parOctets) {
  TPlanningDemandesMesure p(1000);
  Ref<IServiceDemandeReservation> local = ServiceDeListe<IServiceDemandeReservation>(p.application.base->ProxiesLocaux());
  essai::TClientBoucle<IServiceDemandeReservation> distant(p.application.base->ProxiesLocaux());
  IServiceDemandeReservation& service = parOctets ? *distant.service : *local;
  if (!p.prof || !p.salle) state.SkipWithError("no teacher or no room");
  const int64_t n = state.range(0);
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(TypeDomaine{p.semainesLibres});
  int64_t sansCours = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) {
      uint32_t cours = 0, demande = 0;
      try {
        Ref<IResultat> r = service.Creer(p.prof, 2, semaines, p.matiere, 0, 0, 0, static_cast<uint32_t>(i % 20), eld_Libre,
                                         {p.prof, p.salle}, {}, {}, cours, demande);
      } catch (const EResultat&) {
        // (counted below: a request left without its course)
      }
      if (!demande) state.SkipWithError("a request failed");
      sansCours += cours == 0;
    }
  }
  state.counters["sans_cours"] = static_cast<double>(sansCours);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_CreerDemandesReservation(benchmark::State& state) { CreerDemandesMesure(state, false); }
BENCHMARK(BM_CreerDemandesReservation)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CreerDemandesReservationParOctets(benchmark::State& state) { CreerDemandesMesure(state, true); }
BENCHMARK(BM_CreerDemandesReservationParOctets)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A group of 40 rooms and n placed courses of two places holding it on
// weeks 1 to 10, spread over the week; one course in ten beforehand in a
// room of the group outside it.
struct TGroupeSallesMesure {
  explicit TGroupeSallesMesure(int64_t n) {
    TNetRessource* ressources = TableRessourcesCourante();
    const auto salle = [&](const char* code, uint32_t nombre) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, GenreSalle, 0);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      r.Nom = Type_ChaineCourte30::DepuisTexte(code);
      r.Salle.NombreSalles = nombre;
      uint32_t a = 0;
      Ref<IResultat> e(ressources->CreerArticle(&r, a));
      return a;
    };
    groupe = salle("GMESURE", 40);
    for (int i = 0; i < 40; ++i) {
      salles.push_back(salle(("GS" + std::to_string(i)).c_str(), 1));
      TypeRelationRessourcesMemoire l;
      InitialiserRelationRessources(l);
      l.Ressource1 = groupe;
      l.Ressource2 = salles.back();
      uint32_t a = 0;
      Ref<IResultat> e(TableRelationsRessourcesCourante()->CreerArticle(&l, a));
    }
    const uint32_t parJour = static_cast<uint32_t>(NombrePlacesParJour());
    const uint32_t jours = static_cast<uint32_t>(NombrePlacesParSemaine()) / parJour;
    const TypeDomaine semaines{0x7FEull};
    for (int64_t i = 0; i < n; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.Etat = Pose;
      c.Duree = 2;
      c.Place = static_cast<uint32_t>(i) % jours * parJour + static_cast<uint32_t>(i * 7) % (parJour - 1);
      c.DomaineCours = c.DomainePotentiel = semaines;
      uint32_t cours = 0;
      Ref<IResultat> e(TableCoursCourante()->CreerArticle(&c, cours));
      TypeRelationCoursMemoire r{};
      r.Ressource = i % 10 == 9 ? salles[static_cast<size_t>(i / 10) % salles.size()] : groupe;
      r.Cours = cours;
      r.Semaines = semaines;
      uint32_t a = 0;
      Ref<IResultat> f(TableRelationsCoursCourante()->CreerArticle(&r, a));
    }
  }
  uint32_t groupe = 0;
  std::vector<uint32_t> salles;
};

void BM_GenererSallesDuGroupe(benchmark::State& state) {
  double passes = 0, grilles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<TPlanningDemandesMesure>(100);
    TGroupeSallesMesure g(state.range(0));
    Ref<IServiceSalle> service = ServiceDeListe<IServiceSalle>(p->application.base->ProxiesLocaux());
    state.ResumeTiming();
    try {
      Ref<IResultat> r = service->GenererSallesDuGroupe(g.groupe, g.salles, DomaineVersHebdomadaire(TypeDomaine{0x7FEull}));
    } catch (const EResultat&) {
      state.SkipWithError("the generation failed");
    }
    state.PauseTiming();
    if (auto* s = dynamic_cast<TServiceSalle*>(service.get())) {
      passes += static_cast<double>(s->DernieresPasses());
      grilles += static_cast<double>(s->DernieresReconstructions());
    }
    service = nullptr;
    p.reset();
    state.ResumeTiming();
  }
  state.counters["passes"] = passes / static_cast<double>(state.iterations());
  state.counters["grilles"] = grilles / static_cast<double>(state.iterations());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GenererSallesDuGroupe)->RangeMultiplier(3)->Range(50, 500)->Complexity()->Unit(benchmark::kMillisecond);

void BM_VerifierBase(benchmark::State& state) {
  TPlanningDemandesMesure p(static_cast<uint32_t>(state.range(0)));
  Ref<IServiceTests> service = ServiceDeListe<IServiceTests>(p.application.base->ProxiesLocaux());
  std::vector<uint32_t> repares;
  bool trouve = false;
  double verification = 0, tests = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    Ref<IResultat> r = service->VerifierBase(AvecExtraction, repares, trouve);
    const auto milieu = std::chrono::steady_clock::now();
    ExecuterTestsBase(AvecExtraction, &repares, 46000.0);
    tests += std::chrono::duration<double>(std::chrono::steady_clock::now() - milieu).count();
    verification += std::chrono::duration<double>(milieu - debut).count();
  }
  state.counters["s_tout"] = verification / state.iterations();
  state.counters["s_tests_cours"] = tests / state.iterations();
  state.counters["extraits"] = static_cast<double>(repares.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VerifierBase)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
