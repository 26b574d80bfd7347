// The groups of the symptoms (model/walks/symptomes.h) as the place
// diagnostics answer them week by week, and their names.
#pragma once

#include <string>

#include "model/walks/symptomes.h"

namespace tq {

// The course itself stands in the way (its unavailability, its subject's
// hours, its resources' maxima, working days, pauses).
inline constexpr TypeSymptomes kSymptomesGroupeCours = 0x0F033880u;
// A resource stands in the way: kSymptomesConflits.
inline constexpr TypeSymptomes kSymptomesGroupeRessource = kSymptomesConflits;
inline constexpr TypeSymptomes kSymptomesGroupeFerie = EnsembleSymptome(TypeSymptome::DJourFerie);
// DAucune and the two wishes: they never block a week.
inline constexpr TypeSymptomes kSymptomesNonBloquants = 0x601u;
// The kinds 0 to 27.
inline constexpr TypeSymptomes kSymptomesValides = (1u << kNombreSymptomes) - 1;

constexpr bool EstSymptomeValide(TypeSymptome s) { return static_cast<unsigned>(s) < kNombreSymptomes; }

// The kind's value name ("DOccupe"); "" beyond the 28 kinds.
const char* NomSymptome(TypeSymptome s);
// "[" then the names of the set's kinds, ascending, separated by ", ", then "]".
std::string TexteSymptomes(TypeSymptomes symptomes);

}  // namespace tq
