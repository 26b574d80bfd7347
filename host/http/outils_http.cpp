/*
 * Formats and reads HTTP dates, encodes Base64, decodes URL text, escapes text for JavaScript and
 * searches parameter lists. The functions hold no state between calls: text comes in as views, and
 * results go out as new strings, values or additions to the caller's string. The two date
 * functions share one fixed layout, so a change to the positions written by FormaterDateHttp must
 * be matched in LireDateHttp. ChercherParametre relies on EgauxSansCasseAnsi for names and on
 * DecoderUrl for values.
 */
#include "host/http/outils_http.h"

#include <cmath>

#include "base/text/casse.h"

namespace tq {

namespace {

// Names of three letters laid end to end, so entry k starts at k * 3; the week starts on Monday.
constexpr std::string_view kJoursHttp = "MonTueWedThuFriSatSun";
constexpr std::string_view kMoisHttp = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Fills the digits from right to left, padding with zeros: 6 on 2 digits gives "06", and 1994 on 4
// gives "1994". Digits beyond the width are dropped. The buffer limits chiffres to 8, and n must
// not be negative.
void AjouterChiffresHttp(std::string& s, int n, int chiffres) {
  char t[8];
  for (int i = chiffres - 1; i >= 0; --i) {
    t[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  s.append(t, static_cast<size_t>(chiffres));
}

// An integer, or 0 when the text does not read as one.
int EntierDateHttp(std::string_view texte, size_t debut, size_t taille) {
  // A text too short for the field reads as 0; substr would throw for a start past the end.
  if (debut >= texte.size()) return 0;
  std::string_view v = texte.substr(debut, taille);
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  bool negatif = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negatif = v[i++] == '-';
  if (i == v.size()) return 0;
  int n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return 0;
    // Callers ask for at most 4 characters, so n cannot overflow.
    n = n * 10 + (v[i] - '0');
  }
  return negatif ? -n : n;
}

// The value 0 to 15 of a hexadecimal digit in either case, or -1 for another character, which
// DecoderUrl uses to leave a malformed escape as it stands.
int ValeurHexaHttp(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view ElaguerHttp(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EgauxSansCasseAnsi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MinusculeAnsi(a[i]) != MinusculeAnsi(b[i])) return false;
  return true;
}

// Works in one pass and never decodes its own output: "%2541" gives "%41", not "A". An incomplete
// or invalid escape, such as "%4" at the end or "%zz", is copied unchanged.
std::string DecoderUrl(std::string_view v, bool plusEnBlanc) {
  std::string s;
  s.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    int h, l;
    if (v[i] == '+' && plusEnBlanc) {
      s += ' ';
    } else if (v[i] == '%' && i + 2 < v.size() && (h = ValeurHexaHttp(v[i + 1])) >= 0 &&
               (l = ValeurHexaHttp(v[i + 2])) >= 0) {
      // For "%41", h is 4 and l is 1, so the byte is 4 * 16 + 1 = 65, "A".
      s += static_cast<char>(h * 16 + l);
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    } else {
      s += v[i];
    }
  }
  return s;
}

std::string FormaterDateHttp(TDateTime d) {
  int annee, mois, jour, heure, minute, seconde, ms;
  DecoderDate(d, annee, mois, jour);
  DecoderTemps(d, heure, minute, seconde, ms);
  // Day 0 (30/12/1899) was a Saturday.
  long long n = static_cast<long long>(std::trunc(d));
  // Day 2 (01/01/1900) was a Monday and gives 0. Day 0 gives -2, then 5, the position of "Sat".
  // The added 7 is needed because the remainder of a negative number is negative in C++.
  long long k = ((n - 2) % 7 + 7) % 7;
  std::string s;
  s.reserve(25);
  s += kJoursHttp.substr(static_cast<size_t>(k) * 3, 3);
  s += ", ";
  AjouterChiffresHttp(s, jour, 2);
  s += ' ';
  // Months count from 1: November, 11, starts at 30.
  s += kMoisHttp.substr(static_cast<size_t>(mois - 1) * 3, 3);
  s += ' ';
  AjouterChiffresHttp(s, annee, 4);
  s += ' ';
  AjouterChiffresHttp(s, heure, 2);
  s += ':';
  AjouterChiffresHttp(s, minute, 2);
  s += ':';
  AjouterChiffresHttp(s, seconde, 2);
  return s;
}

TDateTime LireDateHttp(std::string_view t) {
  // Positions in "Sun, 06 Nov 1994 08:49:37": day 5, month 8, year 12, hour 17, minute 20, second
  // 23. The weekday and the separators are not checked.
  int jour = EntierDateHttp(t, 5, 2);
  std::string_view nom = t.size() > 8 ? t.substr(8, 3) : std::string_view();
  // One of the twelve names exactly: letters across two names ("anF") are
  // no month.
  int mois = 0;
  for (size_t k = 0; nom.size() == 3 && k < 12 && mois == 0; ++k)
    if (kMoisHttp.substr(k * 3, 3) == nom) mois = static_cast<int>(k) + 1;
  // Missing fields read as 0, so a text that ends after the year gives midnight, while a missing
  // day or an unknown month reaches EncoderDate as 0.
  int annee = EntierDateHttp(t, 12, 4);
  int heure = EntierDateHttp(t, 17, 2);
  int minute = EntierDateHttp(t, 20, 2);
  int seconde = EntierDateHttp(t, 23, 2);
  return DateEtHeureHttp(EncoderDate(annee, mois, jour), EncoderTemps(heure, minute, seconde, 0));
}

// With date -1 (29/12/1899) and heure 0.25 (six o'clock), the result is -1.25; adding would give
// -0.75, a different time on day 0.
TDateTime DateEtHeureHttp(TDateTime date, TDateTime heure) { return date < 0 ? date - heure : date + heure; }

// Each group of 3 bytes forms a 24-bit number that is cut into four 6-bit indexes of the alphabet.
std::string EncoderBase64(std::string_view texte) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve((texte.size() + 2) / 3 * 4);
  size_t i = 0;
  // The cast through uint8_t keeps bytes from 0x80 up from being sign-extended, which would fill
  // the upper bits of the group.
  auto octet = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(texte[k])); };
  for (; i + 3 <= texte.size(); i += 3) {
    uint32_t v = octet(i) << 16 | octet(i + 1) << 8 | octet(i + 2);
    s += kAlphabet[v >> 18];
    s += kAlphabet[(v >> 12) & 63];
    s += kAlphabet[(v >> 6) & 63];
    s += kAlphabet[v & 63];
  }
  size_t reste = texte.size() - i;
  if (reste) {
    // The absent bytes count as zero. "M" alone (77) gives indexes 19 and 16, hence "TQ=="; two
    // bytes give three letters and one "=".
    uint32_t v = octet(i) << 16 | (reste == 2 ? octet(i + 1) << 8 : 0);
    s += kAlphabet[v >> 18];
    s += kAlphabet[(v >> 12) & 63];
    s += reste == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

void AjouterChaineJavaScript(std::string& dest, std::string_view texte, size_t max) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : texte) {
    // The unsigned value keeps accented letters (0x80 and up) out of the control character test
    // and makes the shift a valid index into kHex.
    auto o = static_cast<uint8_t>(ch);
    char unite[4];
    size_t n = 0;
    if (ch == '\\' || ch == '"' || ch == '\'') {
      unite[n++] = '\\';
      unite[n++] = ch;
    } else if (o < 0x20 || o == 0x7F || ch == '<' || ch == '>' || ch == '&') {
      // "<" (0x3C) becomes the four characters \x3C.
      unite[n++] = '\\';
      unite[n++] = 'x';
      unite[n++] = kHex[o >> 4];
      unite[n++] = kHex[o & 15];
    } else {
      unite[n++] = ch;
    }
    // max limits the whole of dest, including what it held before the call. The first unit that
    // does not fit ends the copy, even if a later, shorter one would fit.
    if (max != std::string::npos && dest.size() + n > max) return;
    dest.append(unite, n);
  }
}

// The first pair with the name wins, and valeur is left untouched when none matches. The name is
// compared as it stands in the text, without decoding.
bool ChercherParametre(std::string_view paires, std::string_view nom, std::string& valeur) {
  // The bound is inclusive because a final "&" puts debut at the very end, where substr still
  // gives an empty pair.
  for (size_t debut = 0; debut <= paires.size();) {
    size_t et = paires.find('&', debut);
    std::string_view paire = paires.substr(debut, et == std::string_view::npos ? std::string_view::npos : et - debut);
    size_t egal = paire.find('=');
    if (egal != std::string_view::npos && EgauxSansCasseAnsi(paire.substr(0, egal), nom)) {
      // Decoding comes after the split, so "%26" in a value does not end the pair. Only the first
      // "=" separates: "a=b=c" gives "b=c".
      valeur = DecoderUrl(paire.substr(egal + 1), true);
      return true;
    }
    if (et == std::string_view::npos) break;
    debut = et + 1;
  }
  return false;
}

}  // namespace tq
