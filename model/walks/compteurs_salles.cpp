/*
 * Counts a course's room relations by walking the relation table, either for one resource or for a
 * room group together with its rooms, and turns the counts into totals or per-week maxima. The
 * group counters share one walk, which tests each relation's resource against the sorted list of
 * the group's rooms. Course and resource are mostly the current articles of the current tables, so
 * a caller positions those first. The last routine joins the group's size, its heaviest course and
 * its peak occupation into one minimum.
 */
#include "model/walks/compteurs_salles.h"

#include <algorithm>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/occupations.h"
#include "model/walks/parcours_relations.h"

namespace tq {

namespace {

// Each week 1 to 52 of both sets, as an index from 0.
template <class F>
void PourChaqueSemaine(uint64_t a, uint64_t b, F f) {
  // Bit s stands for week s, so bit 0 is not used and f gets s - 1: weeks 3 and 5 in both sets
  // give f(2) and f(4).
  const uint64_t communes = a & b & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  for (int s = 1; s <= 52; ++s)
    if (communes >> s & 1) f(s - 1);
}

// The group and its rooms, sorted.
std::vector<uint32_t> SallesComptees(uint32_t groupe) {
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(groupe, salles);
  // A relation may name the group itself instead of one of its rooms, so the group joins the list.
  // The sort is needed by the binary_search of the walk below.
  salles.push_back(groupe);
  std::sort(salles.begin(), salles.end());
  return salles;
}

// f(relation) for each relation of the course with a room of the group.
template <class F>
void PourChaqueRelationDuGroupe(uint32_t cours, uint32_t groupe, F f) {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  if (!t || !cours || !groupe) return;
  const std::vector<uint32_t> salles = SallesComptees(groupe);
  ParcourirRelationsDuCours(t, cours, GenreSalle, [&](uint32_t, const TypeRelationCoursMemoire& r) {
    // The walk starts at the room relations and true ends it, so this relies on a course's
    // relations being ordered by kind.
    if (r.GenreRessource != GenreSalle) return true;
    if (std::binary_search(salles.begin(), salles.end(), r.Ressource)) f(r);
    return false;
  });
}

uint32_t SallesGroupeDuCours(uint32_t cours, uint32_t groupe) {
  uint32_t n = 0;
  PourChaqueRelationDuGroupe(cours, groupe, [&](const TypeRelationCoursMemoire&) { ++n; });
  return n;
}

}  // namespace

uint32_t GetMaxRelationsSalleParSemaine(const TypeDomaine& semaines) {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante()),
                 cours = ArticleCourantDe(TableCoursCourante());
  if (!t || !ressource || !cours) return 0;
  std::array<uint32_t, 52> nombres{};
  ParcourirRelationsDuCours(t, cours, GenreSalle, [&](uint32_t, const TypeRelationCoursMemoire& r) {
    if (r.GenreRessource != GenreSalle) return true;
    // The all-ones set adds no limit here; the weeks asked for are applied only when the maximum
    // is taken.
    if (r.Ressource == ressource) PourChaqueSemaine(r.Semaines.Bits, ~uint64_t{0}, [&](int i) { ++nombres[i]; });
    return false;
  });
  uint32_t maximum = 0;
  PourChaqueSemaine(semaines.Bits, ~uint64_t{0}, [&](int i) { maximum = std::max(maximum, nombres[i]); });
  return maximum;
}

void CompterRelationsSalleGroupe(uint32_t groupe, const TypeDomaine& semaines, uint32_t& maximum,
                                 std::array<uint32_t, 52>& nombres) {
  nombres.fill(0);
  maximum = 0;
  PourChaqueRelationDuGroupe(ArticleCourantDe(TableCoursCourante()), groupe, [&](const TypeRelationCoursMemoire& r) {
    // The maximum follows each increment, so no second pass is needed: relations on weeks 1-3 and
    // 3-4 give 1, 1, 2, 1 and a maximum of 2.
    PourChaqueSemaine(r.Semaines.Bits, semaines.Bits, [&](int i) { maximum = std::max(maximum, ++nombres[i]); });
  });
}

uint32_t CompterSallesGroupeCours(uint32_t groupe) {
  return SallesGroupeDuCours(ArticleCourantDe(TableCoursCourante()), groupe);
}

uint32_t CompterSallesLiees(uint32_t groupe) {
  std::vector<uint32_t> salles;
  return static_cast<uint32_t>(ListerSallesDuGroupe(groupe, salles));
}

uint32_t GetMaxOccupationParPlace(const TypeDomaine& semaines) {
  std::unique_ptr<TTableauOccupations> occupations = AllouerOccupations();
  CalculerOccupationRessource(semaines, *occupations);
  uint32_t maximum = 0;
  // An occupation word carries flags beside its value; without the mask they would distort the
  // maximum.
  for (const uint32_t mot : *occupations) maximum = std::max(maximum, mot & kMasqueValeurOccupation);
  LibererOccupations(occupations);
  return maximum;
}

uint32_t GetNombreSallesNecessaires() {
  TNetRessource* ressources = TableRessourcesCourante();
  const uint32_t salle = ArticleCourantDe(ressources);
  if (!salle) return 0;
  TSupNetBase* base = GetBaseCourante();
  uint32_t nombre = CompterSallesLiees(salle);
  std::vector<uint32_t> cours;
  CollecterCoursDeRessource(base, salle, cours);
  // Relations are counted whatever their weeks, so a course with one room in week 1 and another in
  // week 2 counts 2.
  for (const uint32_t c : cours) nombre = std::max(nombre, SallesGroupeDuCours(c, salle));
  return std::max(nombre, GetMaxOccupationParPlace(TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}));
}

}  // namespace tq
