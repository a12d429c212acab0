#include "plot/Extended.hpp"

#include <cmath>

#include "plot/RunError.hpp"

namespace draw2d {

namespace {

[[noreturn]] void Raise(TRunErrorKind kind) {
  throw TRunError(kind);
}

bool Finite(TExtended v) {
  return std::isfinite(v);
}

// A finite-operand operation that produced an infinity overflowed; one that
// produced a NaN was invalid.
TExtended Checked(TExtended result, TExtended a, TExtended b) {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) {
    Raise(TRunErrorKind::FloatInvalidOperation);
  }
  if (std::isinf(result) && Finite(a) && Finite(b)) Raise(TRunErrorKind::FloatOverflow);
  return result;
}

}  // namespace

TExtended Sum(TExtended a, TExtended b) {
  return Checked(a + b, a, b);
}

TExtended Difference(TExtended a, TExtended b) {
  return Checked(a - b, a, b);
}

TExtended Product(TExtended a, TExtended b) {
  return Checked(a * b, a, b);
}

TExtended Quotient(TExtended a, TExtended b) {
  if (b == 0 && !std::isnan(a)) {
    Raise(a == 0 ? TRunErrorKind::FloatInvalidOperation : TRunErrorKind::FloatDivideByZero);
  }
  return Checked(a / b, a, b);
}

bool Less(TExtended a, TExtended b) {
  if (std::isnan(a) || std::isnan(b)) Raise(TRunErrorKind::FloatInvalidOperation);
  return a < b;
}

bool LessOrEqual(TExtended a, TExtended b) {
  if (std::isnan(a) || std::isnan(b)) Raise(TRunErrorKind::FloatInvalidOperation);
  return a <= b;
}

std::int32_t TruncToInt32(TExtended value) {
  const TExtended truncated = std::trunc(value);
  constexpr auto kMin = static_cast<TExtended>(std::numeric_limits<std::int32_t>::min());
  constexpr auto kMax = static_cast<TExtended>(std::numeric_limits<std::int32_t>::max());
  // Written so that a NaN fails the test too.
  if (!(truncated >= kMin && truncated <= kMax)) Raise(TRunErrorKind::FloatInvalidOperation);
  return static_cast<std::int32_t>(truncated);
}

}  // namespace draw2d
