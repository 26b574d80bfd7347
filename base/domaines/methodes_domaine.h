// Week-domain helpers: the questions the timetable asks of a set of weeks
// (first, last, n-th, count, first n weeks, the weeks of a date or between
// two dates, the months the weeks touch). Weeks are 1 to 52, 0 meaning none.
// Dates are placed in weeks counted from the calendar's first date, which is
// always a TDateDebut so that it cannot be swapped with the other dates.
#pragma once

#include <cstdint>

#include "base/domaines/calendrier.h"
#include "base/domaines/type_domaine.h"
#include "base/meta/classes_finalisables.h"

namespace tq {

class TMethodesDomaine : public TClasseNonInstanciable {
 public:
  // The lowest week set among the bits 1 to 55 (those above 52 included).
  static int PremiereSemaine(const TypeDomaine& domaine);
  static int DerniereSemaine(const TypeDomaine& domaine);
  // 0 when the set has fewer than n weeks, or n <= 0.
  static int NiemeSemaine(const TypeDomaine& domaine, int n);
  // The number of weeks 1 to 52.
  static int NombreSemaines(const TypeDomaine& domaine);
  static void PremieresSemaines(const TypeDomaine& domaine, int n, TypeDomaine& resultat);
  // With jusqua, the weeks 1 to the week of date (without that week when
  // avecSemaine is clear; all 52 after week 52); without it, the week of date
  // alone (none outside 1 to 52).
  static void DomaineDepuisDate(bool jusqua, bool avecSemaine, TDateTime date, TDateDebut debut,
                                TypeDomaine& resultat);
  // Every week from the earlier to the later of the weeks of the two dates;
  // empty when either lies outside 1 to 52.
  static void DomaineEntreDates(TypeDomaine& resultat, TDateTime date1, TDateTime date2, TDateDebut debut);
  // Bit i set for each month index i that a week of the set falls in: 1 for
  // the month of debut, 2 for the next one...
  static uint16_t MoisDuDomaine(const TypeDomaine& domaine, TDateDebut debut);
  static int64_t EnInt64(const TypeDomaine& domaine) { return domaine.EnInt64(); }
};

}  // namespace tq
