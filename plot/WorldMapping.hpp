#pragma once

#include <algorithm>
#include <cstdint>

#include "plot/Extended.hpp"
#include "plot/Real6.hpp"

namespace draw2d {

// How the world window sits on the image area. All four values are stored as
// Real6, so what a later mapping reads back is the rounded value.
struct TScaleState {
  Real6 KX;  // pixels per world unit along x
  Real6 KY;  // pixels per world unit along y
  Real6 X0;  // pixel column of world x = 0
  Real6 Y0;  // pixel row of world y = 0
};

// Fits the world window XMin..XMax by YMin..YMax onto an image area of
// width x height pixels, storing KX, KY, X0, Y0 in that order, each as soon as
// it is known: a failing step leaves the earlier ones updated and the later ones
// as they were. X0 and Y0 are computed from the KX and KY already rounded to
// Real6. A reversed window mirrors the picture.
void FitScale(TScaleState& scale, int width, int height, double XMin, double XMax, double YMin,
              double YMax);

// Column of world x: X0 + KX * x in extended precision, truncated toward zero.
std::int32_t MapX(const TScaleState& scale, double x);
// Row of world y: Y0 - KY * y in extended precision, truncated toward zero.
std::int32_t MapY(const TScaleState& scale, double y);

// MapX and MapY without their failure, for searching: where they give a pixel,
// that pixel; where it would leave the 32-bit range, one past the range on the
// side it lies. Monotone in x (or y), raising nothing for a finite argument.
std::int64_t MapXSaturated(const TScaleState& scale, double x);
std::int64_t MapYSaturated(const TScaleState& scale, double y);

// The mappings solved backwards, as guesses for searching: the world x at which
// MapX's column before truncation is `column`, (column - X0) / KX, and the
// world y at which MapY's row is `row`, (Y0 - row) / KY, in extended. Only for
// a KX (KY) that is not 0: the division fails there, FloatInvalidOperation at
// X0 (Y0) itself and FloatDivideByZero elsewhere.
TExtended WorldXAt(const TScaleState& scale, double column);
TExtended WorldYAt(const TScaleState& scale, double row);

// A pixel moved by delta, saturating at the 32-bit limits. Text and marks are
// placed at offsets from mapped pixels, which may lie anywhere in the 32-bit
// range; saturating keeps such a position off the surface instead of wrapping
// it onto the other side. |delta| stays below 2^62.
constexpr std::int32_t SaturatingOffset(std::int32_t pixel, std::int64_t delta) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixel + delta, INT32_MIN, INT32_MAX));
}

}  // namespace draw2d
