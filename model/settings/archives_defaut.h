// The defaults of the four archive lists of sent letters and sent SMS that
// the user parameters keep: the two sort columns of each list, a date range
// and one setting. Lists 0 and 1 are the letters', 2 and 3 the SMS'.
#pragma once

#include <array>
#include <cstdint>

#include "base/chaines/chaine_courte.h"
#include "base/temps/date_heure.h"

namespace tq {

inline constexpr int kNombreListesArchives = 4;

struct TPlageDates {
  TDateTime Debut = 0;
  TDateTime Fin = 0;
  bool operator==(const TPlageDates&) const = default;
};

// Two translation keys naming columns, the first sort column first.
using TypeColonnesTriArchive = std::array<Type_ChaineCourte30, 2>;
using TypeColonnesTriArchives = std::array<TypeColonnesTriArchive, kNombreListesArchives>;
using TypePlagesDates = std::array<TPlageDates, kNombreListesArchives>;
using TypeReglagesArchives = std::array<int32_t, kNombreListesArchives>;

// Each key zero-filled to 30 characters.
void InitialiserColonnesTriArchives(TypeColonnesTriArchives& colonnes);
// Both dates of every range: today, from the clock of the parameter sets.
void InitialiserPlagesDatesArchives(TypePlagesDates& plages);
void InitialiserReglagesArchives(TypeReglagesArchives& reglages);

}  // namespace tq
