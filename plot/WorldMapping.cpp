#include "plot/WorldMapping.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace draw2d {

namespace {

// Whether a * b is a double exactly, both being normal or zero: their
// significant bits, from the leading one to the last one set, fit its 53. A
// product of normal doubles that overflows or leaves the normal range is not
// exact either.
bool ProductIsExact(double a, double b, double product) {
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

// Whether the double sum of a and b is exact: the rounding error that Knuth's
// two-sum recovers from it is 0.
bool SumIsExact(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart) == 0;
}

// The truncation of offset + k * v toward zero, where doubles settle it:
// nearly every pixel of a drawing. k and offset are six-byte reals, which
// doubles hold exactly, so the double sum differs from the extended one only
// by their roundings: together less than 2^-52 of |k * v| + |sum|. The bound
// taken is twice that, which also covers rounding the bound itself and the
// interval's ends, plus a tiny absolute part for products in the subnormals.
// Where no integer's edge lies within the bound, the extended sum truncates to
// what both ends of the interval do. Where one does, a product and sum that
// the doubles hold exactly (whole numbers of world units on a scale of a few
// bits, as an axis's ticks often are) are the extended ones too. Elsewhere (a
// sum near an integer, outside the 32-bit range, or not finite) nothing is
// settled and the extended arithmetic decides, with its errors.
std::optional<std::int32_t> TruncSettledByDoubles(double offset, double k, double v) {
  constexpr double kRelativeBound = 0x1p-51;
  constexpr double kAbsoluteBound = 0x1p-1070;
  constexpr double kBelowRange = -2147483649.0;  // INT32_MIN - 1
  constexpr double kAboveRange = 2147483648.0;   // INT32_MAX + 1
  const double product = k * v;
  const double sum = offset + product;
  const double bound = (std::fabs(product) + std::fabs(sum)) * kRelativeBound + kAbsoluteBound;
  const double low = sum - bound;
  const double high = sum + bound;
  // Also false for NaNs, which an infinite operand leaves in `low` or `high`.
  if (!(kBelowRange < low && high < kAboveRange)) return std::nullopt;
  const auto truncated = static_cast<std::int32_t>(low);
  if (truncated == static_cast<std::int32_t>(high)) return truncated;
  if (ProductIsExact(k, v, product) && SumIsExact(offset, product, sum)) {
    return static_cast<std::int32_t>(sum);
  }
  return std::nullopt;
}

std::optional<std::int32_t> ColumnSettledByDoubles(const TScaleState& scale, double x) {
  return TruncSettledByDoubles(ToDouble(scale.X0), ToDouble(scale.KX), x);
}

// Y0 - KY * y as Y0 + (-KY) * y: negating is exact, and rounding is symmetric.
std::optional<std::int32_t> RowSettledByDoubles(const TScaleState& scale, double y) {
  return TruncSettledByDoubles(ToDouble(scale.Y0), -ToDouble(scale.KY), y);
}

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
  scale.Y0 = ToReal6(Product(ToExtended(scale.KY), YMax));
}

std::int32_t MapX(const TScaleState& scale, double x) {
  if (const auto column = ColumnSettledByDoubles(scale, x)) return *column;
  return TruncToInt32(ColumnBeforeTruncation(scale, x));
}

std::int32_t MapY(const TScaleState& scale, double y) {
  if (const auto row = RowSettledByDoubles(scale, y)) return *row;
  return TruncToInt32(RowBeforeTruncation(scale, y));
}

std::int64_t MapXSaturated(const TScaleState& scale, double x) {
  if (const auto column = ColumnSettledByDoubles(scale, x)) return *column;
  return TruncSaturated(ColumnBeforeTruncation(scale, x));
}

std::int64_t MapYSaturated(const TScaleState& scale, double y) {
  if (const auto row = RowSettledByDoubles(scale, y)) return *row;
  return TruncSaturated(RowBeforeTruncation(scale, y));
}

TExtended WorldXAt(const TScaleState& scale, double column) {
  return Quotient(Difference(column, ToExtended(scale.X0)), ToExtended(scale.KX));
}

TExtended WorldYAt(const TScaleState& scale, double row) {
  return Quotient(Difference(ToExtended(scale.Y0), row), ToExtended(scale.KY));
}

}  // namespace draw2d
