/*
 * Answers questions about a week set by testing its bits one at a time, and builds new sets from
 * week ranges. Dates become week numbers counted from the calendar's first date, and a range is
 * built through the 7-byte form, which drops weeks outside 1 to 52.
 */
#include "base/domaines/methodes_domaine.h"

#include <algorithm>

namespace tq {

namespace {

bool Present(const TypeDomaine& d, int semaine) { return (d.Bits >> semaine) & 1; }

// Empty when premiere exceeds derniere, which DomaineDepuisDate relies on for the weeks before
// week 1.
TypeDomaine Semaines(int premiere, int derniere) {
  TypeDomaineHebdomadaire h;
  for (int s = premiere; s <= derniere; ++s) h.Inclure(s);
  return DomaineDepuisHebdomadaire(h);
}

int Semaine(TDateTime date, TDateDebut debut) { return TMethodesCalendrier::NumeroSemaine(false, debut, date); }

}  // namespace

// May return 53 to 55, where DerniereSemaine returns 0 for the same set.
int TMethodesDomaine::PremiereSemaine(const TypeDomaine& domaine) {
  for (int s = 1; s <= 55; ++s)
    if (Present(domaine, s)) return s;
  return 0;
}

int TMethodesDomaine::DerniereSemaine(const TypeDomaine& domaine) {
  for (int s = SEMAINE_MAXIMUM; s >= SEMAINE_MINIMUM; --s)
    if (Present(domaine, s)) return s;
  return 0;
}

int TMethodesDomaine::NiemeSemaine(const TypeDomaine& domaine, int n) {
  if (n <= 0) return 0;
  // The count advances only on a week present: for {2,5,9} and n = 2 the result is 5.
  for (int s = SEMAINE_MINIMUM, compte = 0; s <= SEMAINE_MAXIMUM; ++s)
    if (Present(domaine, s) && ++compte == n) return s;
  return 0;
}

int TMethodesDomaine::NombreSemaines(const TypeDomaine& domaine) {
  int n = 0;
  for (int s = SEMAINE_MINIMUM; s <= SEMAINE_MAXIMUM; ++s) n += Present(domaine, s);
  return n;
}

void TMethodesDomaine::PremieresSemaines(const TypeDomaine& domaine, int n, TypeDomaine& resultat) {
  TypeDomaineHebdomadaire h;
  for (int s = SEMAINE_MINIMUM; s <= SEMAINE_MAXIMUM && n > 0; ++s)
    if (Present(domaine, s)) {
      h.Inclure(s);
      --n;
    }
  // Written after the last read of domaine, so both arguments may be the same object.
  resultat = DomaineDepuisHebdomadaire(h);
}

void TMethodesDomaine::DomaineDepuisDate(bool jusqua, bool avecSemaine, TDateTime date, TDateDebut debut,
                                         TypeDomaine& resultat) {
  // Emptied first, so it stays empty if the date conversion raises.
  resultat = TypeDomaine{};
  const int w = Semaine(date, debut);
  if (w <= 0) return;
  // For week 5, jusqua gives 1 to 5, or 1 to 4 without avecSemaine; for week 60 it gives all 52,
  // and without jusqua nothing.
  if (w <= SEMAINE_MAXIMUM)
    resultat = jusqua ? Semaines(1, avecSemaine ? w : w - 1) : Semaines(w, w);
  else if (jusqua)
    resultat = Semaines(1, SEMAINE_MAXIMUM);
}

void TMethodesDomaine::DomaineEntreDates(TypeDomaine& resultat, TDateTime date1, TDateTime date2,
                                         TDateDebut debut) {
  resultat = TypeDomaine{};
  const int w1 = Semaine(date1, debut);
  const int w2 = Semaine(date2, debut);
  auto valide = [](int w) { return w >= SEMAINE_MINIMUM && w <= SEMAINE_MAXIMUM; };
  // A range is not clipped: one date outside the 52 weeks empties the whole result.
  if (!valide(w1) || !valide(w2)) return;
  resultat = Semaines(std::min(w1, w2), std::max(w1, w2));
}

uint16_t TMethodesDomaine::MoisDuDomaine(const TypeDomaine& domaine, TDateDebut debut) {
  int a0, m0, j;
  DecoderDate(debut.Date, a0, m0, j);
  uint16_t mois = 0;
  TDateTime date = debut.Date;
  // The date advances in the loop header so that weeks skipped by continue still count their 7
  // days.
  for (int s = SEMAINE_MINIMUM; s <= SEMAINE_MAXIMUM; ++s, date += 7) {
    if (!Present(domaine, s)) continue;
    int a, m;
    DecoderDate(date, a, m, j);
    // Uses the month of the week's first day. From a September start, a week beginning the next
    // January gives 12 + 1 - 9 + 1 = 5, so bit 5.
    int index = (a - a0) * 12 + m - m0 + 1;
    if (s == SEMAINE_MAXIMUM && index == 1) index = 13;
    if (index >= 0 && index < 16) mois |= static_cast<uint16_t>(1u << index);
  }
  return mois;
}

}  // namespace tq
