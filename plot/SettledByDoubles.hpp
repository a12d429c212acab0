#pragma once

#include <cstdint>
#include <optional>

namespace draw2d::settled_by_doubles {

// What the fast paths of the mapping and the tick planning share. The world
// arithmetic is the extended type; a fast path computes the same quantity in
// doubles, and answers from them only where that is the extended answer:
//
// - It takes the double result d and a bound B, proven for its computation,
//   on how far the extended result E lies from it: |E - d| <= B. The proof
//   adds up the roundings of the double operations and of the extended ones
//   they stand for. B is itself computed in doubles, so it is taken at least
//   twice that sum, which also covers rounding B and the interval's ends
//   d - B and d + B; an absolute part covers results in the subnormals.
// - The answer is monotone in the value: a truncation, a floor, a decade.
//   Where d - B and d + B give the same answer, every value between them
//   does, E among them, and the answer is settled.
// - Where they differ, doubles still settle it where they are exact: a sum
//   (SumIsExact) or a product the doubles hold exactly, checked rather than
//   assumed, is the extended one, so E is d.
// - Elsewhere nothing is settled, and the caller computes in the extended
//   arithmetic, which also raises the errors. So does every operand outside
//   the range a bound is proven for: NaNs and infinities fail the range
//   checks below.
//
// Each fast path's comment gives only its own bound and why it holds.

// Whether the double sum of a and b is exact: the rounding error that Knuth's
// two-sum recovers from it is 0; false where the sum overflowed.
inline bool SumIsExact(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart) == 0;
}

// Whether every value from low to high truncates toward zero to a 32-bit
// integer; false for a NaN.
inline bool InInt32Range(double low, double high) {
  constexpr double kBelowRange = -2147483649.0;  // INT32_MIN - 1
  constexpr double kAboveRange = 2147483648.0;   // INT32_MAX + 1
  return kBelowRange < low && high < kAboveRange;
}

// The truncation toward zero of every value from low to high, where they all
// have the same one and it is a 32-bit integer; truncation is monotone, so the
// two ends decide it.
inline std::optional<std::int32_t> CommonTruncation(double low, double high) {
  if (!InInt32Range(low, high)) return std::nullopt;
  const auto truncated = static_cast<std::int32_t>(low);
  if (truncated != static_cast<std::int32_t>(high)) return std::nullopt;
  return truncated;
}

}  // namespace draw2d::settled_by_doubles
