/*
 * Converts integers, booleans, doubles and dates to and from their XML Schema text. The readers
 * trim blanks, check the whole text against the expected form and return false when it does not
 * fit; the writers append to the caller's string. Dates pass through a count of wall-clock
 * milliseconds since 01/01/1970, which VersMurMs and DepuisMurMs convert from and to TDateTime.
 * The local time zone matters only for values with a time: a zone in the text is converted to
 * local time, and the writer adds the local offset.
 */
#include "platform/soap/valeurs_soap.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace tq {
namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Narrows the view without copying, so the result lives no longer than the caller's text. A text
// of blanks alone becomes empty.
std::string_view Rogner(std::string_view t) {
  while (!t.empty() && EstBlanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && EstBlanc(t.back())) t.remove_suffix(1);
  return t;
}

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// Exactly n digits at t[i], advancing i.
bool Chiffres(std::string_view t, size_t& i, size_t n, int& valeur) {
  // Checked before any digit is read, so t[i + k] stays inside the text. On failure i does not
  // move, though valeur may hold a partial number.
  if (i + n > t.size()) return false;
  valeur = 0;
  for (size_t k = 0; k < n; ++k) {
    if (!EstChiffre(t[i + k])) return false;
    valeur = valeur * 10 + (t[i + k] - '0');
  }
  i += n;
  return true;
}

bool Caractere(std::string_view t, size_t& i, char c) {
  if (i >= t.size() || t[i] != c) return false;
  ++i;
  return true;
}

// "Z", "+hh:mm" or "-hh:mm" to the end of t; minutes east of UTC.
bool LireFuseau(std::string_view t, size_t& i, bool& present, int& minutes) {
  present = false;
  minutes = 0;
  // No zone at all is a success with present left false, which lets the caller treat the time as
  // local.
  if (i == t.size()) return true;
  if (t[i] == 'Z') {
    present = true;
    return ++i == t.size();
  }
  if (t[i] != '+' && t[i] != '-') return false;
  const int signe = t[i] == '-' ? -1 : 1;
  ++i;
  int h, m;
  if (!Chiffres(t, i, 2, h) || !Caractere(t, i, ':') || !Chiffres(t, i, 2, m) || i != t.size()) return false;
  // Offsets stop at 14:00 exactly: "+14:00" passes and "+14:30" does not.
  if (h > 14 || m > 59 || (h == 14 && m != 0)) return false;
  present = true;
  // The sign covers hours and minutes together, so "-05:30" gives -330.
  minutes = signe * (h * 60 + m);
  return true;
}

// "yyyy-mm-dd" (years of four digits, 0001 to 9999).
bool LireJour(std::string_view t, size_t& i, int& a, int& m, int& j) {
  // The order matters: the month is known to be 1 to 12 before JoursDuMois is asked for its
  // length.
  return Chiffres(t, i, 4, a) && Caractere(t, i, '-') && Chiffres(t, i, 2, m) && Caractere(t, i, '-') &&
         Chiffres(t, i, 2, j) && a >= 1 && m >= 1 && m <= 12 && j >= 1 && j <= JoursDuMois(a, m);
}

// 30/12/1899 counted from 01/01/1970.
constexpr long long kOrigine = 25569;
// The lower limit is included and the upper one excluded, which keeps years to the four digits
// that the text form has room for.
constexpr double kLimiteBasse = -693593;  // 01/01/0001
constexpr double kLimiteHaute = 2958466;  // 01/01/10000

// A date and a time of day as a TDateTime (before the origin the time still
// counts forwards).
TDateTime Combiner(TDateTime date, TDateTime temps) { return date >= 0 ? date + temps : date - temps; }

// The wall-clock milliseconds since 01/01/1970 of a TDateTime, and back.
bool VersMurMs(TDateTime d, long long& ms) {
  // NaN compares false with both limits, so only the isfinite test stops it from reaching llround.
  if (!std::isfinite(d) || d < kLimiteBasse || d >= kLimiteHaute) return false;
  // The magnitude is split because the time counts forwards even before the origin. For -1.25 the
  // total is 108,000,000 ms: day 1, made -1, and 21,600,000 ms, which is 06:00 on 29/12/1899.
  // Rounding to the millisecond absorbs floating-point noise.
  const long long total = std::llround(std::fabs(d) * static_cast<double>(MillisecondesParJour));
  long long jour = total / MillisecondesParJour;
  if (d < 0) jour = -jour;
  ms = (jour - kOrigine) * MillisecondesParJour + total % MillisecondesParJour;
  return true;
}

TDateTime DepuisMurMs(long long ms) {
  // Rounds the day down so that the remainder is never negative: -1 ms gives day -1 and 86,399,999
  // ms, the last millisecond of 31/12/1969.
  long long jour = ms >= 0 ? ms / MillisecondesParJour : -((-ms + MillisecondesParJour - 1) / MillisecondesParJour);
  long long reste = ms - jour * MillisecondesParJour;
  return Combiner(static_cast<double>(jour + kOrigine),
                  static_cast<double>(reste) / static_cast<double>(MillisecondesParJour));
}

// Splits wall-clock seconds into calendar fields. gmtime_r serves as plain calendar arithmetic
// here, because it applies no zone shift.
std::tm VersTm(long long secondesMur) {
  std::tm tm{};
  const std::time_t t = static_cast<std::time_t>(secondesMur);
  gmtime_r(&t, &tm);
  return tm;
}

// Division rounded towards minus infinity, for a positive b. Plancher(-1500, 1000) is -2, where
// plain division would give -1 and leave a negative remainder.
long long Plancher(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Seconds east of UTC of the local zone at a local wall-clock time.
long long DecalageLocal(long long secondesMur) {
  std::tm tm = VersTm(secondesMur);
  // A negative value lets mktime work out whether summer time applies at that date; the 0 left by
  // VersTm would assert that it does not.
  tm.tm_isdst = -1;
  const std::time_t instant = std::mktime(&tm);
  std::tm local{};
  localtime_r(&instant, &local);
  // For noon on 15/07/2009 in Paris, mktime finds 10:00 UTC and the offset read here is 7200.
  return local.tm_gmtoff;
}

}  // namespace

// Accepts an optional sign and decimal digits, with minimum and maximum included. valeur may
// already be written when the last check returns false, so callers must rely on the result.
bool LireEntierXsd(std::string_view texte, int64_t minimum, int64_t maximum, int64_t& valeur) {
  std::string_view t = Rogner(texte);
  bool negatif = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negatif = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  uint64_t v = 0;
  for (char c : t) {
    if (!EstChiffre(c)) return false;
    // Leaves room for one more digit, whatever it is, so the next line cannot wrap and a text of
    // any length is refused cleanly.
    if (v > (std::numeric_limits<uint64_t>::max() - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  // Compared as magnitudes first: no wrap before the bounds are checked.
  if (negatif) {
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return false;
    // The magnitude of INT64_MIN does not fit in int64_t, so one is taken off before negating and
    // again after. Zero is handled apart because v - 1 would wrap.
    const int64_t r = v == 0 ? 0 : -static_cast<int64_t>(v - 1) - 1;
    if (r < minimum) return false;
    valeur = r;
  } else {
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) || static_cast<int64_t>(v) > maximum) return false;
    valeur = static_cast<int64_t>(v);
  }
  // Catches the bound that the branch did not test, such as 5 with a minimum of 10.
  return valeur >= minimum && valeur <= maximum;
}

// Case matters, so "TRUE" is refused. valeur is left alone when the text is refused.
bool LireBooleenXsd(std::string_view texte, bool& valeur) {
  const std::string_view t = Rogner(texte);
  if (t == "true" || t == "1") {
    valeur = true;
    return true;
  }
  if (t == "false" || t == "0") {
    valeur = false;
    return true;
  }
  return false;
}

bool LireReelXsd(std::string_view texte, double& valeur) {
  std::string_view t = Rogner(texte);
  if (t == "INF" || t == "+INF") {
    valeur = std::numeric_limits<double>::infinity();
    return true;
  }
  if (t == "-INF") {
    valeur = -std::numeric_limits<double>::infinity();
    return true;
  }
  if (t == "NaN") {
    valeur = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // Checked against the XML Schema form before from_chars, which reads more.
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." does not.
  size_t chiffres = 0;
  while (i < t.size() && EstChiffre(t[i])) ++i, ++chiffres;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && EstChiffre(t[i])) ++i, ++chiffres;
  }
  if (chiffres == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exposant = 0;
    while (i < t.size() && EstChiffre(t[i])) ++i, ++exposant;
    if (exposant == 0) return false;
  }
  // Anything left over is refused: "1.5.2" stops at the second point.
  if (i != t.size()) return false;
  // from_chars takes no leading "+".
  const char* debut = t.data() + (t[0] == '+' ? 1 : 0);
  double v = 0;
  const auto [fin, erreur] = std::from_chars(debut, t.data() + t.size(), v);
  if (erreur != std::errc() || fin != t.data() + t.size()) {
    // A value too large for a double is INF in XML Schema; too small is 0.
    if (erreur != std::errc::result_out_of_range) return false;
  }
  valeur = v;
  return true;
}

// A zone must be well formed but does not move the day: "2009-09-07+02:00" gives the same date as
// "2009-09-07".
bool LireDateXsd(std::string_view texte, TDateTime& valeur) {
  const std::string_view t = Rogner(texte);
  size_t i = 0;
  int a, m, j;
  bool fuseau;
  int minutes;
  if (!LireJour(t, i, a, m, j) || !LireFuseau(t, i, fuseau, minutes)) return false;
  return EssayerEncoderDate(a, m, j, valeur);
}

// Text without a zone is taken as local time; text with one goes to UTC and then to local time.
// valeur is written only on success.
bool LireDateHeureXsd(std::string_view texte, TDateTime& valeur) {
  const std::string_view t = Rogner(texte);
  size_t i = 0;
  int a, mo, j, h, mi, s;
  if (!LireJour(t, i, a, mo, j) || !Caractere(t, i, 'T') || !Chiffres(t, i, 2, h) || !Caractere(t, i, ':') ||
      !Chiffres(t, i, 2, mi) || !Caractere(t, i, ':') || !Chiffres(t, i, 2, s))
    return false;
  int ms = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    int n = 0;
    while (i < t.size() && EstChiffre(t[i])) {
      // Digits past the millisecond are dropped.
      if (n < 3) ms = ms * 10 + (t[i] - '0');
      ++n, ++i;
    }
    if (n == 0) return false;
    // Pads short fractions to milliseconds: ".5" reads as 5 and becomes 500.
    for (; n < 3; ++n) ms *= 10;
  }
  bool fuseau;
  int minutes;
  if (!LireFuseau(t, i, fuseau, minutes)) return false;
  // 24:00:00 is the end of the day.
  if (mi > 59 || s > 59 || h > 24 || (h == 24 && (mi || s || ms))) return false;
  TDateTime date;
  if (!EssayerEncoderDate(a, mo, j, date)) return false;
  long long mur;
  // The result is not tested because LireJour has already limited the year to 1 to 9999, within
  // the range that VersMurMs takes.
  VersMurMs(date, mur);
  // Hour 24 adds a full day, which moves the result to midnight of the next day without a special
  // case.
  mur += ((h * 60LL + mi) * 60 + s) * 1000 + ms;
  if (fuseau) {
    // An offset east of UTC is subtracted: 06:00-05:00 becomes 11:00 UTC.
    const long long utc = mur - minutes * 60000LL;
    const long long secondes = Plancher(utc, 1000);
    const std::time_t instant = static_cast<std::time_t>(secondes);
    std::tm local{};
    if (!localtime_r(&instant, &local)) return false;
    // Uses the offset in force at that instant, summer time included. Starting from utc and not
    // from secondes keeps the milliseconds.
    mur = utc + local.tm_gmtoff * 1000LL;
  }
  const TDateTime r = DepuisMurMs(mur);
  // Checked again because the steps above can leave the range: "9999-12-31T24:00:00" falls on
  // 01/01/10000 and is refused.
  if (r < kLimiteBasse || r >= kLimiteHaute) return false;
  valeur = r;
  return true;
}

void AjouterEntierXsd(std::string& sortie, int64_t valeur) {
  // An int64_t needs at most 20 characters with its sign. to_chars writes no terminator, so r.ptr
  // marks the end.
  char tampon[24];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  sortie.append(tampon, r.ptr);
}

void AjouterReelXsd(std::string& sortie, double valeur) {
  if (std::isnan(valeur)) {
    sortie += "NaN";
    return;
  }
  if (std::isinf(valeur)) {
    sortie += valeur < 0 ? "-INF" : "INF";
    return;
  }
  char tampon[32];
  // The shortest text that reads back as the same double.
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  sortie.append(tampon, r.ptr);
}

bool AjouterDateXsd(std::string& sortie, TDateTime valeur) {
  long long mur;
  if (!VersMurMs(valeur, mur)) return false;
  // Rounding down keeps times before 1970 on their own day.
  const std::tm tm = VersTm(Plancher(mur, 1000));
  char tampon[48];
  std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  sortie += tampon;
  return true;
}

bool AjouterDateHeureXsd(std::string& sortie, TDateTime valeur) {
  long long mur;
  if (!VersMurMs(valeur, mur)) return false;
  const long long secondes = Plancher(mur, 1000);
  // Between 0 and 999 even before 1970, because secondes was rounded down.
  const int ms = static_cast<int>(mur - secondes * 1000);
  const std::tm tm = VersTm(secondes);
  char tampon[96];
  int n = std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (ms) n += std::snprintf(tampon + n, sizeof tampon - n, ".%03d", ms);
  // The text form has no seconds in its offset, so they are dropped here.
  const long long decalage = DecalageLocal(secondes) / 60;
  // The sign is written apart from the digits: -210 minutes gives "-03:30", and -30 would lose its
  // sign if the hours were printed as a signed number.
  const long long absolu = decalage < 0 ? -decalage : decalage;
  std::snprintf(tampon + n, sizeof tampon - n, "%c%02lld:%02lld", decalage < 0 ? '-' : '+', absolu / 60, absolu % 60);
  sortie += tampon;
  return true;
}

}  // namespace tq
