// The planning display choices of the user: for each resource genre that has
// a planning (teachers 0, groupings 1, classes 2, rooms 5), which of its
// eight items (0 to 7) are shown and in which order. One small record table
// per base, made with the base parameters and carried in the user
// parameters stream as a raw list (count, record size 8, the records in
// display order).
#pragma once

#include <cstdint>

#include "base/version/version.h"

namespace tq {

class TStream;
class TSupNetBase;

struct TypeChoixAffichagePlanning {
  uint8_t Genre;
  uint8_t Information;
  uint8_t Affichee;
  uint8_t Reserve;
  int32_t Rang;
};
static_assert(sizeof(TypeChoixAffichagePlanning) == 8);

// Index 1: (Genre, Information), unique; index 2: (Genre, Rang).
inline constexpr int kIndexChoixInformation = 1;
inline constexpr int kIndexChoixRang = 2;

// Made again empty / freed with the base parameters:
// CreerTableChoixAffichagePlanning, DetruireTableChoixAffichagePlanning
// (model/base/unites_modele.h).
// The table's buffer, none before it is made.
TypeChoixAffichagePlanning* TableChoixAffichagePlanning(TSupNetBase* base);

// The default choices, every item shown (the table made when missing).
void InitialiserChoixAffichagePlanning(TSupNetBase* base);
// False, nothing changed, when the list header cannot be read or its record
// size is not 8 (the caller then takes the defaults). A count of 0 gives the
// defaults; otherwise the table holds the stored records, and a list cut
// short or refused in the middle leaves the stream at its stored end (at
// most the stream's end). version: the stored version of the user
// parameters; below 4.0.99 the items added since are put in.
bool LireChoixAffichagePlanning(TSupNetBase* base, TStream& flux, const TypeVersion& version);
bool EcrireChoixAffichagePlanning(TSupNetBase* base, TStream& flux);

}  // namespace tq
