// TJoursOuvres: the working days of the weekly grid (days 1 Monday to 7
// Sunday) and the conversions between a place, its day and the day's index
// among the working days. The time parameters own one; it gives the grid
// its number of days.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet.h"
#include "base/temps/date_heure.h"
#include "replica/parameters/jour_tq.h"

namespace tq {

class TJoursOuvres : public TObject {
 public:
  TQ_CLASSE(TJoursOuvres, TObject)
  // Monday to Saturday.
  static constexpr TypeEnsembleJours kLundiASamedi = 126;

  TJoursOuvres() = default;

  TypeEnsembleJours GetJoursOuvres() const { return jours_; }
  // Stores a different set and recounts it.
  void SetJoursOuvres(TypeEnsembleJours jours);
  int32_t GetNombreJoursOuvres() const { return nombre_; }
  // The days 1 to 7 of the set.
  int32_t CompterJoursOuvres() const;

  // False outside 1 to 7.
  bool EstJourOuvre(int jour) const;
  bool EstJourOuvreDate(TDateTime date) const;
  // 1 when there is no working day.
  int GetPremierJourOuvre() const;
  int GetDernierJourOuvre() const;
  // The working day of index n (from 0, in day order); 1 out of range.
  int GetJourOuvreDIndice(int32_t indice) const;
  // The index of jour among the working days counted from debut: (jour −
  // debut) less the days off from debut to jour − 1.
  int32_t GetIndiceJourOuvre(int jour, int debut) const;
  // The day on which a place lies: the working day of index place div places
  // per day (the current base's grid), counted from premierJour; 1 when the
  // place lies beyond the working days.
  int GetJourDePlaceDepuis(int32_t place, int premierJour) const;
  int GetJourDePlace(int32_t place) const { return GetJourDePlaceDepuis(place, 1); }
  // The full names of the working days in day order, joined by ", ".
  std::string GetLibelleJoursOuvres() const;

 private:
  // The working day of index n among the days from debut; 1 out of range.
  int JourOuvreDepuis(int32_t indice, int debut) const;

  TypeEnsembleJours jours_ = kLundiASamedi;
  int32_t nombre_ = 6;
};

}  // namespace tq
