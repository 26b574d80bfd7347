// Placing a course on generated plannings of 10^4 and 10^5 courses, the
// course routines standing in (the split keeps the course whole, the
// compactions give their courses back):
//
// BM_PlacerCoursForce: 1,000 placed courses each moved, forced, onto the
// place of another placed course of its teacher on its weeks, by the
// course service (its flag set), which takes that course off the grid;
// BM_PlacerCoursRefuse: the same 1,000 moves unforced, each refused.
//
// Each is held to the bound measured in the same run: BorneBitsetPlace at
// that start, plus, for the forced moves, the record writes the placement
// makes (the course and each displaced course written twice). The records
// are put back between rounds, untimed. "us_placement" and "borne_us" per
// move, "rapport" placement / bound (aim: 2 at most); "hors_place" the moved
// courses away from their new place at the end of a round (a later move of
// the round displaced them, or refused them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/evaluateur_contraintes_mesure.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/crochets_modele.h"

namespace tq {
namespace {

constexpr uint32_t kGrainePlacement = 2026;

struct TDeplacementMesure {
  uint32_t Cours;
  int32_t Place;
  TypeDomaine Semaines;
  uint32_t Gene;  // the course in the way
};

// A planning and its 1,000 moves, kept from one case to the next of the
// same size; one application at a time.
struct TPlanningPlacement {
  explicit TPlanningPlacement(uint32_t n) : planning(n, kGrainePlacement), taille(n) {
    const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
    std::vector<uint32_t> relations, autres;
    for (uint32_t c : mesure::ArticlesMesure(TableCoursCourante())) {
      if (deplacements.size() >= 1000) break;
      TypeCoursMemoire e;
      if (!TCours::Lire(c, e) || e.Parente != CoursSimple || e.Etat != Pose || e.DomaineCours.EstVide()) continue;
      TRelationCours::GetRessourcesCours(c, relations);
      bool trouve = false;
      for (uint32_t r : relations) {
        TypeRelationCoursMemoire rel;
        if (trouve || !TRelationCours::Lire(r, rel) || TRessource::GetGenre(rel.Ressource) != GenreProfesseur) continue;
        TRelationCours::ListerRelationsRessourceSemaines(rel.Ressource, e.DomaineCours, autres);
        for (uint32_t q : autres) {
          TypeRelationCoursMemoire rq;
          TypeCoursMemoire g;
          if (!TRelationCours::Lire(q, rq) || rq.Cours == c || !TCours::Lire(rq.Cours, g)) continue;
          if (g.Parente != CoursSimple || g.Etat != Pose || g.Place == e.Place ||
              g.Place >= static_cast<uint32_t>(places) || static_cast<int32_t>(g.Place % parJour + e.Duree) > parJour)
            continue;
          if (!DomainesSeRencontrent(TypeDomaine{g.DomaineCours.Bits & rq.Semaines.Bits}, e.DomaineCours)) continue;
          deplacements.push_back({c, static_cast<int32_t>(g.Place), e.DomaineCours, rq.Cours});
          trouve = true;
          break;
        }
      }
    }
  }
  mesure::TPlanningEvaluation planning;
  uint32_t taille;
  std::vector<TDeplacementMesure> deplacements;
};

std::unique_ptr<TPlanningPlacement>& PlanningPlacementGarde() {
  static std::unique_ptr<TPlanningPlacement> p;
  return p;
}

TPlanningPlacement& PlanningPlacement(uint32_t n) {
  auto& p = PlanningPlacementGarde();
  if (!p || p->taille != n) {
    p.reset();
    p = std::make_unique<TPlanningPlacement>(n);
    TRoutinesParService& r = CrochetsModele().Client;
    r.CompacterCours = [](uint32_t k) { return k; };
    r.CompacterTableauCours = [](const std::vector<uint32_t>& source, std::vector<uint32_t>& dest) { dest = source; };
    r.FractionnerCours = [](uint32_t k, const TypeDomaine&, uint32_t, uint32_t& dans, uint32_t& hors) {
      dans = k;
      hors = 0;
      return true;
    };
  }
  return *p;
}

void MesurerPlacement(benchmark::State& state, bool forcer) {
  const auto n = static_cast<uint32_t>(state.range(0));
  TPlanningPlacement& p = PlanningPlacement(n);
  TNetCours* table = TableCoursCourante();
  // Every course a round may write, to put back after it.
  std::vector<std::pair<uint32_t, TypeCoursMemoire>> avant;
  for (const TDeplacementMesure& d : p.deplacements)
    for (uint32_t k : {d.Cours, d.Gene}) {
      TypeCoursMemoire e;
      if (TCours::Lire(k, e)) avant.emplace_back(k, e);
    }
  const TypeDomaine toutes{kSemainesValides};
  double placement = 0, borne = 0;
  size_t horsPlace = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      TPlacementParServiceEnCours service;
      for (const TDeplacementMesure& d : p.deplacements) {
        TypeResultatPlacement r;
        PlacerCours(d.Cours, Pose, d.Place, d.Semaines, false, 0, toutes, forcer, r);
      }
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    for (const TDeplacementMesure& d : p.deplacements) {
      TypeCoursMemoire e;
      horsPlace += TCours::Lire(d.Cours, e) && e.Place != static_cast<uint32_t>(d.Place);
    }
    for (auto& [k, e] : avant) Ref<IResultat>(table->ModifierArticle(k, &e));
    state.ResumeTiming();
    const auto t2 = std::chrono::steady_clock::now();
    for (const TDeplacementMesure& d : p.deplacements) {
      benchmark::DoNotOptimize(mesure::BorneBitsetPlace(d.Cours, d.Semaines, d.Place));
      if (!forcer) continue;
      for (uint32_t k : {d.Gene, d.Cours}) {
        TypeCoursMemoire e;
        if (!TCours::Lire(k, e)) continue;
        for (int fois = 0; fois < 2; ++fois) Ref<IResultat>(table->ModifierArticle(k, &e));
      }
    }
    const auto t3 = std::chrono::steady_clock::now();
    placement += std::chrono::duration<double>(t1 - t0).count();
    borne += std::chrono::duration<double>(t3 - t2).count();
  }
  const double moves = static_cast<double>(std::max<size_t>(p.deplacements.size(), 1) * state.iterations());
  state.counters["deplacements"] = static_cast<double>(p.deplacements.size());
  state.counters["hors_place"] = static_cast<double>(horsPlace) / static_cast<double>(state.iterations());
  state.counters["us_placement"] = placement / moves * 1e6;
  state.counters["borne_us"] = borne / moves * 1e6;
  state.counters["rapport"] = borne > 0 ? placement / borne : 0;
  state.SetComplexityN(n);
}

void BM_PlacerCoursForce(benchmark::State& state) { MesurerPlacement(state, true); }
void BM_PlacerCoursRefuse(benchmark::State& state) { MesurerPlacement(state, false); }
BENCHMARK(BM_PlacerCoursForce)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlacerCoursRefuse)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tq
