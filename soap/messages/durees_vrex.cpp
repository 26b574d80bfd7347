#include "soap/messages/durees_vrex.h"

#include <cstdint>
#include <limits>

#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Strips spaces and control characters at both ends, then the sign; false
// when nothing is left to read.
bool PreparerDuree(std::string_view& texte, int& signe) {
  auto blanc = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!texte.empty() && blanc(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && blanc(texte.back())) texte.remove_suffix(1);
  signe = 1;
  if (!texte.empty() && (texte.front() == '+' || texte.front() == '-')) {
    if (texte.front() == '-') signe = -1;
    texte.remove_prefix(1);
  }
  return !texte.empty();
}

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint8_t LireDureeEnPlacesGrille(std::string_view texte, int32_t minimum, int32_t maximum, int32_t& places,
                                int32_t placesParHeure) {
  int signe;
  if (!PreparerDuree(texte, signe)) return DureeLue;
  // A grid finer than a minute would make a place last 0 minutes.
  const int64_t longueur = placesParHeure > 0 && placesParHeure <= 60 ? 60 / placesParHeure : 1;
  // 64 bits: the bounds stop the reading long before the hours could overflow.
  int64_t heures = 0, fraction = 0, diviseur = 0;
  bool separe = false, decimal = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (EstChiffre(c)) {
      if (!separe) {
        heures = 10 * heures + (c - '0');
      } else {
        fraction = 10 * fraction + (c - '0');
        diviseur /= 10;
      }
    } else {
      if (separe) return DureeMalFormee;
      separe = true;
      decimal = c == ',' || c == '.';
      diviseur = 100;
    }
    const bool dernier = i + 1 == texte.size();
    int64_t minutes;
    if (decimal) {
      if (fraction > 99) return DureeMalFormee;
      minutes = fraction * diviseur * 60 / 100 + 60 * heures;
    } else {
      if (fraction > 59) return DureeMalFormee;
      minutes = 60 * heures + fraction;
    }
    uint8_t code = DureeLue;
    if (dernier && minutes % longueur != 0) code = DureeNonEntiere;
    int64_t valeur = minutes / longueur * signe;
    if ((signe > 0 || dernier) && valeur > maximum) {
      valeur = maximum;
      code = DureeAuDessusMaximum;
    }
    if ((signe < 0 || dernier) && valeur < minimum) {
      valeur = minimum;
      code = DureeSousMinimum;
    }
    // The bound in the direction of the sign is checked at every character,
    // so valeur is within 32 bits here.
    places = static_cast<int32_t>(valeur);
    if (code != DureeLue) return code;
  }
  return DureeLue;
}

uint8_t LireDureeEnPlaces(std::string_view texte, int32_t minimum, int32_t maximum, int32_t& places) {
  return LireDureeEnPlacesGrille(texte, minimum, maximum, places, NombrePlacesParHeure());
}

uint8_t LireDureeEnMinutes(std::string_view texte, int32_t& minutes) {
  int signe;
  if (!PreparerDuree(texte, signe)) return DureeLue;
  int64_t heures = 0, mins = 0;
  bool separe = false;
  for (const char c : texte) {
    if (EstChiffre(c)) {
      (separe ? mins : heures) = 10 * (separe ? mins : heures) + (c - '0');
    } else {
      if (separe) return DureeMalFormee;
      separe = true;
    }
    if (mins > 59) return DureeMalFormee;
    const int64_t valeur = signe * (60 * heures + mins);
    if (valeur > std::numeric_limits<int32_t>::max() || valeur < std::numeric_limits<int32_t>::min())
      return DureeMalFormee;
    minutes = static_cast<int32_t>(valeur);
  }
  return DureeLue;
}

}  // namespace tq
