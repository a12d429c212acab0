#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "base/StandardLibrary.hpp"
#include "plot/WideInteger.hpp"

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
inline TExtended Sum(TExtended a, TExtended b);
inline TExtended Difference(TExtended a, TExtended b);
inline TExtended Product(TExtended a, TExtended b);
inline TExtended Quotient(TExtended a, TExtended b);

// Ordered comparison; FloatInvalidOperation when either side is a NaN (the
// hardware's signalling compare).
inline bool Less(TExtended a, TExtended b);
inline bool LessOrEqual(TExtended a, TExtended b);

// Truncation toward zero; FloatInvalidOperation when the result does not fit a
// 32-bit signed integer, NaN included.
inline std::int32_t TruncToInt32(TExtended value);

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

// The usual operands and results, inline below (a normal value and a zero too,
// for the sums and products): every world mapping and tick
// step runs through these, and a call, a result passed through memory and the
// classification of each operand cost more there than the arithmetic itself.
// Whatever the inline paths do not finish (an operand other than a normal
// value, a result outside the normal range, a condition) starts again in the
// general routines, out of line, which decide every case on their own.
namespace extended_detail {

using F = ExtendedFormat;

// A finite non-zero value as Significand * 2^(Exponent - 63), leading bit set:
// subnormals are shifted up, so Exponent can fall below the format's range.
struct TUnpacked {
  bool Negative;
  int Exponent;  // of the leading bit, unbiased
  std::uint64_t Significand;
};

// A result before rounding, M * 2^(Exponent - 127): M's leading bit at 127 and
// its low bits sticky. M = 0 stands for +0, an exact cancellation.
struct TUnrounded {
  bool Negative;
  int Exponent;
  TUInt128 M;
};

constexpr std::uint16_t SignField(bool negative) noexcept {
  return negative ? F::kSignMask : std::uint16_t{0};
}

// Exponent 1..7FFE with the leading bit set: nearly every operand.
constexpr bool IsNormal(TExtended value) noexcept {
  const auto exponent = static_cast<unsigned>(value.BiasedExponent());
  return exponent - 1 < F::kExponentMask - 1U && (value.Significand() & F::kLeadingBit) != 0;
}

// +0 or -0; not the other patterns with a zero significand.
constexpr bool IsTrueZero(TExtended value) noexcept {
  return value.Significand() == 0 && value.BiasedExponent() == 0;
}

constexpr TUnpacked UnpackNormal(TExtended value, bool negative) noexcept {
  return {negative, value.BiasedExponent() - F::kExponentBias, value.Significand()};
}

// m >> shift, with every bit shifted out ORed into the lowest bit that stays,
// so that rounding further up still sees that the value lay above the cut.
[[gnu::always_inline]] constexpr TUInt128 ShiftRightSticky(TUInt128 m, int shift) noexcept {
  if (shift == 0) return m;
  if (shift >= 128) return TUInt128{m != TUInt128{} ? 1U : 0U};
  const bool lost = (m << (128 - shift)) != TUInt128{};
  return (m >> shift) | TUInt128{lost ? 1U : 0U};
}

// The sum of two finite non-zero values.
[[gnu::always_inline]] constexpr TUnrounded SumOfUnpacked(TUnpacked big, TUnpacked small) noexcept {
  if (big.Exponent < small.Exponent ||
      (big.Exponent == small.Exponent && big.Significand < small.Significand)) {
    std::swap(big, small);
  }
  // One spare bit above for a carry, 63 below for alignment and rounding; what
  // the alignment shifts out further is kept as a sticky bit, which cannot
  // reach the rounding position: a difference loses at most one leading bit
  // unless the operands are within one binade, and then nothing is shifted out.
  const TUInt128 high = TUInt128{big.Significand} << 63;
  const TUInt128 low =
      ShiftRightSticky(TUInt128{small.Significand} << 63, big.Exponent - small.Exponent);
  const TUInt128 m = big.Negative == small.Negative ? high + low : high - low;
  if (m == TUInt128{}) return {false, 0, m};
  const int shift = LeadingZeros(m);
  return {big.Negative, big.Exponent + 1 - shift, m << shift};
}

// The product of two finite non-zero values, the sign taken from x.
[[gnu::always_inline]] constexpr TUnrounded ProductOfUnpacked(TUnpacked x, TUnpacked y) noexcept {
  // Exact: two 64-bit significands give at most 128 bits, the leading one at 126 or 127.
  const TUInt128 product = WideProduct(x.Significand, y.Significand);
  const int shift = (product.High() >> 63) != 0 ? 0 : 1;
  return {x.Negative, x.Exponent + y.Exponent + 1 - shift, product << shift};
}

// The quotient of two finite non-zero values, the sign taken from x.
[[gnu::always_inline]] constexpr TUnrounded QuotientOfUnpacked(TUnpacked x, TUnpacked y) noexcept {
  // The quotient of the significands in (1/2, 2), to 66 or 67 bits: 65 from
  // one long division (its top bit by a subtraction, as the rest must fit 64
  // bits), two more from its remainder; what remains is sticky.
  const bool atLeastOne = x.Significand >= y.Significand;
  const TWideDivision division = WideQuotient(
      TUInt128{atLeastOne ? x.Significand - y.Significand : x.Significand, 0}, y.Significand);
  TUInt128 quotient{atLeastOne ? 1U : 0U, division.Quotient};
  TUInt128 remainder{division.Remainder};
  for (int bit = 0; bit < 2; ++bit) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= TUInt128{y.Significand}) {
      remainder -= TUInt128{y.Significand};
      quotient |= TUInt128{1};
    }
  }
  const int shift = LeadingZeros(quotient);
  const TUInt128 m = (quotient << shift) | TUInt128{remainder != TUInt128{} ? 1U : 0U};
  return {x.Negative, x.Exponent - y.Exponent + 61 - shift, m};
}

// A biased exponent of 1 to 7FFD: the result needs no shift onto the
// subnormal grid and cannot overflow, even when rounding carries into the
// next binade.
constexpr bool InNormalRange(int exponent) noexcept {
  const int biased = exponent + F::kExponentBias;
  return biased >= 1 && biased < F::kExponentMask - 1;
}

// To nearest even, for a non-zero result InNormalRange.
[[gnu::always_inline]] constexpr TExtended RoundInNormalRange(TUnrounded u) noexcept {
  const int biased = u.Exponent + F::kExponentBias;
  std::uint64_t kept = u.M.High();
  const std::uint64_t rest = u.M.Low();
  const bool roundUp = (rest >> 63) != 0 && ((rest << 1) != 0 || (kept & 1) != 0);
  kept += roundUp ? 1U : 0U;
  // Carried out of 64 bits: 1.0 of the next binade.
  const bool carried = kept == 0;
  return TExtended::FromBits(
      carried ? F::kLeadingBit : kept,
      static_cast<std::uint16_t>(SignField(u.Negative) | (biased + (carried ? 1 : 0))));
}

// a + b (a - b when negateB) of two normal values.
[[gnu::always_inline]] constexpr TUnrounded SumOfNormals(TExtended a, TExtended b,
                                                         bool negateB) noexcept {
  return SumOfUnpacked(UnpackNormal(a, a.SignBit()), UnpackNormal(b, b.SignBit() != negateB));
}

// The checked helpers and conversions for every operand, out of line.
TExtended SumGeneral(TExtended a, TExtended b);
TExtended DifferenceGeneral(TExtended a, TExtended b);
TExtended ProductGeneral(TExtended a, TExtended b);
TExtended QuotientGeneral(TExtended a, TExtended b);
std::partial_ordering CompareGeneral(TExtended a, TExtended b) noexcept;
[[noreturn]] void RaiseUnordered();
std::int32_t TruncToInt32General(TExtended value);
double ToDoubleGeneral(TExtended value) noexcept;

// Two normal values: ordered by sign, then by magnitude, which for the same
// sign in both is the order of sign-and-exponent, then of significand;
// reversed below zero.
constexpr std::partial_ordering CompareNormals(TExtended a, TExtended b) noexcept {
  if (a.SignBit() != b.SignBit()) {
    return a.SignBit() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  const TExtended x = a.SignBit() ? b : a;
  const TExtended y = a.SignBit() ? a : b;
  if (x.SignAndExponent() != y.SignAndExponent()) {
    return x.SignAndExponent() <=> y.SignAndExponent();
  }
  return x.Significand() <=> y.Significand();
}

}  // namespace extended_detail

namespace extended_detail {

// Sum, or Difference when negateB: the one inline path for both.
[[gnu::always_inline]] inline TExtended SumOrDifference(TExtended a, TExtended b, bool negateB) {
  if (IsNormal(a) && IsNormal(b)) {
    const TUnrounded sum = SumOfNormals(a, b, negateB);
    if (sum.M == TUInt128{}) return {};  // exact cancellation gives +0
    if (InNormalRange(sum.Exponent)) return RoundInNormalRange(sum);
  } else if (IsNormal(a) && IsTrueZero(b)) {
    return a;
  } else if (IsTrueZero(a) && IsNormal(b)) {
    return negateB ? -b : b;
  }
  return negateB ? DifferenceGeneral(a, b) : SumGeneral(a, b);
}

}  // namespace extended_detail

[[gnu::always_inline]] inline TExtended Sum(TExtended a, TExtended b) {
  return extended_detail::SumOrDifference(a, b, false);
}

[[gnu::always_inline]] inline TExtended Difference(TExtended a, TExtended b) {
  return extended_detail::SumOrDifference(a, b, true);
}

[[gnu::always_inline]] inline TExtended Product(TExtended a, TExtended b) {
  namespace d = extended_detail;
  if (d::IsNormal(a) && d::IsNormal(b)) {
    const bool negative = a.SignBit() != b.SignBit();
    const d::TUnrounded product =
        d::ProductOfUnpacked(d::UnpackNormal(a, negative), d::UnpackNormal(b, negative));
    if (d::InNormalRange(product.Exponent)) return d::RoundInNormalRange(product);
  } else if ((d::IsTrueZero(a) && d::IsNormal(b)) || (d::IsNormal(a) && d::IsTrueZero(b))) {
    return TExtended::FromBits(0, d::SignField(a.SignBit() != b.SignBit()));
  }
  return d::ProductGeneral(a, b);
}

[[gnu::always_inline]] inline TExtended Quotient(TExtended a, TExtended b) {
  namespace d = extended_detail;
  if (d::IsNormal(a) && d::IsNormal(b)) {
    const bool negative = a.SignBit() != b.SignBit();
    const d::TUnrounded quotient =
        d::QuotientOfUnpacked(d::UnpackNormal(a, negative), d::UnpackNormal(b, negative));
    if (d::InNormalRange(quotient.Exponent)) return d::RoundInNormalRange(quotient);
  }
  return d::QuotientGeneral(a, b);
}

inline std::partial_ordering operator<=>(TExtended a, TExtended b) noexcept {
  namespace d = extended_detail;
  if (d::IsNormal(a) && d::IsNormal(b)) return d::CompareNormals(a, b);
  return d::CompareGeneral(a, b);
}

inline bool Less(TExtended a, TExtended b) {
  const std::partial_ordering order = a <=> b;
  if (order == std::partial_ordering::unordered) extended_detail::RaiseUnordered();
  return order == std::partial_ordering::less;
}

inline bool LessOrEqual(TExtended a, TExtended b) {
  const std::partial_ordering order = a <=> b;
  if (order == std::partial_ordering::unordered) extended_detail::RaiseUnordered();
  return order != std::partial_ordering::greater;
}

inline std::int32_t TruncToInt32(TExtended value) {
  namespace d = extended_detail;
  // A leading bit set and a magnitude below 2^31: no classification needed,
  // exponent 0 (a pseudo-denormal) and every exponent below the bias give 0.
  constexpr int kLargestExponent = 30;
  const int exponent = value.BiasedExponent() - ExtendedFormat::kExponentBias;
  if ((value.Significand() & ExtendedFormat::kLeadingBit) == 0 || exponent > kLargestExponent) {
    return d::TruncToInt32General(value);
  }
  if (exponent < 0) return 0;
  const auto magnitude = static_cast<std::int32_t>(
      value.Significand() >> (ExtendedFormat::kSignificandBits - 1 - exponent));
  return value.SignBit() ? -magnitude : magnitude;
}

inline TExtended::operator double() const noexcept {
  constexpr int kFractionBits = 52;
  constexpr int kBias = 1023;
  constexpr int kDropped = ExtendedFormat::kSignificandBits - 1 - kFractionBits;  // 11
  // A normal value whose double is normal before rounding (biased 1..7FE). The
  // leading bit, kept, adds one to the exponent field, which is why that is
  // stored one less; a rounding carry into bit 53 adds one more and clears the
  // fraction, which is the next binade, or infinity above 7FE, as it should be.
  const int biased = BiasedExponent() - ExtendedFormat::kExponentBias + kBias;
  if (!extended_detail::IsNormal(*this) || biased < 1 || biased > 0x7FE) {
    return extended_detail::ToDoubleGeneral(*this);
  }
  const std::uint64_t kept = significand_ >> kDropped;
  const std::uint64_t rest = significand_ << (64 - kDropped);
  const bool roundUp = (rest >> 63) != 0 && ((rest << 1) != 0 || (kept & 1) != 0);
  const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
  return BitCast<double>(sign | ((static_cast<std::uint64_t>(biased - 1) << kFractionBits) + kept +
                                 (roundUp ? 1U : 0U)));
}

}  // namespace draw2d
