// The sets of the settings that the timetable base creates by name.
#include "model/base/unites_modele.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_site.h"

namespace tq {

// Returns null for a name that matches none of the four sets, so the caller has to test the
// result. The tests are independent, not an else chain: the kNom values must stay distinct, or a
// second match would replace the set just made.
TParametresBase* CreerEnsembleParametresModele(const std::string& nom, TNetBase* base) {
  TParametresBase* ensemble = nullptr;
  if (nom == TParametresDemiPension::kNom) ensemble = Nouveau<TParametresDemiPension>(base);
  if (nom == TParametresLibelleHeure::kNom) ensemble = Nouveau<TParametresLibelleHeure>(base);
  if (nom == TParametresConfiguration::kNom) ensemble = Nouveau<TParametresConfiguration>(base);
  if (nom == TParametresSite::kNom) ensemble = Nouveau<TParametresSite>(base);
  return ensemble;
}

}  // namespace tq
