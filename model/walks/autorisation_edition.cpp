/*
 * Keeps the current and previous modes in two file-local variables, written by
 * RecalculerModeEdition alone, which runs from the hook installed during static initialisation or
 * through MettreAJourAutorisation.
 */
#include "model/walks/autorisation_edition.h"

#include "net/autorisation/autorisation.h"

namespace tq {

namespace {

uint8_t modeEdition = kModeModification;
uint8_t modeEditionPrecedent = kModeModification;

// Whoever links the mode follows the client's flag from the start.
[[maybe_unused]] const bool gCrochetInstalle =
    (InstallerCrochetModificationAutorisee([](bool autorisee) { RecalculerModeEdition(autorisee); }), true);

}  // namespace

uint8_t ModeEdition() { return modeEdition; }
uint8_t ModeEditionPrecedent() { return modeEditionPrecedent; }

void RecalculerModeEdition(bool modificationAutorisee) {
  // Saved before the overwrite; two calls in a row with the same flag make both modes equal.
  modeEditionPrecedent = modeEdition;
  modeEdition = modificationAutorisee ? kModeModification : kModeConsultation;
}

void MettreAJourAutorisation() { RecalculerModeEdition(ModificationAutorisee()); }

}  // namespace tq
