/*
 * Compares, counts, prints and orders week sets through their 64-bit form, where bit n is week n.
 * Equality and order mask out the bits that are no week, but the count keeps bits 53 to 55, so
 * equal domains can have different counts.
 */
#include "base/domaines/domaine_hebdomadaire.h"

#include <bit>

namespace tq {

bool DomainesEgaux(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b) {
  return ((DomaineVersInt64(a) ^ DomaineVersInt64(b)) & MASQUE_SEMAINES_VALIDES) == 0;
}

int NombreSemainesDomaine(const TypeDomaineHebdomadaire& d) {
  return std::popcount(static_cast<uint64_t>(DomaineVersInt64(d)) & ~uint64_t{1});
}

std::string DomaineVersChaine(const TypeDomaineHebdomadaire& d) {
  std::string texte;
  int longueur = 0;
  // Runs one step past week 52, where Contient is false, to close a run ending there.
  for (int j = SEMAINE_MINIMUM; j <= SEMAINE_MAXIMUM + 1; ++j) {
    if (d.Contient(j)) {
      ++longueur;
      continue;
    }
    if (longueur == 0) continue;
    if (!texte.empty()) texte += ',';
    if (longueur > 1) texte += std::to_string(j - longueur) + "..";
    texte += std::to_string(j - 1);
    longueur = 0;
  }
  return "[" + texte + "]";
}

int ComparerDomaines(const TypeDomaineHebdomadaire& a, const TypeDomaineHebdomadaire& b) {
  const uint64_t x = static_cast<uint64_t>(DomaineVersInt64(a));
  const uint64_t difference = (x ^ static_cast<uint64_t>(DomaineVersInt64(b))) & MASQUE_SEMAINES_VALIDES;
  if (difference == 0) return 0;
  // {1,3} against {1,2} first differs at week 2, which a lacks: 1. An empty domain therefore sorts
  // last.
  return (x >> std::countr_zero(difference)) & 1 ? -1 : 1;
}

}  // namespace tq
