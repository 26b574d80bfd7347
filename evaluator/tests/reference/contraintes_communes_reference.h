// What the reference engine's constraint kinds share: the genre of a
// relation's resource and the declaration of a kind into its slot.
#pragma once

#include <cstdint>

#include "evaluator/tests/reference/contexte_reference.h"
#include "evaluator/tests/reference/evaluation_reference.h"
#include "model/entities/ressource.h"

namespace tq::reference {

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
