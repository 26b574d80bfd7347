/*
 * Tells whether a room is protected by moving the resources cursor to it and then putting the
 * cursor back.
 */
#include "services/framework/protection_salle.h"

#include "base/xi/curseur_xi.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/ressource.h"

namespace tq {

bool EstSalleProtegeePourService(uint32_t salle) {
  TNetRessource* ressources = TableRessourcesCourante();
  if (!ressources || !salle || !ressources->ExisteArticle(salle)) return false;
  ressources->SauverPosition();
  // The protection test concerns the current room, so the read must succeed first.
  const bool protegee = XiLire(ressources->GetXi(), salle) && EstSalleCouranteProtegee();
  ressources->RestaurerPosition();
  return protegee;
}

}  // namespace tq
