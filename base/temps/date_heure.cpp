/*
 * Converts between day counts and calendar dates or clock times. Encoding validates its parts; a
 * date then passes through a day number based on 1970, shifted by Origine. Decoding starts in
 * Decomposer, which rounds and splits the value in one place, so the date, time and weekday read
 * from one value agree. An invalid date or time raises EConvertError, except in
 * EssayerEncoderDate, which answers false.
 */
#include "base/temps/date_heure.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(DateHeure, RS_DateIncorrecte, "Date incorrecte");
TQ_RESSOURCE(DateHeure, RS_HeureIncorrecte, "Heure incorrecte");

namespace {

// Days from 01/01/1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long JoursDepuisCivil(long long a, unsigned m, unsigned j) {
  // Years run from March here: January and February count with the year before, so a leap day
  // falls last.
  a -= m <= 2;
  const long long ere = (a >= 0 ? a : a - 399) / 400;
  const unsigned ae = static_cast<unsigned>(a - ere * 400);
  // Days since 1 March: 1 April gives (153 + 2) / 5 = 31, the length of March.
  const unsigned ja = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + j - 1;
  const unsigned je = ae * 365 + ae / 4 - ae / 100 + ja;
  return ere * 146097 + static_cast<long long>(je) - 719468;
}

void CivilDepuisJours(long long z, int& a, int& m, int& j) {
  z += 719468;
  // Division truncates towards zero, so a negative count is first lowered by 146096 to get the
  // floor: -1 falls in era -1, not 0.
  const long long ere = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned je = static_cast<unsigned>(z - ere * 146097);
  const unsigned ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
  const unsigned ja = je - (365 * ae + ae / 4 - ae / 100);
  const unsigned mp = (5 * ja + 2) / 153;
  j = static_cast<int>(ja - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  a = static_cast<int>(static_cast<long long>(ae) + ere * 400 + (m <= 2));
}

// 30/12/1899 counted from 01/01/1970.
constexpr long long Origine = -25569;

// The day number (from the origin) and the millisecond of the day of d.
void Decomposer(TDateTime d, long long& jour, long long& ms) {
  // The bound lies just above 31/12/9999, day 2958465, and keeps the millisecond total and the
  // year within their integer types.
  if (!std::isfinite(d) || std::fabs(d) > 3.0e6) throw EConvertError(ChargerRessource(DateHeure_RS_DateHeureIncorrectes));
  // Rounding the whole value before the split lets a time that reaches midnight carry into the day
  // count. Only the day takes the sign back: -1.25 gives 108000000 ms, hence day -1 and 21600000
  // ms, which is 06:00.
  const long long total = std::llround(std::fabs(d) * static_cast<double>(MillisecondesParJour));
  const long long jours = total / MillisecondesParJour;
  jour = d < 0 ? -jours : jours;
  ms = total % MillisecondesParJour;
}

}  // namespace

bool EstBissextile(int annee) { return annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0); }

int JoursDuMois(int annee, int mois) {
  static const int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 here every day is too large for EssayerEncoderDate, which thus rejects a bad month
  // without a test of its own.
  if (mois < 1 || mois > 12) return 0;
  return mois == 2 && EstBissextile(annee) ? 29 : jours[mois - 1];
}

bool EssayerEncoderDate(int annee, int mois, int jour, TDateTime& resultat) {
  // On false, resultat is left untouched.
  if (annee < 1 || annee > 9999 || jour < 1 || jour > JoursDuMois(annee, mois)) return false;
  resultat = static_cast<double>(JoursDepuisCivil(annee, static_cast<unsigned>(mois),
                                                  static_cast<unsigned>(jour)) -
                                 Origine);
  return true;
}

TDateTime EncoderDate(int annee, int mois, int jour) {
  TDateTime d;
  if (!EssayerEncoderDate(annee, mois, jour, d)) throw EConvertError(ChargerRessource(DateHeure_RS_DateIncorrecte));
  return d;
}

void DecoderDate(TDateTime d, int& annee, int& mois, int& jour) {
  long long j, ms;
  Decomposer(d, j, ms);
  CivilDepuisJours(j + Origine, annee, mois, jour);
}

TDateTime EncoderTemps(int heure, int minute, int seconde, int milliseconde) {
  if (heure < 0 || heure >= 24 || minute < 0 || minute >= 60 || seconde < 0 || seconde >= 60 ||
      milliseconde < 0 || milliseconde >= 1000)
    throw EConvertError(ChargerRessource(DateHeure_RS_HeureIncorrecte));
  // The largest accepted time, 23:59:59.999, gives 86399999 ms, so the result stays below 1.
  const long long ms = ((heure * 60LL + minute) * 60 + seconde) * 1000 + milliseconde;
  return static_cast<double>(ms) / static_cast<double>(MillisecondesParJour);
}

void DecoderTemps(TDateTime d, int& heure, int& minute, int& seconde, int& milliseconde) {
  long long j, ms;
  Decomposer(d, j, ms);
  milliseconde = static_cast<int>(ms % 1000);
  ms /= 1000;
  seconde = static_cast<int>(ms % 60);
  ms /= 60;
  minute = static_cast<int>(ms % 60);
  heure = static_cast<int>(ms / 60);
}

int JourDeLaSemaineIso(TDateTime d) {
  long long j, ms;
  Decomposer(d, j, ms);
  // 30/12/1899 was a Saturday (6).
  const long long r = ((j + 5) % 7 + 7) % 7;
  // The extra + 7 keeps r within 0 to 6 before the origin: day -6 gives -1, then 6, hence 7, a
  // Sunday.
  return static_cast<int>(r) + 1;
}

TDateTime Maintenant() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // A plain sum is right because today's day count is positive. A leap second, 60, is lowered to
  // 59, the highest EncoderTemps accepts.
  return EncoderDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncoderTemps(local.tm_hour, local.tm_min, local.tm_sec < 60 ? local.tm_sec : 59, 0);
}

std::string DateHeureVersChaine(TDateTime d) {
  int a, mo, j, h, mi, s, ms;
  DecoderDate(d, a, mo, j);
  DecoderTemps(d, h, mi, s, ms);
  char texte[32];
  // Milliseconds are decoded but left out, so 10:00:00.999 is written 10:00:00.
  std::snprintf(texte, sizeof texte, "%02d/%02d/%04d %02d:%02d:%02d", j, mo, a, h, mi, s);
  return texte;
}

}  // namespace tq
