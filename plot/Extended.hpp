#pragma once

#include <cstdint>
#include <limits>

namespace draw2d {

// World arithmetic runs in the x87 80-bit extended format: 64-bit significand
// with an explicit leading bit, round to nearest even. Which pixel a world value
// lands on depends on it, so a port to a platform whose long double is narrower
// must fail here rather than draw different pixels.
using TExtended = long double;
static_assert(std::numeric_limits<TExtended>::digits == 64,
              "long double must be the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<TExtended>::is_iec559);

// Checked extended arithmetic. The hardware raises its overflow, zero-divide
// and invalid-operation conditions as errors; these helpers do the same
// explicitly, so no operation silently yields an infinity or a NaN from
// ordinary operands. A quiet NaN operand passes through unchanged, as on the
// hardware; it fails later, when stored or truncated.
//
// Sum/Difference/Product: FloatInvalidOperation for inf - inf and 0 * inf,
//   FloatOverflow when finite operands give an infinite result.
// Quotient: FloatDivideByZero for x / 0 with x non-zero (an infinite x too,
//   which the hardware would let through), FloatInvalidOperation for 0 / 0 and
//   inf / inf.
TExtended Sum(TExtended a, TExtended b);
TExtended Difference(TExtended a, TExtended b);
TExtended Product(TExtended a, TExtended b);
TExtended Quotient(TExtended a, TExtended b);

// Ordered comparison; FloatInvalidOperation when either side is a NaN (the
// hardware's signalling compare).
bool Less(TExtended a, TExtended b);
bool LessOrEqual(TExtended a, TExtended b);

// Truncation toward zero; FloatInvalidOperation when the result does not fit a
// 32-bit signed integer, NaN included.
std::int32_t TruncToInt32(TExtended value);

}  // namespace draw2d
