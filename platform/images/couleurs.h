// Colours as the platform's graphics keep them: a 32-bit value, 0x00BBGGRR
// for a plain colour, or a system colour (high bit set, the low byte naming
// one of the platform's element colours).
#pragma once

#include <cstdint>

namespace tq {

using TColor = int32_t;

// A system colour becomes the RGB value of its element under the platform's
// default scheme (a fixed table: there is no desktop scheme to ask here; an
// unknown element gives black); any other value is returned as it is.
TColor CouleurVersRGB(TColor couleur);

}  // namespace tq
