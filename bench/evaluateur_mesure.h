// What the evaluator's benchmarks share: a generated planning on the
// current base, the courses to evaluate drawn from it, and the bound an
// evaluation of one course is held to (BorneBitset).
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "evaluator/engine/val_places.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/walks/diagnostics.h"
#include "model/walks/ressources_associees.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq::mesure {

// A planning of n courses (as generer-planning --cours n --graine graine)
// on the grid, with the evaluator's mix when asked, and 200 of its courses.
struct TPlanningEvaluation {
  TPlanningEvaluation(uint32_t nombre, uint32_t graine, const TGrillePlanning& grille = {}, bool melange = false) {
    GenererPlanning(*application.base,
                    {.NombreCours = nombre, .Graine = graine, .Grille = grille, .MelangeEvaluateur = melange});
    const uint32_t n = XiNombreArticles(TableCoursCourante()->GetXi());
    std::vector<uint32_t> tous;
    for (uint32_t k = 1; tous.size() < n && k <= 2 * n + 16; ++k)
      if (TCours::Existe(k)) tous.push_back(k);
    std::mt19937 alea(graine);
    for (int i = 0; i < 200 && !tous.empty(); ++i) Cours.push_back(tous[alea() % tous.size()]);
  }
  TApplicationModeleEnCours application;
  std::vector<uint32_t> Cours;
};

// What every evaluation of a course reads and writes, at the least: the
// course, its relations and resources, the relations of the linked
// resources that meet the weeks and their courses; busy masks per slot ORed
// over the duration at each start; then the table emptied, the diagnostics
// initialised, the impossible weeks and Placable of every place and one
// symptom per blocked place.
inline void BorneBitset(uint32_t cours, const TypeDomaine& semaines, TValPlaces& table, TDiagnostics& diagnostics,
                        std::vector<uint64_t>& occupees) {
  const int32_t places = NombrePlacesParSemaine(), parJour = NombrePlacesParJour();
  TypeCoursMemoire c;
  if (!TCours::Lire(cours, c)) return;
  const uint64_t a = semaines.Bits & c.DomainePotentiel.Bits & kSemainesValides;
  occupees.assign(static_cast<size_t>(places), 0);
  std::vector<uint32_t> relations, liees, autres;
  TRelationCours::GetRessourcesCours(cours, relations);
  uint32_t premiere = 0, ressourcePremiere = 0;
  for (uint32_t r : relations) {
    TypeRelationCoursMemoire rel;
    TypeRessourceMemoire res;
    if (!TRelationCours::Lire(r, rel) || !TRessource::Lire(rel.Ressource, res)) continue;
    if (!premiere) premiere = r, ressourcePremiere = rel.Ressource;
    ListerRessourcesLieesParMode(rel.Ressource, 7, liees);
    for (uint32_t p : liees) {
      TRelationCours::ListerRelationsRessourceSemaines(p, TypeDomaine{a}, autres);
      for (uint32_t q : autres) {
        TypeRelationCoursMemoire rq;
        TypeCoursMemoire cq;
        if (!TRelationCours::Lire(q, rq) || rq.Cours == cours || !TCours::Lire(rq.Cours, cq)) continue;
        if ((cq.Etat != Impose && cq.Etat != Pose) || cq.Place >= static_cast<uint32_t>(places)) continue;
        const uint64_t w = rq.Semaines.Bits & cq.DomaineCours.Bits & a;
        for (uint32_t s = cq.Place; s < cq.Place + cq.Duree && s < static_cast<uint32_t>(places); ++s)
          occupees[s] |= w;
      }
    }
  }
  table.Vider();
  diagnostics.InitialiserCours(c.Parente == CoursPere, c.DomaineCours, c.DomainePotentiel);
  for (int32_t i = 0; i < places; ++i) {
    const int32_t h = i % parJour;
    if (h + static_cast<int64_t>(c.Duree) > parJour) {
      table.AjouterSymptome(i, TypeDomaine{a}, 0, 0, &diagnostics, false, TypeSymptome::DHorsGrille);
      continue;
    }
    uint64_t m = 0;
    for (uint32_t d = 0; d < c.Duree; ++d) m |= occupees[static_cast<size_t>(i + d)];
    if (m) table.AjouterSymptome(i, TypeDomaine{m}, premiere, ressourcePremiere, &diagnostics, true, TypeSymptome::DOccupe);
    table.AffecterPlace(i, 1, TypeDomaine{m}, TypeDomaine{a & ~m});
  }
}

}  // namespace tq::mesure
