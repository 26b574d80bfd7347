// The platform's real types that records and files carry: the 80-bit
// extended real and the date-time (days since 30 December 1899, the time of
// day as the fraction).
#pragma once

namespace tq {

// x87 extended precision on the targets we build for (64-bit mantissa).
using Extended = long double;
using TDateTime = double;

}  // namespace tq
