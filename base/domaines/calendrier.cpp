#include "base/domaines/calendrier.h"

#include <cmath>

#include "base/core/exception.h"

namespace tq {
namespace {

// The whole days of a date, truncated toward zero (the platform's rule).
long long JourEntier(TDateTime date) {
  if (!std::isfinite(date) || std::fabs(date) > 3.0e6) throw EConvertError(ChargerRessource(DateHeure_RS_DateHeureIncorrectes));
  return static_cast<long long>(std::trunc(date));
}

int SemaineIso(TDateTime date) {
  // The ISO week belongs to the year of its Thursday.
  const long long jour = JourEntier(date);
  // Day 0 was a Saturday; 0 here is Monday.
  const long long lundi = jour - ((jour + 5) % 7 + 7) % 7;
  const long long jeudi = lundi + 3;
  int annee, mois, quantieme;
  DecoderDate(static_cast<TDateTime>(jeudi), annee, mois, quantieme);
  return static_cast<int>((jeudi - JourEntier(EncoderDate(annee, 1, 1))) / 7 + 1);
}

}  // namespace

TSemaineEtJour TMethodesCalendrier::SemaineEtJour(TDateDebut debut, TDateTime date) {
  const long long d = JourEntier(date) - JourEntier(debut.Date);
  const int semaines = static_cast<int>(d / 7);
  const int reste = static_cast<int>(d % 7);
  if (reste < 0) return {semaines, reste + 7};
  return {semaines + 1, reste};
}

int TMethodesCalendrier::NumeroSemaine(bool iso, TDateDebut debut, TDateTime date) {
  if (iso) return SemaineIso(date);
  return SemaineEtJour(debut, date).Semaine;
}

}  // namespace tq
