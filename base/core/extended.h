// Extended: the platform's 80-bit extended real, which records and files
// carry in 10 bytes (64-bit mantissa, then sign and exponent).
#pragma once

namespace tq {

// x87 extended precision on the targets we build for.
using Extended = long double;

}  // namespace tq
