#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/StandardLibrary.hpp"
#include "plot/Extended.hpp"
#include "plot/Real6.hpp"
#include "plot/SettledByDoubles.hpp"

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

// Inline, the mappings' usual case: every drawn point passes through here,
// and a call costs as much as settling the pixel. The extended arithmetic, out
// of line, decides the rest.
namespace mapping_detail {

// Whether a * b is a double exactly, both being normal or zero: their
// significant bits, from the leading one to the last one set, fit its 53. A
// product of normal doubles that overflows or leaves the normal range is not
// exact either.
inline bool ProductIsExact(double a, double b, double product) {
  constexpr int kSignificandBits = 53;
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << (kSignificandBits - 1)) - 1;
  if (a == 0 || b == 0) return true;
  if (!std::isnormal(a) || !std::isnormal(b) || !std::isnormal(product)) return false;
  const auto significantBits = [](double value) {
    const std::uint64_t significand =
        (BitCast<std::uint64_t>(value) & kFractionMask) | (kFractionMask + 1);
    return kSignificandBits - std::countr_zero(significand);
  };
  return significantBits(a) + significantBits(b) <= kSignificandBits;
}

// The truncation of offset + k * v toward zero, where doubles settle it
// (plot/SettledByDoubles.hpp): nearly every pixel of a drawing. The bound: k
// and offset are six-byte reals, which doubles hold exactly, so the double
// sum differs from the extended one only by their roundings, together less
// than 2^-52 of |k * v| + |sum|; taken twice, with 2^-1070 for products in
// the subnormals. Where an integer's edge lies within it, an exact product
// and sum still settle it: whole numbers of world units on a scale of a few
// bits, as an axis's ticks often are.
inline std::optional<std::int32_t> TruncSettledByDoubles(double offset, double k, double v) {
  namespace settled = settled_by_doubles;
  constexpr double kRelativeBound = 0x1p-51;
  constexpr double kAbsoluteBound = 0x1p-1070;
  const double product = k * v;
  const double sum = offset + product;
  const double bound = (std::fabs(product) + std::fabs(sum)) * kRelativeBound + kAbsoluteBound;
  const double low = sum - bound;
  const double high = sum + bound;
  // Also false for NaNs, which an infinite operand leaves in `low` or `high`.
  if (!settled::InInt32Range(low, high)) return std::nullopt;
  const auto truncated = static_cast<std::int32_t>(low);
  if (truncated == static_cast<std::int32_t>(high)) return truncated;
  if (ProductIsExact(k, v, product) && settled::SumIsExact(offset, product, sum)) {
    return static_cast<std::int32_t>(sum);
  }
  return std::nullopt;
}

inline std::optional<std::int32_t> ColumnSettledByDoubles(const TScaleState& scale, double x) {
  return TruncSettledByDoubles(DoubleOf(scale.X0), DoubleOf(scale.KX), x);
}

// Y0 - KY * y as Y0 + (-KY) * y: negating is exact, and rounding is symmetric.
inline std::optional<std::int32_t> RowSettledByDoubles(const TScaleState& scale, double y) {
  return TruncSettledByDoubles(DoubleOf(scale.Y0), -DoubleOf(scale.KY), y);
}

std::int32_t MapXGeneral(const TScaleState& scale, double x);
std::int32_t MapYGeneral(const TScaleState& scale, double y);

}  // namespace mapping_detail

// Column of world x: X0 + KX * x in extended precision, truncated toward zero.
inline std::int32_t MapX(const TScaleState& scale, double x) {
  if (const auto column = mapping_detail::ColumnSettledByDoubles(scale, x)) return *column;
  return mapping_detail::MapXGeneral(scale, x);
}

// Row of world y: Y0 - KY * y in extended precision, truncated toward zero.
inline std::int32_t MapY(const TScaleState& scale, double y) {
  if (const auto row = mapping_detail::RowSettledByDoubles(scale, y)) return *row;
  return mapping_detail::MapYGeneral(scale, y);
}

// MapX and MapY without their failure, for searching: where they give a pixel,
// that pixel; where it would leave the 32-bit range, one past the range on the
// side it lies. Monotone in x (or y), raising nothing for a finite argument.
// Out of line: only searches ask, a few times an axis, and inlined into
// their every step they would be most of the searching code.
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
