// The room protections as the services apply them: on the served planning
// and on a hosted one alike (a local base, where the model's own test lets
// every room pass), so that a peer's user meets the same refusals.
#pragma once

#include <cstdint>

namespace tq {

// The room of the current base becomes current and the current user's
// access to it is asked; false for a missing resource or one that is no
// protected room. The resources cursor is kept.
bool EstSalleProtegeePourService(uint32_t salle);

}  // namespace tq
