#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "draw2d/RunError.hpp"
#include "plot/Extended.hpp"

namespace draw2d::testing_support {

// The tick index rules in plain extended arithmetic, as planning computed them
// before doubles settled most indices: the floor of the extended quotient,
// stepped to the largest k with round(k * S) <= x. For steps that are not
// negative: with one, the stepping would never end.
inline TExtended PlainLargestIndex(TExtended x, double step) {
  TExtended k = Floor(Quotient(x, step));
  if (!(Abs(k) < 0x1p40)) throw TRunError(TRunErrorKind::IntOverflow);
  while (LessOrEqual(Product(Sum(k, 1), step), x))
    k = Sum(k, 1);
  while (Less(x, Product(k, step)))
    k = Difference(k, 1);
  return k;
}

inline std::int32_t PlainIndex(TExtended d) {
  if (!(d >= INT32_MIN && d <= INT32_MAX)) throw TRunError(TRunErrorKind::IntOverflow);
  return TruncToInt32(d);
}

inline std::int32_t PlainFirstIndex(double from, double step) {
  const bool nonNegative = LessOrEqual(0, from);
  const TExtended d =
      std::max(TExtended{1}, PlainLargestIndex(nonNegative ? from : -TExtended(from), step));
  return PlainIndex(nonNegative ? d : -d);
}

// First itself where To lies below First's tick, however far: the index To
// alone gives does not count there.
inline std::int32_t PlainLastIndex(std::int32_t first, double to, double step) {
  if (Less(to, Product(first, step))) return first;
  return PlainIndex(std::max(TExtended{first}, PlainLargestIndex(to, step)));
}

// The stepping rule the first index is defined by, walked one index at a
// time: for From >= 0, d starts at 1 and steps up while round((d + 1) * S) <=
// From; for a negative From, it starts at -1 and steps down while
// round((d - 1) * S) >= From. Only where |From| / S is short enough to walk.
inline std::int32_t SteppedFirstIndex(double from, double step) {
  std::int32_t d = from >= 0 ? 1 : -1;
  if (from >= 0) {
    while (Product(d + 1, step) <= from)
      ++d;
  } else {
    while (Product(d - 1, step) >= from)
      --d;
  }
  return d;
}

// An index, or the kind of error raised instead of it.
using TIndexOutcome = std::pair<std::int32_t, std::optional<TRunErrorKind>>;

template <typename Call>
TIndexOutcome IndexOutcomeOf(Call call) {
  try {
    return {call(), std::nullopt};
  } catch (const TRunError& error) {
    return {0, error.Kind()};
  }
}

}  // namespace draw2d::testing_support
