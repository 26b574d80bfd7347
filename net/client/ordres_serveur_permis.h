// The network orders the client component accepts from the server. The
// server's changes to the planning reach the client as notifications; the
// classes that carry them belong to the replica, which net/ cannot name, so
// the replica registers them here at start. TNotificationsReseau (a batch of
// notifications) is always allowed; any other order the server sends is
// refused before it runs, and so is a batch holding one that is not allowed.
//
// Registration happens at start-up; the look-ups may run on any thread.
#pragma once

#include <string_view>

#include "base/core/objet.h"

namespace tq {

class TOrdreReseau;

// Allows orders of exactly this class (not of classes derived from it).
void EnregistrerOrdreServeurPermis(TClasse classe);
void RetirerOrdreServeurPermis(TClasse classe);
bool EstOrdreServeurPermis(TClasse classe);
// The class registered under nom (a meta-information name or one of its
// aliases, any case) when it is allowed; none otherwise.
TClasse ClasseOrdreServeurPermise(std::string_view nom);
// Whether ordre and, for a composed command, every order it holds (at any
// depth) are of allowed classes.
bool OrdreServeurPermis(const TOrdreReseau* ordre);

}  // namespace tq
