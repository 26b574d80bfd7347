// The fixed constants of the packet cipher's key texts and of the text
// scrambler. Both ends of a connection, and every reader of a scrambled field
// stored on another machine, must use these same values: they are never
// settings. The Python references of the tests read them from this file, so
// keep each on its own line in the form below.
#pragma once

#include <cstdint>

namespace tq {

// Key texts of the login handshake.
inline constexpr char kCleDelimiteur = '#';
inline constexpr char kCleSeparateur = '|';
inline constexpr char kCleSeparateurMotDePasse = '~';

// TSuitePseudoAleatoire: register start values, counter start values, the
// value at which the first counter restarts at 0, and the pool size (words).
inline constexpr uint16_t kSuiteDepartR1 = 0x3A5C;
inline constexpr uint16_t kSuiteDepartR2 = 0x91E7;
inline constexpr uint16_t kSuiteDepartR3 = 0x5D2B;
inline constexpr uint16_t kSuiteDepartR4 = 0xC46F;
inline constexpr uint16_t kSuiteDepartC1 = 0x1357;
inline constexpr uint16_t kSuiteDepartC2 = 0x2468;
inline constexpr uint16_t kSuiteRemiseAZeroC1 = 0x7FFF;
inline constexpr uint16_t kSuiteTailleReserve = 61;

}  // namespace tq
