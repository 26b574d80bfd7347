/*
 * Writes doubles with a decimal point whatever the locale, reads them back, and builds on this the
 * debug text of a duration in days, such as "1.5 soit 1 jour 12 heures". VersChaine puts the exact
 * figure first and the breakdown into units after it; DepuisChaine relies on that order and reads
 * only the figure. Special values have fixed texts, handled apart in both directions.
 */
#include "base/temps/formateur_duree.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/core/format.h"

namespace tq {

std::string DoubleVersChainePoint(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Catches negative zero too, so "-0" is never written.
  if (v == 0) return "0";
  char brut[32];
  std::snprintf(brut, sizeof brut, "%.14e", std::fabs(v));
  // brut = "d.dddddddddddddde[+-]xx": 15 significant digits.
  std::string chiffres;
  chiffres += brut[0];
  // Starting at 2 skips the decimal mark, which the locale may have made a comma.
  chiffres.append(brut + 2, 14);
  const int e = std::atoi(brut + 17);
  while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();

  std::string texte = v < 0 ? "-" : "";
  const int avant = e + 1;  // digits before the decimal point
  // Plain notation holds up to 15 digits before the point, or 3 zeros right after it: 0.0001234
  // has avant = -3 and stays plain, 0.00001234 has -4 and becomes "1.234E-5".
  if (avant > 15 || avant < -3) {
    texte += chiffres[0];
    if (chiffres.size() > 1) texte += "." + chiffres.substr(1);
    texte += "E" + std::to_string(e);
  } else if (avant <= 0) {
    texte += "0." + std::string(static_cast<size_t>(-avant), '0') + chiffres;
  } else if (static_cast<size_t>(avant) >= chiffres.size()) {
    // Puts back the trimmed zeros: 1200 has chiffres "12" and avant 4, so two are added.
    texte += chiffres + std::string(static_cast<size_t>(avant) - chiffres.size(), '0');
  } else {
    texte += chiffres.substr(0, static_cast<size_t>(avant)) + "." +
             chiffres.substr(static_cast<size_t>(avant));
  }
  return texte;
}

// The scan settles the accepted form before from_chars runs, since from_chars alone would also
// take "inf" and "nan". Blanks are refused, and v is written only on success.
bool ChainePointVersDouble(const std::string& texte, double& v) {
  size_t i = 0;
  const size_t n = texte.size();
  auto chiffre = [&](size_t k) { return k < n && texte[k] >= '0' && texte[k] <= '9'; };
  bool negatif = false;
  if (i < n && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  const size_t debut = i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." fails.
  size_t nChiffres = 0;
  while (chiffre(i)) ++i, ++nChiffres;
  if (i < n && texte[i] == '.') {
    ++i;
    while (chiffre(i)) ++i, ++nChiffres;
  }
  if (nChiffres == 0) return false;
  if (i < n && (texte[i] == 'e' || texte[i] == 'E')) {
    ++i;
    if (i < n && (texte[i] == '+' || texte[i] == '-')) ++i;
    if (!chiffre(i)) return false;
    while (chiffre(i)) ++i;
  }
  if (i != n) return false;
  // from_chars takes no "+" and reads the exponent's own sign.
  std::string corps = texte.substr(debut);
  // Reading corps[p + 1] is in range because the scan required a digit in the exponent.
  if (size_t p = corps.find_first_of("eE"); p != std::string::npos && corps[p + 1] == '+')
    corps.erase(p + 1, 1);
  double r;
  const auto res = std::from_chars(corps.data(), corps.data() + corps.size(), r);
  // A well-formed number too large for a double, such as "1E999", fails here.
  if (res.ec != std::errc() || res.ptr != corps.data() + corps.size()) return false;
  v = negatif ? -r : r;
  return true;
}

namespace {

struct Unite {
  double multiplicateur;
  const char* singulier;
  const char* pluriel;
};
// Each multiplier is relative to the unit before it, so the order of the rows matters.
constexpr Unite Unites[] = {{1, "jour", "jours"},
                            {24, "heure", "heures"},
                            {60, "minute", "minutes"},
                            {60, "seconde", "secondes"},
                            {1000, "milli-seconde", "milli-secondes"}};

}  // namespace

std::string TFormateurDureePourDebogage::VersChaine(double v) const {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "+ infini" : "- infini";
  if (v == 0) return "0";
  std::string texte = DoubleVersChainePoint(v) + " soit";
  if (v < 0) {
    texte += "- ";
    v = -v;
  }
  for (const Unite& u : Unites) {
    // What is left of one unit is converted to the next: 1.5 gives 1 jour, then 0.5 * 24 = 12
    // heures. Units with a zero count write nothing.
    v *= u.multiplicateur;
    const double n = std::trunc(v);
    if (n == 1) {
      texte += " 1 ";
      texte += u.singulier;
    } else if (n > 1) {
      // "%.0f" writes the digits in full, up to 309 for the largest double.
      char nombre[400];
      std::snprintf(nombre, sizeof nombre, " %.0f ", n);
      texte += nombre;
      texte += u.pluriel;
    }
    v -= n;
  }
  return texte;
}

bool TFormateurDureePourDebogage::DepuisChaine(const std::string& texte, double& valeur) const {
  if (texte == "NAN") {
    valeur = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // Compared before the cut at the first blank, which would leave only the sign.
  if (texte == "+ infini" || texte == "- infini") {
    valeur = texte[0] == '+' ? std::numeric_limits<double>::infinity()
                             : -std::numeric_limits<double>::infinity();
    return true;
  }
  // The figure carries 15 significant digits, so the value read can differ slightly from the one
  // written.
  if (ChainePointVersDouble(texte.substr(0, texte.find(' ')), valeur)) return true;
  // The same NaN as for "NAN": only the returned false tells a failure from a duration without
  // value.
  valeur = std::numeric_limits<double>::quiet_NaN();
  return false;
}

const TFormateurDureePourDebogage& FormateurDureePourDebogage() {
  // Built at the first call, and only once even if several threads arrive together.
  static const TFormateurDureePourDebogage instance;
  return instance;
}

std::string MessageChaineEnDuree(const std::string& texte, const std::string& complement) {
  std::string message = Formater(ChargerRessource(FormateurDuree_RS_ChaineEnDureeImpossible), {texte});
  if (!complement.empty()) message += " " + complement;
  return message;
}

}  // namespace tq
