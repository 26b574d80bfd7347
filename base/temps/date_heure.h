// TDateTime: the platform's date-time value, a count of days since
// 30/12/1899 00:00 whose fraction is the time of day, and its conversions to
// and from calendar dates and clock times.
//
// Before the origin the whole part counts days backwards while the fraction
// still counts the time forwards: -1.25 is 29/12/1899 06:00.
#pragma once

#include <string>

#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(DateHeure, RS_DateHeureIncorrectes, "Date et heure incorrectes");

using TDateTime = double;

inline constexpr int HeuresParJour = 24;
inline constexpr int MinutesParJour = 24 * 60;
inline constexpr int SecondesParJour = 24 * 60 * 60;
inline constexpr long long MillisecondesParJour = 24LL * 60 * 60 * 1000;

// Years 1 to 9999 of the proleptic Gregorian calendar. False for an invalid date.
bool EssayerEncoderDate(int annee, int mois, int jour, TDateTime& resultat);
// The same; an invalid date raises EConvertError.
TDateTime EncoderDate(int annee, int mois, int jour);
void DecoderDate(TDateTime d, int& annee, int& mois, int& jour);

// A time of day as a fraction of a day; hour 0-23, minute and second 0-59,
// millisecond 0-999, else EConvertError.
TDateTime EncoderTemps(int heure, int minute, int seconde, int milliseconde);
// The time of day, rounded to the millisecond (a rounding that reaches
// midnight belongs to the next day, as in DecoderDate).
void DecoderTemps(TDateTime d, int& heure, int& minute, int& seconde, int& milliseconde);

// 1 = Monday ... 7 = Sunday.
int JourDeLaSemaineIso(TDateTime d);
bool EstBissextile(int annee);
int JoursDuMois(int annee, int mois);

// The local date and time now, to the second.
TDateTime Maintenant();

// "dd/mm/yyyy hh:nn:ss", the form of dates in traces.
std::string DateHeureVersChaine(TDateTime d);

}  // namespace tq
