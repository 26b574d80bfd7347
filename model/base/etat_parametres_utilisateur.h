// What the user parameters stream keeps for a base beside its settings
// objects (model/settings/etat_parametres_utilisateur.h): made on first use,
// the planning display choices made again and freed with the base
// parameters, everything released with the base.
#pragma once

namespace tq {

class TSupNetBase;

void CreerTableChoixAffichagePlanning(TSupNetBase* base);
void DetruireTableChoixAffichagePlanning(TSupNetBase* base);
void LibererEtatParametresUtilisateur(TSupNetBase* base);

}  // namespace tq
