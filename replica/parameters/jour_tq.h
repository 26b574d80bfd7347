// TJourTQ: the days of the week, numbered 1 (Monday) to 7 (Sunday), the
// one-byte day sets (bit d for day d), the dates of a weekday in a week and
// the names of the days. The host sits above the replica: the time
// parameters, the value types and the working days share this unit.
#pragma once

#include <cstdint>
#include <string>

#include "base/meta/classes_finalisables.h"
#include "base/temps/date_heure.h"

namespace tq {

using TypeEnsembleJours = uint8_t;

class TJourTQ : public TClasseNonInstanciable {
 public:
  // Days 1 to 7 give 0 to 6.
  static int GetIndiceJour(int jour) { return jour - 1; }
  static int32_t EnsembleVersEntier(TypeEnsembleJours jours) { return jours; }
  // The low byte.
  static TypeEnsembleJours EntierVersEnsemble(int32_t valeur) { return static_cast<TypeEnsembleJours>(valeur); }
  // 1 to 7 (day 0 of the platform, 30 December 1899, is a Saturday).
  static int GetJourSemaine(TDateTime date);
  // The date of that weekday in the date's week (weeks begin on Monday);
  // the time of day is kept.
  static TDateTime GetDateJourMemeSemaine(int jour, TDateTime date);
  // The date of that weekday in week n counted from the date's week (n = 1
  // is that week).
  static TDateTime GetDateJourSemaine(int jour, int semaine, TDateTime date);
  // The translated name of the day ("SupConstLundi" ... "SupConstDimanche";
  // the short form "SupConstLun.4" ...), with a capital first letter or in
  // capitals when asked; empty for a day outside 1 to 7.
  static std::string GetNomJour(int jour, bool complet = true, bool capitale = false, bool majuscules = false);
};

}  // namespace tq
