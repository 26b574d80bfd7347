/*
 * Converts between an hour's text and its numbers, around a separator fetched from the
 * translations at each call. Reading is lenient and turns an unreadable part into 0, so only the
 * separate form test tells a bad text from a real zero. Writing brings any total into one day.
 */
#include "model/settings/heures.h"

#include <cstdint>

#include "base/chaines/methodes_chaine.h"
#include "base/core/ressources.h"

namespace tq {

namespace {

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits; anything else, or a value beyond 32
// bits, is no number.
int32_t EntierOuZero(std::string texte) {
  TMethodesChaine::SupprimerEspaces(texte);
  size_t i = 0;
  bool negatif = false;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  if (i == texte.size()) return 0;
  int64_t valeur = 0;
  for (; i < texte.size(); ++i) {
    if (!EstChiffre(texte[i])) return 0;
    valeur = valeur * 10 + (texte[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow on a long text. 2^31 itself
    // passes here because -2147483648 fits; without the minus sign the last line turns it into 0.
    if (valeur > int64_t{1} << 31) return 0;
  }
  if (negatif) valeur = -valeur;
  return valeur > INT32_MAX ? 0 : static_cast<int32_t>(valeur);
}

}  // namespace

std::string SeparateurHeure() { return TraduireDefaut("SupConstH"); }

void LireHeure(std::string_view texte, int32_t& heures, int32_t& minutes) {
  const std::string separateur = SeparateurHeure();
  // Searching for an empty separator would match at 0 and send the whole text to the minutes.
  const size_t position = separateur.empty() ? std::string_view::npos : texte.find(separateur);
  if (position == std::string_view::npos) {
    heures = EntierOuZero(std::string(texte));
    minutes = 0;
    return;
  }
  heures = EntierOuZero(std::string(texte.substr(0, position)));
  std::string reste(texte.substr(position + separateur.size()));
  TMethodesChaine::SupprimerEspaces(reste);
  minutes = reste.empty() ? 0 : EntierOuZero(reste);
}

std::string FormaterHeure(int32_t heures, int32_t minutes, char remplissage) {
  int64_t total = int64_t{heures} * 60 + minutes;
  int64_t h = total / 60, m = total % 60;
  // The remainder takes the sign of the total: 0 h and -30 min give h = 0, m = -30, corrected to
  // -1 and 30, then 23 h 30.
  if (m < 0) {
    m += 60;
    --h;
  }
  h %= 24;
  if (h < 0) h += 24;
  std::string texte;
  if (h < 10) texte += remplissage;
  texte += std::to_string(h);
  texte += SeparateurHeure();
  if (m < 10) texte += '0';
  texte += std::to_string(m);
  return texte;
}

bool EstHeureValide(std::string_view texte) {
  const std::string separateur = SeparateurHeure();
  // The exact length must be checked first, as the fixed positions read below depend on it.
  if (separateur.empty() || texte.size() != 4 + separateur.size()) return false;
  const std::string_view minutes = texte.substr(2 + separateur.size());
  return (EstChiffre(texte[0]) || texte[0] == ' ') && EstChiffre(texte[1]) &&
         texte.substr(2, separateur.size()) == separateur && EstChiffre(minutes[0]) && EstChiffre(minutes[1]);
}

}  // namespace tq
