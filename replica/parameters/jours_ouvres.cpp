/*
 * Keeps the set of working days as bits 1 to 7 of a byte, with their count cached beside it. The
 * conversions walk the days in order through EstJourOuvre, and those starting from a place also
 * need the current base's grid.
 */
#include "replica/parameters/jours_ouvres.h"

#include "replica/parameters/grille.h"

namespace tq {

void TJoursOuvres::SetJoursOuvres(TypeEnsembleJours jours) {
  if (jours == jours_) return;
  jours_ = jours;
  nombre_ = CompterJoursOuvres();
}

int32_t TJoursOuvres::CompterJoursOuvres() const {
  int32_t n = 0;
  for (int jour = 1; jour <= 7; ++jour) n += EstJourOuvre(jour) ? 1 : 0;
  return n;
}

// Bit 0 is never looked at: the default 126 is bits 1 to 6.
bool TJoursOuvres::EstJourOuvre(int jour) const { return jour >= 1 && jour <= 7 && (jours_ >> jour & 1) != 0; }

bool TJoursOuvres::EstJourOuvreDate(TDateTime date) const { return EstJourOuvre(TJourTQ::GetJourSemaine(date)); }

int TJoursOuvres::GetPremierJourOuvre() const {
  for (int jour = 1; jour <= 7; ++jour)
    if (EstJourOuvre(jour)) return jour;
  return 1;
}

int TJoursOuvres::GetDernierJourOuvre() const {
  for (int jour = 7; jour >= 1; --jour)
    if (EstJourOuvre(jour)) return jour;
  return 1;
}

int TJoursOuvres::JourOuvreDepuis(int32_t indice, int debut) const {
  if (indice < 0) return 1;
  for (int jour = debut < 1 ? 1 : debut; jour <= 7; ++jour) {
    if (!EstJourOuvre(jour)) continue;
    // With days 1, 2 and 4 worked, index 2 from day 1 passes 1 and 2, skips 3 and returns 4.
    if (indice-- == 0) return jour;
  }
  return 1;
}

int TJoursOuvres::GetJourOuvreDIndice(int32_t indice) const { return JourOuvreDepuis(indice, 1); }

int32_t TJoursOuvres::GetIndiceJourOuvre(int jour, int debut) const {
  int32_t indice = jour - debut;
  // With only day 3 off, day 5 from day 1 gives 4 - 1 = 3.
  for (int j = debut; j < jour; ++j) indice -= EstJourOuvre(j) ? 0 : 1;
  return indice;
}

int TJoursOuvres::GetJourDePlaceDepuis(int32_t place, int premierJour) const {
  // Division truncates toward zero, so place -5 would otherwise pass for index 0.
  if (place < 0) return 1;
  return JourOuvreDepuis(place / GrilleCourante().NbPlacesParJour(), premierJour);
}

std::string TJoursOuvres::GetLibelleJoursOuvres() const {
  std::string texte;
  for (int jour = 1; jour <= 7; ++jour) {
    if (!EstJourOuvre(jour)) continue;
    if (!texte.empty()) texte += ", ";
    texte += TJourTQ::GetNomJour(jour, true, false, false);
  }
  return texte;
}

}  // namespace tq
