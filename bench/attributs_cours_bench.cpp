// The course service's attributes, resources and deletion on a generated
// planning of 10^5 courses: 10^4 courses given a weighting on all their
// weeks (no split; aims: 10,000 a second locally, 3,000 through a proxy
// whose calls and answers travel as bytes) and on half of them (a split,
// and the compaction back when the weighting is given back), the resource
// of the most courses replaced in them (up to 500) and back, and n = 10 to
// 10^4 courses deleted (linear).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bench/modele_base_mesure.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat.h"
#include "model/entities/cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_cours.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

// Measures bulk edits of courses through IServiceCours on one generated planning. The fixture's
// constructor fills a base, makes it current with a supervisor logged in, then picks what the
// benchmarks need: simple courses to weight, a placed course to copy, and a resource to replace
// with its substitute. The benchmarks reach it through PlanningAttributsMesure() and check those
// picks before their loops, as a pick that was not found stays empty or 0. The service calls
// change the planning itself, so the weighting and replacement loops alternate between two states.
bool AttributsMesureEnLocal() { return true; }

constexpr size_t kCoursModifies = 10000;
constexpr size_t kCoursRemplaces = 500;

struct TPlanningAttributsMesure {
  TPlanningAttributsMesure() {
    AjouterSuperviseurPlanning();
    GenererPlanning(*application.base, {.NombreCours = 100000, .Graine = 85});
    InstallerBaseCouranteLocale(&AttributsMesureEnLocal);
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
    service = ServiceDeListe<IServiceCours>(application.base->ProxiesLocaux());
    TNetXi* ponderations = TableEntiteDe<TNetPonderation>(application.base);
    // Keeps the first two weighting numbers that exist between 1 and 63. With fewer than two there
    // is nothing to alternate, and PonderationMesure reports the planning as too small.
    for (uint32_t k = 1; ponderation.size() < 2 && k < 64; ++k)
      if (ponderations->ExisteArticle(k)) ponderation.push_back(k);
    const uint32_t n = XiNombreArticles(TableCoursCourante()->GetXi());
    TypeCoursMemoire c;
    // Course numbers may have gaps, so the scan goes past the record count: with n = 100,000 it
    // tries numbers up to 200,016. It stops early once it has both 10,000 simple courses and a
    // placed one.
    for (uint32_t k = 1; k <= 2 * n + 16 && (simples.size() < kCoursModifies || !modele); ++k) {
      // The read comes first in the test, so the fields of c are looked at only when number k
      // could be read.
      if (!TCours::Lire(k, c) || c.Parente != CoursSimple) continue;
      if (simples.size() < kCoursModifies) simples.push_back(k);
      if (!modele && c.Etat == Pose) modele = k;
    }
    // Leaves ancien and nouveau at 0 and aRemplacer empty, which the replacement benchmark tests
    // before it runs.
    if (simples.empty()) return;
    // The resource (no room) of the most simple courses, and another one of
    // its genre that takes part in none.
    std::map<uint32_t, std::vector<uint32_t>> parRessource;
    for (uint32_t k = 1; k <= 2 * n + 16; ++k) {
      if (!TCours::Lire(k, c) || c.Parente != CoursSimple) continue;
      ParcourirRelationsDuCours(TableRelationsCoursCourante(), k, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
        if (r.GenreRessource != GenreSalle) parRessource[r.Ressource].push_back(k);
        return false;
      });
    }
    // The comparison is strict and the map is ordered by number, so between two resources with
    // equally many courses the lower number wins. Despite the variable's name, any genre other
    // than a room can be chosen.
    for (const auto& [professeur, liste] : parRessource)
      if (liste.size() > aRemplacer.size()) {
        ancien = professeur;
        aRemplacer = liste;
      }
    // The cut comes after the choice, so the longest list is found on full counts. The courses
    // were added in ascending number, so the 500 lowest remain.
    if (aRemplacer.size() > kCoursRemplaces) aRemplacer.resize(kCoursRemplaces);
    TypeRessourceMemoire r, a;
    if (!TableRessourcesCourante()->GetArticle(ancien, &a)) return;
    // The substitute has the genre of ancien and is missing from parRessource, so no simple course
    // read above already has it. Were it already in some of them, the way back could not tell
    // those courses from the replaced ones. nouveau stays 0 when none is found.
    for (uint32_t k = 1; !nouveau && k < 100000; ++k)
      if (TableRessourcesCourante()->GetArticle(k, &r) && r.Genre == a.Genre && !parRessource.count(k)) nouveau = k;
  }
  // The body runs before the members are destroyed, so the current user and the current base are
  // withdrawn while the application still exists.
  ~TPlanningAttributsMesure() {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
  }
  // Declared first because members are destroyed in reverse order: the service reference is
  // released before the application whose proxies supplied it.
  mesure::TApplicationModeleEnCours application;
  Ref<IServiceCours> service;
  std::vector<uint32_t> ponderation, simples, aRemplacer;
  // Record numbers, with 0 for "not found"; the searches start at 1, so 0 is never a real choice.
  uint32_t modele = 0, ancien = 0, nouveau = 0;
};

TPlanningAttributsMesure& PlanningAttributsMesure() {
  return mesure::FixtureGardee<TPlanningAttributsMesure>();
}

// Each iteration gives the courses the other weighting on the weeks.
void PonderationMesure(benchmark::State& state, IServiceCours& service, const TypeDomaineHebdomadaire& semaines) {
  auto& p = PlanningAttributsMesure();
  // An error set before the loop gives it no iterations, so p.ponderation is not indexed when it
  // holds fewer than two numbers.
  if (p.ponderation.size() < 2 || p.simples.size() < kCoursModifies) state.SkipWithError("planning too small");
  size_t tour = 0;
  int64_t echecs = 0;
  for (auto _ : state) {
    std::vector<uint32_t> dest;
    try {
      // The counter is raised before the modulo: the first iteration takes entry 1, the second
      // entry 0, the third entry 1 again. Asking twice running for the same weighting would leave
      // the second call nothing to change.
      Ref<IResultat> r =
          service.ModifierPonderationTableau(p.simples, p.ponderation[++tour % 2], semaines, dest, OOT_ContinuerSiErreur);
      // A partial failure comes back as a result object, while a refusal of the whole call arrives
      // as an exception. The cast gives null for another kind of result or for none, and nothing
      // is added. The counter is a total over the run, not a mean per iteration.
      if (auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get())) echecs += t->NombreResultats();
    } catch (EResultat&) {
      state.SkipWithError("the weighting was refused");
    }
    benchmark::DoNotOptimize(dest);
  }
  state.counters["echecs"] = static_cast<double>(echecs);
  // Items are courses, not calls: 5 iterations over 10,000 courses count as 50,000.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * p.simples.size()));
}

// Sets bits 1 to 26 and leaves bit 0 clear, so week s is bit s and the mask is 2^27 - 2. The
// 64-bit one keeps the shift in the width of the mask.
TypeDomaineHebdomadaire Semestre() {
  TypeDomaine d{};
  for (int s = 1; s <= 26; ++s) d.Bits |= uint64_t{1} << s;
  return DomaineVersHebdomadaire(d);
}

void BM_ModifierPonderationSansFractionnement(benchmark::State& state) {
  PonderationMesure(state, *PlanningAttributsMesure().service, DOMAINE_COMPLET);
}
BENCHMARK(BM_ModifierPonderationSansFractionnement)->Unit(benchmark::kMillisecond);

void BM_ModifierPonderationSansFractionnementParOctets(benchmark::State& state) {
  // Built before the loop, so its setup is not timed. It works on the same courses as the local
  // benchmark, which makes the difference between the two the cost of the byte road.
  essai::TClientBoucle<IServiceCours> distant(PlanningAttributsMesure().application.base->ProxiesLocaux());
  PonderationMesure(state, *distant.service, DOMAINE_COMPLET);
}
BENCHMARK(BM_ModifierPonderationSansFractionnementParOctets)->Unit(benchmark::kMillisecond);

// Half the weeks: the first iteration splits, the next compacts back.
void BM_ModifierPonderationAvecFractionnement(benchmark::State& state) {
  PonderationMesure(state, *PlanningAttributsMesure().service, Semestre());
}
BENCHMARK(BM_ModifierPonderationAvecFractionnement)->Unit(benchmark::kMillisecond);

void BM_RemplacerRessourcesPourTableau(benchmark::State& state) {
  auto& p = PlanningAttributsMesure();
  if (!p.nouveau || p.aRemplacer.empty()) state.SkipWithError("no teacher to replace");
  // Gives the direction: with ancien = 12 and nouveau = 40, the first iteration asks for 12 to be
  // replaced by 40, the second for 40 by 12.
  bool aller = true;
  // Reports the real list length, since 500 is a ceiling and a smaller planning may give fewer
  // courses.
  state.counters["cours"] = static_cast<double>(p.aRemplacer.size());
  for (auto _ : state) {
    std::vector<uint32_t> dest;
    try {
      p.service->RemplacerRessourcesPourTableau(p.aRemplacer, dest, aller ? p.ancien : p.nouveau,
                                                {aller ? p.nouveau : p.ancien}, DOMAINE_COMPLET, true,
                                                OOT_ContinuerSiErreur);
    } catch (EResultat&) {
      state.SkipWithError("the replacement failed");
    }
    aller = !aller;
    benchmark::DoNotOptimize(dest);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * p.aRemplacer.size()));
}
BENCHMARK(BM_RemplacerRessourcesPourTableau)->Unit(benchmark::kMillisecond);

// n copies of a placed course with its relations, made off the clock, then
// deleted.
void BM_SupprimerTableau(benchmark::State& state) {
  auto& p = PlanningAttributsMesure();
  if (!p.modele) state.SkipWithError("no placed simple course");
  TNetXi* table = TableCoursCourante();
  TNetXi* relations = TableRelationsCoursCourante();
  TypeCoursMemoire c;
  TCours::Lire(p.modele, c);
  std::vector<TypeRelationCoursMemoire> liens;
  // The relations are gathered before the loop because the copies' relations are created in this
  // same table, which should not grow while it is being walked.
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), p.modele, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
    liens.push_back(r);
    return false;
  });
  const auto n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> copies;
    for (size_t i = 0; i < n; ++i) {
      TypeCoursMemoire k = c;
      // The copy must not carry the model's number, identity or memo. CreerArticle hands back the
      // new record's number in cree.
      k.Numero = 0;
      k.Ident = 0;
      k.Memo = 0;
      uint32_t cree = 0;
      Ref<IResultat> echec(table->CreerArticle(&k, cree));
      // Taken by value, so that liens keeps the model's values for the next copy. With 3 relations
      // and n = 1,000, this makes 3,000 relation records.
      for (TypeRelationCoursMemoire r : liens) {
        r.Numero = 0;
        r.Ident = 0;
        // Ties the relation to the copy just created; left alone, it would name the model course
        // again.
        r.Cours = cree;
        uint32_t lien = 0;
        Ref<IResultat> e(relations->CreerArticle(&r, lien));
      }
      copies.push_back(cree);
    }
    state.ResumeTiming();
    try {
      p.service->SupprimerTableau(copies, DOMAINE_COMPLET, 0, OOT_ContinuerSiErreur);
    } catch (EResultat&) {
      state.SkipWithError("the deletion failed");
    }
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
// The sizes are 10, 100, 1,000 and 10,000, and Complexity() fits a growth curve to the times with
// n as the variable.
BENCHMARK(BM_SupprimerTableau)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tq
