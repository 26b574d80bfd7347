/*
 * Finds the half-board settings by name in the current base's parameters; null without a base or
 * parameters, or when the entry has another type.
 */
#include "evaluator/course/contraintes_communes.h"

#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

const TParametresDemiPension* ParametresDemiPensionCourants() {
  const TNetBase* base = BaseCouranteExistante();
  if (!base || !base->Parametres()) return nullptr;
  return dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
}

}  // namespace tq
