#include "model/settings/reglages_globaux.h"

#include "model/base/sup_net_base.h"
#include "model/settings/etat_parametres_utilisateur.h"

namespace tq {

TReglagesGlobauxUtilisateur& ReglagesGlobauxDe(TSupNetBase* base) { return EtatParametresUtilisateurDe(base).Reglages; }

TReglagesGlobauxUtilisateur& GetReglagesGlobaux() { return ReglagesGlobauxDe(GetBaseCourante()); }

}  // namespace tq
