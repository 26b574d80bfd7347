// The user parameters stream as a whole: the 256-byte header
// (entete_parametres_utilisateur.h), then the body's 87 items in their
// order, each a block of a fixed size or a sub-stream of its own unit, gated
// by the stored version (any layout from 3.1.99 read) and given its default
// when absent or unreadable, then a 4-byte block "FIN" that nothing reads.
// The writer writes the current layout (7.0.7 build 5).
//
// Everything works on the given base (made the current one meanwhile when
// the application holds it): its user settings, the settings beside them,
// its tables' per-article flags, its visibility tables, the occupation
// totals' settings and excluded places, and the print definitions.
#pragma once

#include "model/base/unites_modele.h"

namespace tq {

struct IProgression;
class TStream;
class TSupNetBase;

// InitialiserParametresUtilisateur, LireParametresUtilisateur and
// EcrireParametresUtilisateur: model/base/unites_modele.h.

// After a read and after the defaults: the missing visibility preferences
// added and every visibility computed again; after a stream of 6.0.4 or
// 6.0.5, a message when a visible course lacks relations over its unlocked
// weeks.
void VerifierParametresUtilisateurCharges(TSupNetBase* base);

}  // namespace tq
