// The authorisation mode: whether the connected user may change the base
// (modification) or only read it (consultation), with the mode it had before
// its last change. The mode follows the login's flag of the client
// (net/autorisation): every set of that flag recomputes it. Process-wide, on
// the main thread only.
#pragma once

#include <cstdint>

namespace tq {

inline constexpr uint8_t kModeModification = 1;
inline constexpr uint8_t kModeConsultation = 2;

// 1 when the program starts, for both.
uint8_t ModeEdition();
uint8_t ModeEditionPrecedent();
inline bool EstModeEditionConsultation() { return ModeEdition() == kModeConsultation; }

// The mode becomes the previous mode; then 1 when modification is held,
// else 2.
void RecalculerModeEdition(bool modificationAutorisee);
// From the last login reply: modification for an access level below 2.
void MettreAJourAutorisation();

}  // namespace tq
