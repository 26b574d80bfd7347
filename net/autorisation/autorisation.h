// The connection status asked for and granted at login, and the
// process-wide flag that says whether the logged-in user may change the base.
// The client window sets the flag after each login; the rights read it.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace tq {

// One byte on the wire.
enum TypeStatutConnection : uint8_t {
  AutoriseModif = 0,
  AutoriseModifRestreinte = 1,
  AutoriseConsult = 2,
  DemandeModif = 3,
  DemandeModifRestreinte = 4,
  DemandeConsult = 5,
  NonAutorise = 6,
  DemandeInvite = 7,
  DemandeAdmin = 8,
  DemandeAutomatique = 9,
};

// True for the granted statuses that allow changes (the values below 2).
inline bool StatutAutoriseModification(TypeStatutConnection statut) { return statut < AutoriseConsult; }

// False when the program starts. Each set, changed or not, is told to the
// hook with the new value.
bool ModificationAutorisee();
void SetModificationAutorisee(bool valeur);

// Installed by the data model, whose editing mode follows the flag; none
// (the default) tells nobody. Answers the hook it replaces.
using TCrochetModificationAutorisee = std::function<void(bool autorisee)>;
TCrochetModificationAutorisee InstallerCrochetModificationAutorisee(TCrochetModificationAutorisee crochet);

}  // namespace tq
