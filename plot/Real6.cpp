/*
 * Out-of-line parts of the six-byte real conversions: the overflow throw, and double versions that
 * widen to extended first, so the value is rounded only once.
 */
#include "plot/Real6.hpp"

#include "draw2d/RunError.hpp"

namespace draw2d {

namespace real6_detail {

void RaiseOverflow() {
  throw TRunError(TRunErrorKind::FloatOverflow);
}

}  // namespace real6_detail

Real6 ToReal6(double value) {
  return ToReal6(TExtended(value));
}

double ToDouble(Real6 value) noexcept {
  return DoubleOf(value);
}

TRealPoint RealPoint(double x, double y) {
  return {ToReal6(x), ToReal6(y)};
}

}  // namespace draw2d
