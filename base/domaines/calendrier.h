// Week numbers of dates: the ISO 8601 week of the year, or the week counted
// from the first date of a timetable's calendar (its week 1 is the seven days
// from that date). Dates count whole days truncated toward zero. A date that
// is not a number or lies more than 3 000 000 days from the origin raises
// EConvertError, and so does an ISO week outside the years 1 to 9999.
//
// The first date is a TDateDebut, never a bare TDateTime, so that the two
// dates of a call cannot be swapped without a compile error:
//   TMethodesCalendrier::NumeroSemaine(false, TDateDebut{premiereDate}, date)
#pragma once

#include "base/temps/date_heure.h"

namespace tq {

struct TDateDebut {
  explicit constexpr TDateDebut(TDateTime date) : Date(date) {}
  TDateTime Date;
};

struct TSemaineEtJour {
  int Semaine;
  int Jour;  // 0 to 6, counted from the weekday of the first date
};

class TMethodesCalendrier {
 public:
  TMethodesCalendrier() = delete;

  // With iso, the ISO week of date (debut plays no part). Otherwise, with d the
  // whole days from debut to date: d div 7 + 1 from debut on, 0 for the seven
  // days before it, and below 0 earlier.
  static int NumeroSemaine(bool iso, TDateDebut debut, TDateTime date);
  // The week as NumeroSemaine without iso, and the day within it.
  static TSemaineEtJour SemaineEtJour(TDateDebut debut, TDateTime date);
};

}  // namespace tq
