/*
 * Carries the extended-precision half of the world-to-pixel mapping. FitScale fills a scale, and
 * the other functions read its rounded values back, forwards to pixels or backwards to world
 * coordinates. The saturated mappings try the double-precision shortcut first and compute in
 * extended only where that leaves the pixel open.
 */
#include "plot/WorldMapping.hpp"

namespace draw2d {

namespace {

TExtended ColumnBeforeTruncation(const TScaleState& scale, double x) {
  return Sum(ToExtended(scale.X0), Product(ToExtended(scale.KX), x));
}

TExtended RowBeforeTruncation(const TScaleState& scale, double y) {
  return Difference(ToExtended(scale.Y0), Product(ToExtended(scale.KY), y));
}

// Truncation toward zero, a value whose truncation leaves the 32-bit range
// becoming one past the range on its side.
std::int64_t TruncSaturated(TExtended value) {
  constexpr double kBelowRange = -2147483649.0;  // INT32_MIN - 1, and all below, truncate outside
  constexpr double kAboveRange = 2147483648.0;   // INT32_MAX + 1
  // Both tests include equality, so TruncToInt32 sees only what fits: -2147483648.5 passes them
  // and truncates to INT32_MIN, while -2147483649 is caught here.
  if (LessOrEqual(value, kBelowRange)) return std::int64_t{INT32_MIN} - 1;
  if (LessOrEqual(kAboveRange, value)) return std::int64_t{INT32_MAX} + 1;
  return TruncToInt32(value);
}

}  // namespace

void FitScale(TScaleState& scale, int width, int height, double XMin, double XMax, double YMin,
              double YMax) {
  scale.KX = ToReal6(Quotient(width, Difference(XMax, XMin)));
  scale.KY = ToReal6(Quotient(height, Difference(YMax, YMin)));
  scale.X0 = ToReal6(Product(ToExtended(scale.KX), -TExtended(XMin)));
  // With a height of 275 and y from -30 to 80, KY is 2.5 and Y0 is 200: world y 80 lands on row 0,
  // and -30 on row 275, one past the last.
  scale.Y0 = ToReal6(Product(ToExtended(scale.KY), YMax));
}

namespace mapping_detail {

std::int32_t MapXGeneral(const TScaleState& scale, double x) {
  return TruncToInt32(ColumnBeforeTruncation(scale, x));
}

std::int32_t MapYGeneral(const TScaleState& scale, double y) {
  return TruncToInt32(RowBeforeTruncation(scale, y));
}

}  // namespace mapping_detail

std::int64_t MapXSaturated(const TScaleState& scale, double x) {
  if (const auto column = mapping_detail::ColumnSettledByDoubles(scale, x)) return *column;
  return TruncSaturated(ColumnBeforeTruncation(scale, x));
}

std::int64_t MapYSaturated(const TScaleState& scale, double y) {
  if (const auto row = mapping_detail::RowSettledByDoubles(scale, y)) return *row;
  return TruncSaturated(RowBeforeTruncation(scale, y));
}

TExtended WorldXAt(const TScaleState& scale, double column) {
  return Quotient(Difference(column, ToExtended(scale.X0)), ToExtended(scale.KX));
}

TExtended WorldYAt(const TScaleState& scale, double row) {
  return Quotient(Difference(ToExtended(scale.Y0), row), ToExtended(scale.KY));
}

}  // namespace draw2d
