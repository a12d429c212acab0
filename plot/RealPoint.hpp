#pragma once

#include "plot/Real6.hpp"

namespace draw2d {

// A world point, stored as two six-byte reals and passed by value.
struct TRealPoint {
  Real6 X;
  Real6 Y;
};

inline TRealPoint RealPoint(double x, double y) {
  return {ToReal6(x), ToReal6(y)};
}

// Exact: a six-byte real's 40-bit significand and exponent fit a double.
inline double ToDouble(Real6 value) {
  return static_cast<double>(ToExtended(value));
}

}  // namespace draw2d
