// The texts of weighting durations that the course operations show: a
// weighting value counts 36000 for one hour (600 a minute, 10 a second) and
// is written in one of the display formats 0 to 10 (another format gives
// the empty text).
#pragma once

#include <cstdint>
#include <string>

namespace tq {

// The current article of the current base's weighting table; empty without
// one. Format 0 is the base's default display format of durations. With
// sansUneHeure the value of one hour gives the empty text.
std::string TexteDureePonderation(uint8_t format, bool sansUneHeure);
// The same for a given value; format 0 is formatParDefaut.
std::string TexteDureeValeurPonderation(uint32_t valeur, uint8_t format, bool sansUneHeure, uint8_t formatParDefaut);

}  // namespace tq
