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

}  // namespace draw2d
