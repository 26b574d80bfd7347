// The readers of durations that callers type as text: hours, then a
// separator and a fraction ("," or "." : hundredths of an hour, at most two
// digits) or minutes (any other character), with an optional sign.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

// Result codes of LireDureeEnPlaces.
enum : uint8_t {
  DureeLue = 0,
  DureeSousMinimum = 1,      // clamped to the minimum
  DureeAuDessusMaximum = 2,  // clamped to the maximum
  DureeMalFormee = 3,
  DureeNonEntiere = 4,  // not a whole number of places: truncated
};

// The duration as places of the current base's grid, between minimum and
// maximum. Places is written as the text is read; an empty text (or a lone
// sign) answers 0 and leaves it alone. The bounds are checked after every
// character, so a text stops at the first one that crosses them.
uint8_t LireDureeEnPlaces(std::string_view texte, int32_t minimum, int32_t maximum, int32_t& places);
// The same with the grid's number of places per hour given.
uint8_t LireDureeEnPlacesGrille(std::string_view texte, int32_t minimum, int32_t maximum, int32_t& places,
                                int32_t placesParHeure);

// The duration as signed minutes: hours, one separator (any character), then
// minutes up to 59. Answers 0 or DureeMalFormee (also for a value outside
// 32 bits); minutes is written as the text is read.
uint8_t LireDureeEnMinutes(std::string_view texte, int32_t& minutes);

}  // namespace tq
