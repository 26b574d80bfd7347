// The base-parameter sets of a generated planning, set as a school would
// set them: a week of five days of eleven hours in half-hour places from
// 8:00, a year from a fixed Monday, the hour labels of that grid, the lunch
// window and the pauses, the site rules, the teachers' months, the
// establishment's header, the tasks' folders. Fixed values only:
// the same planning every run, whatever the clock says.
#pragma once

#include <cstdint>

#include "base/temps/date_heure.h"

namespace tq {

// The working days from Monday (1 to 7) and the places of a day (1 to the
// grid's most); the hours of a day are the largest divisor of the places
// up to 12 (11 hours of two places by default).
struct TGrillePlanning {
  int32_t Jours = 5;
  int32_t PlacesParJour = 22;
};

class TSupNetBase;

// The first day of the generated year (a Monday).
TDateTime PremiereDatePlanning();
// The establishment's name, on the first line of the header.
inline constexpr const char* kNomEtablissementPlanning = "Lycée Jean Moulin";

// Before any record is made: the courses are placed on this grid. A base
// without parameters keeps the default grid; one whose parameters lack a
// set, or a grid out of range, raises EResultat.
void ParametrerPlanning(TSupNetBase& base, const TGrillePlanning& grille = {});

}  // namespace tq
