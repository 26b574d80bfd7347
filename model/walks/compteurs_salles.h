// Room usage counts: how many relations a course has with a room or a room
// group per week, how many rooms a group holds, and how many rooms a room
// group really needs at once (what its number of rooms may not go below).
// The routines work on the current base and keep every cursor.
#pragma once

#include <array>
#include <cstdint>

#include "base/domaines/type_domaine.h"

namespace tq {

// For the current resource and the current course: the largest number, over
// the weeks given, of the course's relations with the resource holding the
// week (0 when none).
uint32_t GetMaxRelationsSalleParSemaine(const TypeDomaine& semaines);

// For the current course: per week 1 to 52 (index 0 for week 1) of semaines,
// the number of its relations whose room is the group or one of the group's
// rooms and whose weeks hold the week; and their largest value.
void CompterRelationsSalleGroupe(uint32_t groupe, const TypeDomaine& semaines, uint32_t& maximum,
                                 std::array<uint32_t, 52>& nombres);
inline void CompterRelationsGroupeSallesParSemaine(uint32_t groupe, std::array<uint32_t, 52>& nombres) {
  uint32_t maximum = 0;
  CompterRelationsSalleGroupe(groupe, TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}, maximum, nombres);
}
// The number of relations of the current course counted that way, whatever
// their weeks.
uint32_t CompterSallesGroupeCours(uint32_t groupe);
// The rooms of the group, itself left out.
uint32_t CompterSallesLiees(uint32_t groupe);
inline uint32_t CompterSallesDuGroupe(uint32_t groupe) { return CompterSallesLiees(groupe); }

// The occupation of the current resource over the weeks: the largest value
// of its words over the week's places. For a room group the values count
// the courses of the group and its rooms in one week; for another resource
// they are course articles, so the answer only means something for a group.
uint32_t GetMaxOccupationParPlace(const TypeDomaine& semaines);

// For the current room group: the largest of the rooms it holds, the most rooms of
// it that one of its courses uses, and the largest number of its courses on
// one place in one week (GetMaxOccupationParPlace over all weeks).
uint32_t GetNombreSallesNecessaires();

}  // namespace tq
