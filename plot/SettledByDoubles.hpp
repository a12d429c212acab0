#pragma once

#include <cstdint>
#include <optional>

namespace draw2d::settled_by_doubles {

// What the fast paths of the mapping and the tick planning share: each takes a
// double result and a bound on how far the extended result lies from it, and
// settles what every value within the bound has in common; where nothing is
// common, the extended arithmetic decides.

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
