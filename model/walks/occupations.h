// Occupations of the weekly grid: for one resource, what holds each place
// (its availability blocks and wishes, the courses it takes part in) as
// 32-bit occupation words, either per week of the year (the weekly
// occupation of the current resource, kept in the base's context) or folded
// over a week set. Also the place sets (one bit per place of the week), the
// course availabilities read and rewritten as such a set, and the list of
// courses received during one server request.
//
// Everything reads the current base's tables through their current articles
// and restores the cursors it moves. Arrays and sets keep the place count of
// the grid they were made with: the loops stop at their last place, so a
// record holding places beyond the week, or a duration past it, never writes
// past them; weeks beyond 1 to 52 never count.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "model/base/contexte_modele.h"
#include "model/entities/disponibilites.h"

namespace tq {

class TSupNetBase;

// ---- The occupation word: bits 0-25 a value (a course article, a count of
// courses, or the mask itself for several courses); bit 30 A (an
// availability block), bit 29 B (A on every week of the domain), bit 28 C
// (a wish), bit 27 D (C on every week of the domain). B is only ever set
// with A, D with C.
inline constexpr uint32_t kMasqueValeurOccupation = 0x03FFFFFF;
inline constexpr uint32_t kBitOccupationA = 1u << 30;
inline constexpr uint32_t kBitOccupationB = 1u << 29;
inline constexpr uint32_t kBitOccupationC = 1u << 28;
inline constexpr uint32_t kBitOccupationD = 1u << 27;

struct TypeDrapeauxOccupation {
  bool A = false;
  bool B = false;
  bool C = false;
  bool D = false;
  bool operator==(const TypeDrapeauxOccupation&) const = default;
};

void EncoderOccupation(const TypeDrapeauxOccupation& drapeaux, uint32_t valeur, uint32_t& mot);
void DecoderOccupation(uint32_t mot, uint32_t& valeur, TypeDrapeauxOccupation& drapeaux);
// EncoderOccupation with the flags in another order.
inline void EcrireOccupation(bool a, bool b, bool c, uint32_t& mot, uint32_t valeur, bool d) {
  EncoderOccupation({a, b, c, d}, valeur, mot);
}

// ---- Occupation arrays: one word per place of the week of the grid at the
// time they were made.
using TTableauOccupations = std::vector<uint32_t>;

// Zero-filled, for the current grid.
std::unique_ptr<TTableauOccupations> AllouerOccupations();
void LibererOccupations(std::unique_ptr<TTableauOccupations>& occupations);
// Nothing for none.
void ViderOccupations(TTableauOccupations* occupations);
// The destination takes the source's words (and its place count).
void CopierOccupations(const TTableauOccupations& source, TTableauOccupations& destination);

// The weekly occupation: its week domain and 53 arrays, index 0 the
// aggregate over the weeks, 1 to 52 the weeks of the year.
struct TypeOccupationHebdomadaire {
  TypeDomaine Domaine{};
  std::array<TTableauOccupations, 53> Semaines;
  // Places of each array.
  int32_t NombrePlaces() const { return static_cast<int32_t>(Semaines[0].size()); }
};
using TOccupationHebdomadairePtr = std::unique_ptr<TypeOccupationHebdomadaire, TLiberationOccupationHebdomadaire>;

TOccupationHebdomadairePtr CreerOccupationHebdomadaire(const TypeDomaine& domaine);
void LibererOccupationHebdomadaire(TOccupationHebdomadairePtr& occupation);
// The domain is kept.
void ViderOccupationHebdomadaire(TypeOccupationHebdomadaire& occupation);
// Emptied when it exists and has the current grid's places, else made
// afresh with the domain of all weeks.
void PreparerOccupationHebdomadaire(TOccupationHebdomadairePtr& occupation);

// The current base's weekly occupation (OccupationCourante); none until a
// computation made it, or without a base.
TypeOccupationHebdomadaire* OccupationCourante();
void LibererOccupationCourante();

// For the current resource: OccupationCourante over the weeks of domaine,
// with the availability blocks and wishes when avecDisponibilites; then the
// routine when given (it must compute no weekly occupation itself), else
// the courses of the resource (of a room group: of the group and its
// rooms), their relations one by one. A room group's words count courses
// and its aggregate holds per place the most in any one week; another
// resource's words hold the course written last.
void CalculerOccupationRessourceCourante(bool avecDisponibilites, const TypeDomaine& domaine,
                                         const std::function<void()>& routine = {});
inline void CalculerOccupationsRessource(bool avecDisponibilites, const TypeDomaine& domaine,
                                         const std::function<void()>& routine = {}) {
  CalculerOccupationRessourceCourante(avecDisponibilites, domaine, routine);
}
// Walk routine (relation and course current): the course onto
// OccupationCourante on the weeks of the relation, of the course and of the
// occupation's domain. donnees: a bool, true to count courses, false to
// write the course's article. A father course, an unplaced or local one, or
// one of duration 0 adds nothing. Answers false.
bool AjouterCoursOccupation(void* donnees);
// The aggregate of OccupationCourante: per place the largest value of the
// domain's weeks, its flags kept.
void CumulerOccupationGroupeDeSalles();
// For the current resource over domaine, into occupations (made for the
// current grid): per place, A/B from its availability blocks, C/D from its
// wishes outside them, and the placed course there (the mask for several).
// A room group gives the aggregate of its weekly occupation.
void CalculerOccupationRessource(const TypeDomaine& domaine, TTableauOccupations& occupations);

// ---- Place sets: place p is bit p mod 32 of word p div 32; places per week
// div 32 + 1 words.
using TypeOccupation = std::vector<uint32_t>;

// The current grid's word count, zero-filled.
void InitialiserOccupations(TypeOccupation& places);
void FinaliserOccupations(TypeOccupation& places);
void EffacerOccupations(TypeOccupation& places);

// The places of the course availabilities of that genre of the current
// course's family father, on any week.
void LireDisponibilitesCours(TypeOccupation& places, TypeGenreDisponibilite genre);
inline void LireOccupationDisponibilitesCours(TypeOccupation& places, TypeGenreDisponibilite genre) {
  LireDisponibilitesCours(places, genre);
}
// Replaces the current course's availabilities of that genre on the weeks
// by one per run of consecutive places of the set (an empty week set means
// every week: all of the genre are deleted first), through the course
// service's client routines, each run brought within the grid's working
// places. Stops at the first refused call and answers false; true when
// every call was accepted.
bool EcrireDisponibilitesCours(const TypeOccupation& places, TypeGenreDisponibilite genre,
                               const TypeDomaine& semaines);
inline bool EcrireOccupationDisponibilitesCours(const TypeOccupation& places, TypeGenreDisponibilite genre,
                                                const TypeDomaine& semaines) {
  return EcrireDisponibilitesCours(places, genre, semaines);
}

// ---- The courses received during one server request (the courses table
// lists them as their modifications arrive).
// Empties the list: a request begins.
void InitialiserCoursRecus(TSupNetBase* base);
// The request bracket of the network client, on the current base: the list
// opened, then processed (TraiterCoursRecus) and emptied.
void OuvrirListeObjetsRequete();
void TraiterListeObjetsRequete();

}  // namespace tq
