/*
 * Fills in the starting values of the archive lists: sort keys from a fixed table, date ranges
 * from the clock and settings with zero.
 */
#include "model/settings/archives_defaut.h"

#include <cmath>

#include "replica/parameters/horloge_parametres.h"

namespace tq {

void InitialiserColonnesTriArchives(TypeColonnesTriArchives& colonnes) {
  static constexpr const char* kCles[kNombreListesArchives][2] = {
      {"ColArcCourrierDestinataire", "ColArcCourrierDate"},
      {"ColArcCourrierClasse", "ColArcCourrierDestinataire"},
      {"ColArcSMSDate", "ColArcSMSClasse"},
      {"ColArcSMSDate", "ColArcSMSClasse"},
  };
  for (int i = 0; i < kNombreListesArchives; ++i)
    for (int j = 0; j < 2; ++j) colonnes[i][j] = ChaineVersChaineCourte30(kCles[i][j]);
}

void InitialiserPlagesDatesArchives(TypePlagesDates& plages) {
  // The date part: dates before the origin count their days backwards.
  const TDateTime aujourdhui = std::trunc(MaintenantParametres());
  // One clock reading serves every range, so all lists start on the same day even if midnight
  // passes during the call.
  for (TPlageDates& p : plages) p = {aujourdhui, aujourdhui};
}

void InitialiserReglagesArchives(TypeReglagesArchives& reglages) { reglages.fill(0); }

}  // namespace tq
