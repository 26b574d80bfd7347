// The pool of resource evaluations that the place values take, kept with
// the current base (one is about 21 KB: kept across evaluations, made
// again when the grid or the half-day bounds change).
#pragma once

#include <cstdint>
#include <memory>

#include "model/entities/evaluation_ressources.h"

namespace tq {

// An evaluation of a grid of jours x heures places on the current base's
// half-board set, Initialiser'd with the genre: from the base's pool when
// it holds one for that grid.
std::unique_ptr<TEvalRess> PrendreEvalRess(int32_t jours, int32_t heures, uint8_t genre);
// Back to the current base's pool (freed without a base).
void RendreEvalRess(std::unique_ptr<TEvalRess> evaluation);

}  // namespace tq
