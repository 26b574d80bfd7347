// What the reference engine's constraint kinds share: the genre of a
// relation's resource, the half-board settings and the declaration of a
// kind into its slot.
#pragma once

#include <cstdint>

#include "evaluator/tests/reference/contexte_reference.h"
#include "evaluator/tests/reference/evaluation_reference.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq::reference {

inline const TParametresDemiPension* DemiPensionReference() {
  const TNetBase* base = BaseCouranteExistante();
  if (!base || !base->Parametres()) return nullptr;
  return dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
}

inline uint8_t GenreDeRelation(const TRelationCoursTQ* r) { return r ? r->Enregistrement.GenreRessource : 0xFF; }

template <class T>
TContrainteEval* NouvelleContrainte() {
  return new T;
}

inline bool DeclarerContrainteReference(int rang, const TClasseContrainte& classe) {
  DeclarerClasseContrainte(rang, &classe);
  return true;
}

}  // namespace tq::reference
