// The text form of an hour of the grid's labels: two digits of hours, the
// hour separator (the translation of "SupConstH") and two digits of minutes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The translated hour separator (empty without a language module).
std::string SeparateurHeure();

// Splits at the first separator: hours before, minutes after ("0" when
// nothing follows); without separator the whole text gives the hours. Both
// parts are trimmed; a part that is no number gives 0.
void LireHeure(std::string_view texte, int32_t& heures, int32_t& minutes);
// Any number of minutes, negative ones too, is carried into the hours; the
// hours are taken modulo 24 and padded on the left with remplissage to two
// characters; then the separator and the minutes on two digits.
std::string FormaterHeure(int32_t heures, int32_t minutes, char remplissage);
// Two characters, the separator, two digits: the first a digit or a blank,
// the others digits.
bool EstHeureValide(std::string_view texte);

inline void LireLibelleHeure(std::string_view texte, int32_t& heures, int32_t& minutes) {
  LireHeure(texte, heures, minutes);
}
inline std::string EcrireLibelleHeure(int32_t heures, int32_t minutes, char remplissage) {
  return FormaterHeure(heures, minutes, remplissage);
}

}  // namespace tq
