// What the course evaluator's constraint kinds share: the base's settings
// they read, the genre of a relation's resource, and the declaration of a
// kind into its slot of the course evaluator.
#pragma once

#include <cstdint>
#include <memory>

#include "evaluator/engine/contexte.h"
#include "evaluator/engine/evaluation.h"

namespace tq {

class TParametresDemiPension;

// The current base's half-board settings; none without a base.
const TParametresDemiPension* ParametresDemiPensionCourants();

// The genre of the relation's resource, as the relation record copies it.
inline uint8_t GenreRelation(const TRelationCoursTQ* r) { return r ? r->Enregistrement.GenreRessource : 0xFF; }
inline bool EstGenreClasseTDOption(uint8_t g) { return g == GenreClasse || g == GenreTD || g == GenreOption; }

template <class T>
std::unique_ptr<TContrainteEval> CreerContrainte() {
  return std::make_unique<T>();
}

// Fills the slot (rank 0 to 19) at start-up; true.
inline bool DeclarerContrainte(int rang, const TClasseContrainte& classe) {
  DeclarerClasseContrainte(rang, &classe);
  return true;
}

}  // namespace tq
