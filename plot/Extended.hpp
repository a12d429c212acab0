#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "base/StandardLibrary.hpp"

namespace draw2d {

// The x87 80-bit extended format: a 64-bit significand whose leading bit is
// stored explicitly (double's is implied), then 15 exponent bits and the sign.
//
//   exponent 0            zero (significand 0), subnormal (leading bit clear);
//                         a set leading bit there is a pseudo-denormal, which
//                         the hardware reads as the same value with exponent 1
//   exponent 1..7FFE      normal; the leading bit must be set, otherwise the
//                         pattern is an unnormal, which arithmetic rejects
//   exponent 7FFF         infinity (significand 8000...0) or NaN; the bit
//                         below the leading one tells a quiet NaN
struct ExtendedFormat {
  static constexpr int kSignificandBits = 64;
  static constexpr int kExponentBits = 15;
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;  // all ones: infinities and NaNs
  static constexpr std::uint16_t kSignMask = 0x8000;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  // The NaN an invalid operation gives when no operand is a NaN.
  static constexpr std::uint64_t kDefaultNaNSignificand = kLeadingBit | kQuietBit;
};

// World arithmetic runs in this format on every processor, in software, so a
// world value lands on the same pixel everywhere. The value is held as the
// format's own two fields; every finite value it describes is
// (-1)^sign * significand * 2^(exponent - 16383 - 63), exponent 0 counting as 1.
class TExtended {
 public:
  constexpr TExtended() = default;  // +0

  // Exact: every double and every 32-bit integer is an extended value. A
  // signalling NaN comes out quiet, as it does on the hardware.
  constexpr TExtended(double value) noexcept;        // NOLINT(google-explicit-constructor)
  constexpr TExtended(std::int32_t value) noexcept;  // NOLINT(google-explicit-constructor)

  static constexpr TExtended FromBits(std::uint64_t significand,
                                      std::uint16_t signAndExponent) noexcept {
    TExtended value;
    value.significand_ = significand;
    value.signAndExponent_ = signAndExponent;
    return value;
  }

  constexpr std::uint64_t Significand() const noexcept { return significand_; }
  constexpr std::uint16_t SignAndExponent() const noexcept { return signAndExponent_; }
  constexpr int BiasedExponent() const noexcept {
    return signAndExponent_ & ExtendedFormat::kExponentMask;
  }
  constexpr bool SignBit() const noexcept {
    return (signAndExponent_ & ExtendedFormat::kSignMask) != 0;
  }

  // Rounds to the nearest double, ties to even, into the subnormals and to an
  // infinity beyond the largest double. NaNs keep the top of their payload.
  explicit operator double() const noexcept;

  // Exact: flips the sign, NaNs included.
  constexpr TExtended operator-() const noexcept {
    return FromBits(significand_,
                    static_cast<std::uint16_t>(signAndExponent_ ^ ExtendedFormat::kSignMask));
  }

  // Unordered when either side is a NaN (or an unnormal); -0 equals +0.
  friend std::partial_ordering operator<=>(TExtended a, TExtended b) noexcept;
  friend bool operator==(TExtended a, TExtended b) noexcept {
    return (a <=> b) == std::partial_ordering::equivalent;
  }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// Classification. Unnormals, pseudo-infinities and pseudo-NaNs (a non-zero
// exponent with the leading bit clear) count as NaNs: arithmetic rejects them.
bool IsNaN(TExtended value) noexcept;
bool IsInfinite(TExtended value) noexcept;
bool IsFinite(TExtended value) noexcept;
bool IsZero(TExtended value) noexcept;

TExtended Abs(TExtended value) noexcept;
// Largest integer <= value; NaNs, infinities and zeros unchanged.
TExtended Floor(TExtended value) noexcept;
// Exponent e of the leading bit, value = 1.f * 2^e, subnormals included; only
// for finite non-zero values.
int BinaryExponent(TExtended value) noexcept;

// The hardware's conditions that the checked helpers below turn into errors.
enum TExtendedCondition : unsigned {
  kNoCondition = 0,
  kInvalidOperation = 1,  // inf - inf, 0 * inf, 0 / 0, inf / inf, a signalling NaN or unnormal
  kDivideByZero = 2,      // finite non-zero / 0
  kOverflow = 4,          // a finite result beyond the largest finite value
};

struct TExtendedResult {
  TExtended Value;
  unsigned Conditions = kNoCondition;  // TExtendedCondition bits
};

// IEEE arithmetic as the x87 does it with all exceptions masked: correctly
// rounded to nearest even, subnormal results rounded where they lie, an
// infinity on overflow, the default NaN on an invalid operation, and a NaN
// operand passed on quiet (of two NaNs, a quiet one over a signalling one, then
// the larger significand, then the positive one).
TExtendedResult Add(TExtended a, TExtended b) noexcept;
TExtendedResult Subtract(TExtended a, TExtended b) noexcept;
TExtendedResult Multiply(TExtended a, TExtended b) noexcept;
TExtendedResult Divide(TExtended a, TExtended b) noexcept;

// Checked extended arithmetic. The hardware raises its overflow, zero-divide
// and invalid-operation conditions as errors; these helpers do the same
// explicitly, so no operation silently yields an infinity or a NaN from
// ordinary operands. A quiet NaN operand passes through unchanged, as on the
// hardware; it fails later, when stored or truncated.
//
// Sum/Difference/Product: FloatInvalidOperation for inf - inf and 0 * inf,
//   FloatOverflow when finite operands give an infinite result.
// Quotient: FloatDivideByZero for x / 0 with x non-zero (an infinite x too,
//   which the hardware would let through), FloatInvalidOperation for 0 / 0 and
//   inf / inf.
TExtended Sum(TExtended a, TExtended b);
TExtended Difference(TExtended a, TExtended b);
TExtended Product(TExtended a, TExtended b);
TExtended Quotient(TExtended a, TExtended b);

// Ordered comparison; FloatInvalidOperation when either side is a NaN (the
// hardware's signalling compare).
bool Less(TExtended a, TExtended b);
bool LessOrEqual(TExtended a, TExtended b);

// Truncation toward zero; FloatInvalidOperation when the result does not fit a
// 32-bit signed integer, NaN included.
std::int32_t TruncToInt32(TExtended value);

constexpr TExtended::TExtended(double value) noexcept {
  using F = ExtendedFormat;
  constexpr int kDoubleFractionBits = 52;
  constexpr int kDoubleBias = 1023;
  constexpr int kDoubleMaxExponent = 0x7FF;
  constexpr int kWidening = F::kSignificandBits - 1 - kDoubleFractionBits;  // 11
  const auto bits = BitCast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
  const auto exponent = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleMaxExponent);
  const std::uint16_t sign = (bits >> 63) != 0 ? F::kSignMask : std::uint16_t{0};
  int biased = 0;
  if (exponent == kDoubleMaxExponent) {  // infinity, or a NaN made quiet
    significand_ = F::kLeadingBit | (fraction << kWidening) | (fraction != 0 ? F::kQuietBit : 0);
    biased = F::kExponentMask;
  } else if (exponent != 0) {
    significand_ = F::kLeadingBit | (fraction << kWidening);
    biased = exponent - kDoubleBias + F::kExponentBias;
  } else if (fraction != 0) {  // a subnormal double is a normal extended value
    const int shift = std::countl_zero(fraction);
    significand_ = fraction << shift;
    biased = 1 - kDoubleBias - kDoubleFractionBits + (63 - shift) + F::kExponentBias;
  }
  signAndExponent_ = static_cast<std::uint16_t>(sign | biased);
}

constexpr TExtended::TExtended(std::int32_t value) noexcept {
  if (value == 0) return;
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  significand_ = magnitude << shift;
  signAndExponent_ = static_cast<std::uint16_t>((value < 0 ? ExtendedFormat::kSignMask : 0) |
                                                (63 - shift + ExtendedFormat::kExponentBias));
}

}  // namespace draw2d
