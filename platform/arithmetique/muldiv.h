// MulDiv as the Windows kernel has it: a x b / c through a 64-bit product,
// rounded to the nearest integer with halves away from zero. The weighted
// values of the model (teacher quotas) rest on these exact answers.
#pragma once

#include <cstdint>

namespace tq {

// -1 when c is 0 or when the result does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace tq
