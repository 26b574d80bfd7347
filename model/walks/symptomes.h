// TypeSymptome: why a place of the grid is bad for a course, as the
// placement evaluator records it place by place and week by week; the
// diagnostics (diagnostics.h) file them. TypeSymptomes: a set of them, kind
// k at bit k. The values are stored and compared by number: the order is
// fixed.
#pragma once

#include <cstdint>

namespace tq {

enum class TypeSymptome : uint8_t {
  DAucune = 0,
  DOccupe = 1,
  DOccupeVerrouille = 2,
  DOccupeVerrouilleSouple = 3,
  DOccupeProtege = 4,
  DGroupeSature = 5,
  DEspacementCours = 6,
  DIndispoCours = 7,
  DIndispoRessource = 8,
  DVoeuCours = 9,
  DVoeuRessource = 10,
  DMatieresIncompatibles = 11,
  DMaxHeureJourMatiere = 12,
  DMaxHeureHebdoMatiere = 13,
  DDemiPension = 14,
  DJourFerie = 15,
  DMaxHeureJourRessource = 16,
  DMaxHeureHebdoRessource = 17,
  DHorsGrille = 18,
  DSitesHeureTransition = 19,
  DSitesDureeTrajet = 20,
  DSitesNbTransitions = 21,
  DSitesInterdiction = 22,
  DSitesIncoherence = 23,
  DMaxJoursAnnuelsRessource = 24,
  DMaxJoursTravailles = 25,
  DMaxDemiJoursTravailles = 26,
  DPauses = 27,
};
inline constexpr int kNombreSymptomes = 28;

using TypeSymptomes = uint32_t;

constexpr TypeSymptomes EnsembleSymptome(TypeSymptome symptome) {
  return static_cast<TypeSymptomes>(1u << static_cast<unsigned>(symptome));
}
constexpr bool ContientSymptome(TypeSymptomes symptomes, TypeSymptome symptome) {
  return (symptomes & EnsembleSymptome(symptome)) != 0;
}

// The kinds that block a place through the course's resources (occupied,
// saturated, unavailable, out of the grid, the site rules): the weeks of a
// place in conflict.
inline constexpr TypeSymptomes kSymptomesConflits = 0x00FC417Eu;

}  // namespace tq
