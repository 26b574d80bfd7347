// The administrator identified on the main window, as the SOAP front's login
// check reads it.
#pragma once

#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {

// The administrator identified on the main window.
struct IUtilisateurConnecte {
  virtual ~IUtilisateurConnecte() = default;
  // Null when none.
  virtual const TypeUtilisateur* GetUtilisateurConnecte() const = 0;
  // Locks the window without one, unlocks it with one.
  virtual void SetUtilisateurConnecte(const TypeUtilisateur* utilisateur) = 0;
  // The connected user's identifier, or an empty one.
  virtual TypeIdentifiantCrypte GetIdentiteUtilisateurConnecte() const = 0;
};

}  // namespace tq
