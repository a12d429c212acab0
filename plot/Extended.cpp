#include "plot/Extended.hpp"

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "base/StandardLibrary.hpp"
#include "plot/RunError.hpp"
#include "plot/WideInteger.hpp"

namespace draw2d {

namespace {

using F = ExtendedFormat;

[[noreturn]] void Raise(TRunErrorKind kind) {
  throw TRunError(kind);
}

enum class TKind { Zero, Finite, Infinite, NaN, Unsupported };

TKind KindOf(TExtended value) {
  const int exponent = value.BiasedExponent();
  const std::uint64_t significand = value.Significand();
  if (exponent == 0) return significand == 0 ? TKind::Zero : TKind::Finite;
  if ((significand & F::kLeadingBit) == 0) return TKind::Unsupported;  // unnormal and kin
  if (exponent != F::kExponentMask) return TKind::Finite;
  return (significand << 1) == 0 ? TKind::Infinite : TKind::NaN;
}

// A finite non-zero value as significand * 2^(Exponent - 63), leading bit set:
// subnormals are shifted up, so Exponent can fall below the format's range.
struct TUnpacked {
  bool Negative;
  int Exponent;  // of the leading bit, unbiased
  std::uint64_t Significand;
};

TUnpacked Unpack(TExtended value) {
  // Exponent 0 scales like 1: subnormals and pseudo-denormals alike.
  const int biased = value.BiasedExponent() == 0 ? 1 : value.BiasedExponent();
  const int shift = std::countl_zero(value.Significand());
  return {value.SignBit(), biased - F::kExponentBias - shift, value.Significand() << shift};
}

std::uint16_t SignField(bool negative) {
  return negative ? F::kSignMask : std::uint16_t{0};
}

TExtended Zero(bool negative) {
  return TExtended::FromBits(0, SignField(negative));
}

TExtended Infinity(bool negative) {
  return TExtended::FromBits(F::kLeadingBit, SignField(negative) | F::kExponentMask);
}

constexpr TExtendedResult kInvalid{
    TExtended::FromBits(F::kDefaultNaNSignificand, F::kSignMask | F::kExponentMask),
    kInvalidOperation};

// m >> shift, with every bit shifted out ORed into the lowest bit that stays,
// so that rounding further up still sees that the value lay above the cut.
TUInt128 ShiftRightSticky(TUInt128 m, int shift) {
  if (shift == 0) return m;
  if (shift >= 128) return TUInt128{m != TUInt128{} ? 1U : 0U};
  const bool lost = (m << (128 - shift)) != TUInt128{};
  return (m >> shift) | TUInt128{lost ? 1U : 0U};
}

// Rounds m * 2^(exponent - 127), m's leading bit at 127 and its low bits sticky,
// to nearest even in the format. A result below the normal range is shifted
// down to the subnormal grid first and rounded once, there; one that rounds up
// to the smallest normal gets exponent 1. Overflow gives an infinity.
TExtendedResult RoundAnywhere(bool negative, int exponent, TUInt128 m) {
  int biased = exponent + F::kExponentBias;
  if (biased < 1) {
    m = ShiftRightSticky(m, 1 - biased);
    biased = 0;
  }
  std::uint64_t kept = m.High();
  const std::uint64_t rest = m.Low();
  const bool half = (rest >> 63) != 0;
  const bool aboveHalf = (rest << 1) != 0;
  if (half && (aboveHalf || (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried out of 64 bits: 1.0 of the next binade
      kept = F::kLeadingBit;
      ++biased;
    }
  }
  if (biased == 0 && (kept & F::kLeadingBit) != 0) biased = 1;  // rounded up out of the subnormals
  if (biased >= F::kExponentMask) return {Infinity(negative), kOverflow};
  return {TExtended::FromBits(kept, static_cast<std::uint16_t>(SignField(negative) | biased)),
          kNoCondition};
}

// Round for the usual result, inline: a biased exponent of 1 to 7FFD, which
// needs no shift onto the subnormal grid and cannot overflow, even when
// rounding carries into the next binade. Everything else goes the long way.
inline TExtendedResult Round(bool negative, int exponent, TUInt128 m) {
  const int biased = exponent + F::kExponentBias;
  if (biased < 1 || biased >= F::kExponentMask - 1) return RoundAnywhere(negative, exponent, m);
  std::uint64_t kept = m.High();
  const std::uint64_t rest = m.Low();
  const bool roundUp = (rest >> 63) != 0 && ((rest << 1) != 0 || (kept & 1) != 0);
  kept += roundUp ? 1U : 0U;
  // Carried out of 64 bits: 1.0 of the next binade.
  const bool carried = kept == 0;
  return {TExtended::FromBits(
              carried ? F::kLeadingBit : kept,
              static_cast<std::uint16_t>(SignField(negative) | (biased + (carried ? 1 : 0)))),
          kNoCondition};
}

TExtendedResult Canonical(TExtended value) {
  const TUnpacked u = Unpack(value);
  return Round(u.Negative, u.Exponent, TUInt128{u.Significand, 0});
}

bool IsSignalling(TExtended nan) {
  return (nan.Significand() & F::kQuietBit) == 0;
}

TExtended Quieted(TExtended nan) {
  return TExtended::FromBits(nan.Significand() | F::kQuietBit, nan.SignAndExponent());
}

// The x87's choice between NaN operands: a quiet one over a signalling one,
// then the larger significand, then the positive one. Signalling ones raise.
TExtendedResult PropagateNaN(TExtended a, TKind kindA, TExtended b, TKind kindB) {
  const unsigned conditions =
      ((kindA == TKind::NaN && IsSignalling(a)) || (kindB == TKind::NaN && IsSignalling(b)))
          ? kInvalidOperation
          : kNoCondition;
  if (kindA != TKind::NaN) return {Quieted(b), conditions};
  if (kindB != TKind::NaN) return {Quieted(a), conditions};
  if (IsSignalling(a) != IsSignalling(b)) return {IsSignalling(a) ? b : a, conditions};
  if (a.Significand() != b.Significand()) {
    return {Quieted(a.Significand() > b.Significand() ? a : b), conditions};
  }
  return {Quieted(a.SignBit() ? b : a), conditions};
}

// The operands that decide the result without arithmetic: unnormals, NaNs.
bool NotANumber(TKind kind) {
  return kind == TKind::NaN || kind == TKind::Unsupported;
}

TExtendedResult NaNResult(TExtended a, TKind kindA, TExtended b, TKind kindB) {
  if (kindA == TKind::Unsupported || kindB == TKind::Unsupported) return kInvalid;
  return PropagateNaN(a, kindA, b, kindB);
}

// Exponent 1..7FFE with the leading bit set: nearly every operand, and the
// fast path of each operation.
bool IsNormal(TExtended value) {
  const auto exponent = static_cast<unsigned>(value.BiasedExponent());
  return exponent - 1 < F::kExponentMask - 1U && (value.Significand() & F::kLeadingBit) != 0;
}

TUnpacked UnpackNormal(TExtended value, bool negative) {
  return {negative, value.BiasedExponent() - F::kExponentBias, value.Significand()};
}

// The sum of two finite non-zero values.
inline TExtendedResult AddUnpacked(TUnpacked big, TUnpacked small) {
  if (std::pair(big.Exponent, big.Significand) < std::pair(small.Exponent, small.Significand)) {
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
  if (m == TUInt128{}) return {Zero(false), kNoCondition};  // exact cancellation gives +0
  const int shift = LeadingZeros(m);
  return Round(big.Negative, big.Exponent + 1 - shift, m << shift);
}

// AddSigned for the operands other than two normal ones.
TExtendedResult AddSpecial(TExtended a, TExtended b, bool negateB) {
  const TKind kindA = KindOf(a);
  const TKind kindB = KindOf(b);
  if (NotANumber(kindA) || NotANumber(kindB)) return NaNResult(a, kindA, b, kindB);
  if (negateB) b = -b;
  if (kindA == TKind::Infinite || kindB == TKind::Infinite) {
    if (kindA == TKind::Infinite && kindB == TKind::Infinite && a.SignBit() != b.SignBit()) {
      return kInvalid;
    }
    return {kindA == TKind::Infinite ? a : b, kNoCondition};
  }
  if (kindB == TKind::Zero) {
    if (kindA == TKind::Zero) return {Zero(a.SignBit() && b.SignBit()), kNoCondition};
    return Canonical(a);
  }
  if (kindA == TKind::Zero) return Canonical(b);
  return AddUnpacked(Unpack(a), Unpack(b));
}

// a + b with b's sign flipped first when negateB: the one routine for both.
// Inline, so that the checked helpers take two normal operands' result from
// registers.
inline TExtendedResult AddSigned(TExtended a, TExtended b, bool negateB) {
  if (IsNormal(a) && IsNormal(b)) {
    return AddUnpacked(UnpackNormal(a, a.SignBit()), UnpackNormal(b, b.SignBit() != negateB));
  }
  return AddSpecial(a, b, negateB);
}

}  // namespace

bool IsNaN(TExtended value) noexcept {
  return NotANumber(KindOf(value));
}

bool IsInfinite(TExtended value) noexcept {
  return KindOf(value) == TKind::Infinite;
}

bool IsFinite(TExtended value) noexcept {
  const TKind kind = KindOf(value);
  return kind == TKind::Zero || kind == TKind::Finite;
}

bool IsZero(TExtended value) noexcept {
  return KindOf(value) == TKind::Zero;
}

TExtended Abs(TExtended value) noexcept {
  return value.SignBit() ? -value : value;
}

int BinaryExponent(TExtended value) noexcept {
  return Unpack(value).Exponent;
}

TExtended Floor(TExtended value) noexcept {
  if (KindOf(value) != TKind::Finite) return value;
  const TUnpacked u = Unpack(value);
  if (u.Exponent >= F::kSignificandBits - 1) return value;  // no fraction bits
  if (u.Exponent < 0) return u.Negative ? TExtended(-1) : Zero(false);
  const int fractionBits = F::kSignificandBits - 1 - u.Exponent;
  const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
  std::uint64_t integer = u.Significand >> fractionBits;
  if (u.Negative && (u.Significand & fractionMask) != 0) ++integer;  // toward -infinity
  // integer <= 2^63, so the whole value fits the significand exactly.
  const int shift = std::countl_zero(integer);
  return Round(u.Negative, F::kSignificandBits - 1 - shift, TUInt128{integer << shift, 0}).Value;
}

TExtended::operator double() const noexcept {
  constexpr int kFractionBits = 52;
  constexpr int kBias = 1023;
  constexpr std::uint64_t kMaxExponent = 0x7FF;
  constexpr std::uint64_t kQuiet = std::uint64_t{1} << (kFractionBits - 1);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
  switch (KindOf(*this)) {
    case TKind::Zero:
      return BitCast<double>(sign);
    case TKind::Infinite:
      return BitCast<double>(sign | kMaxExponent << kFractionBits);
    case TKind::NaN:  // the top of the payload, made quiet
      return BitCast<double>(sign | kMaxExponent << kFractionBits | kQuiet |
                             ((significand_ >> 11) & kFractionMask));
    case TKind::Unsupported:  // the default NaN
      return BitCast<double>(std::uint64_t{1} << 63 | kMaxExponent << kFractionBits | kQuiet);
    case TKind::Finite:
      break;
  }
  const TUnpacked u = Unpack(*this);
  int biased = u.Exponent + kBias;
  int dropped = F::kSignificandBits - 1 - kFractionBits;  // 11
  if (biased < 1) {                                       // onto the subnormal grid
    dropped += 1 - biased;
    biased = 0;
  }
  std::uint64_t kept = 0;
  bool roundUp = false;
  if (dropped < 64) {
    kept = u.Significand >> dropped;
    const std::uint64_t rest = u.Significand << (64 - dropped);
    roundUp = (rest >> 63) != 0 && ((rest << 1) != 0 || (kept & 1) != 0);
  } else if (dropped == 64) {  // at most half the smallest subnormal: up only above half
    roundUp = (u.Significand << 1) != 0;
  }
  if (roundUp) ++kept;
  if (biased == 0) return BitCast<double>(sign | kept);  // 2^52 is the smallest normal
  if ((kept >> (kFractionBits + 1)) != 0) {
    kept >>= 1;
    ++biased;
  }
  if (biased >= static_cast<int>(kMaxExponent)) {
    return BitCast<double>(sign | kMaxExponent << kFractionBits);
  }
  return BitCast<double>(sign | static_cast<std::uint64_t>(biased) << kFractionBits |
                         (kept & kFractionMask));
}

std::partial_ordering operator<=>(TExtended a, TExtended b) noexcept {
  const TKind kindA = KindOf(a);
  const TKind kindB = KindOf(b);
  if (NotANumber(kindA) || NotANumber(kindB)) return std::partial_ordering::unordered;
  if (kindA == TKind::Zero && kindB == TKind::Zero) return std::partial_ordering::equivalent;
  if (a.SignBit() != b.SignBit()) {
    return a.SignBit() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: magnitudes order as (exponent, significand), exponent 0 read as
  // 1 so that a pseudo-denormal equals the normal it stands for.
  // Compared field by field: base/StandardLibrary.hpp says which library has no
  // <=> for std::pair.
  const auto exponent = [](TExtended v) {
    return v.BiasedExponent() == 0 ? 1 : v.BiasedExponent();
  };
  const std::partial_ordering magnitude = exponent(a) != exponent(b)
                                              ? exponent(a) <=> exponent(b)
                                              : a.Significand() <=> b.Significand();
  if (!a.SignBit() || magnitude == std::partial_ordering::equivalent) return magnitude;
  return magnitude == std::partial_ordering::less ? std::partial_ordering::greater
                                                  : std::partial_ordering::less;
}

namespace {

// The product of two finite non-zero values, the sign taken from x.
inline TExtendedResult MultiplyUnpacked(TUnpacked x, TUnpacked y) {
  // Exact: two 64-bit significands give at most 128 bits, the leading one at 126 or 127.
  const TUInt128 product = WideProduct(x.Significand, y.Significand);
  const int shift = (product.High() >> 63) != 0 ? 0 : 1;
  return Round(x.Negative, x.Exponent + y.Exponent + 1 - shift, product << shift);
}

// The quotient of two finite non-zero values, the sign taken from x.
inline TExtendedResult DivideUnpacked(TUnpacked x, TUnpacked y) {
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
  return Round(x.Negative, x.Exponent - y.Exponent + 61 - shift, m);
}

// Multiply for the operands other than two normal ones.
TExtendedResult MultiplySpecial(TExtended a, TExtended b) {
  const bool negative = a.SignBit() != b.SignBit();
  const TKind kindA = KindOf(a);
  const TKind kindB = KindOf(b);
  if (NotANumber(kindA) || NotANumber(kindB)) return NaNResult(a, kindA, b, kindB);
  if (kindA == TKind::Infinite || kindB == TKind::Infinite) {
    if (kindA == TKind::Zero || kindB == TKind::Zero) return kInvalid;
    return {Infinity(negative), kNoCondition};
  }
  if (kindA == TKind::Zero || kindB == TKind::Zero) return {Zero(negative), kNoCondition};
  TUnpacked x = Unpack(a);
  x.Negative = negative;
  return MultiplyUnpacked(x, Unpack(b));
}

// Divide for the operands other than two normal ones.
TExtendedResult DivideSpecial(TExtended a, TExtended b) {
  const bool negative = a.SignBit() != b.SignBit();
  const TKind kindA = KindOf(a);
  const TKind kindB = KindOf(b);
  if (NotANumber(kindA) || NotANumber(kindB)) return NaNResult(a, kindA, b, kindB);
  if (kindA == TKind::Infinite) {
    if (kindB == TKind::Infinite) return kInvalid;
    return {Infinity(negative), kNoCondition};
  }
  if (kindB == TKind::Infinite) return {Zero(negative), kNoCondition};
  if (kindB == TKind::Zero) {
    if (kindA == TKind::Zero) return kInvalid;
    return {Infinity(negative), kDivideByZero};
  }
  if (kindA == TKind::Zero) return {Zero(negative), kNoCondition};
  TUnpacked x = Unpack(a);
  x.Negative = negative;
  return DivideUnpacked(x, Unpack(b));
}

// Inline, as AddSigned is, for the checked helpers.
inline TExtendedResult MultiplyAny(TExtended a, TExtended b) {
  if (IsNormal(a) && IsNormal(b)) {
    const bool negative = a.SignBit() != b.SignBit();
    return MultiplyUnpacked(UnpackNormal(a, negative), UnpackNormal(b, negative));
  }
  return MultiplySpecial(a, b);
}

inline TExtendedResult DivideAny(TExtended a, TExtended b) {
  if (IsNormal(a) && IsNormal(b)) {
    const bool negative = a.SignBit() != b.SignBit();
    return DivideUnpacked(UnpackNormal(a, negative), UnpackNormal(b, negative));
  }
  return DivideSpecial(a, b);
}

}  // namespace

TExtendedResult Add(TExtended a, TExtended b) noexcept {
  return AddSigned(a, b, false);
}

TExtendedResult Subtract(TExtended a, TExtended b) noexcept {
  return AddSigned(a, b, true);
}

TExtendedResult Multiply(TExtended a, TExtended b) noexcept {
  return MultiplyAny(a, b);
}

TExtendedResult Divide(TExtended a, TExtended b) noexcept {
  return DivideAny(a, b);
}

namespace {

// The hardware's conditions as errors. An invalid operation on a NaN operand
// passes the NaN on, as the unchecked hardware result would.
TExtended CheckedConditions(TExtendedResult result, TExtended a, TExtended b) {
  if ((result.Conditions & kInvalidOperation) != 0 && !IsNaN(a) && !IsNaN(b)) {
    Raise(TRunErrorKind::FloatInvalidOperation);
  }
  if ((result.Conditions & kOverflow) != 0) Raise(TRunErrorKind::FloatOverflow);
  return result.Value;
}

inline TExtended Checked(TExtendedResult result, TExtended a, TExtended b) {
  if (result.Conditions == kNoCondition) return result.Value;
  return CheckedConditions(result, a, b);
}

}  // namespace

TExtended Sum(TExtended a, TExtended b) {
  return Checked(AddSigned(a, b, false), a, b);
}

TExtended Difference(TExtended a, TExtended b) {
  return Checked(AddSigned(a, b, true), a, b);
}

TExtended Product(TExtended a, TExtended b) {
  return Checked(MultiplyAny(a, b), a, b);
}

TExtended Quotient(TExtended a, TExtended b) {
  if (IsZero(b) && !IsNaN(a)) {
    Raise(IsZero(a) ? TRunErrorKind::FloatInvalidOperation : TRunErrorKind::FloatDivideByZero);
  }
  return Checked(DivideAny(a, b), a, b);
}

namespace {

std::partial_ordering Ordered(TExtended a, TExtended b) {
  const std::partial_ordering order = a <=> b;
  if (order == std::partial_ordering::unordered) Raise(TRunErrorKind::FloatInvalidOperation);
  return order;
}

}  // namespace

bool Less(TExtended a, TExtended b) {
  return Ordered(a, b) == std::partial_ordering::less;
}

bool LessOrEqual(TExtended a, TExtended b) {
  return Ordered(a, b) != std::partial_ordering::greater;
}

std::int32_t TruncToInt32(TExtended value) {
  const TKind kind = KindOf(value);
  if (kind == TKind::Zero) return 0;
  if (kind != TKind::Finite) Raise(TRunErrorKind::FloatInvalidOperation);
  const TUnpacked u = Unpack(value);
  if (u.Exponent < 0) return 0;
  constexpr int kIntegerBits = 31;  // 2^31 is the largest magnitude, and only below zero
  if (u.Exponent > kIntegerBits) Raise(TRunErrorKind::FloatInvalidOperation);
  const std::uint64_t magnitude = u.Significand >> (F::kSignificandBits - 1 - u.Exponent);
  const std::uint64_t limit = std::uint64_t{1} << kIntegerBits;
  if (magnitude > (u.Negative ? limit : limit - 1)) Raise(TRunErrorKind::FloatInvalidOperation);
  const auto wide = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(u.Negative ? -wide : wide);
}

}  // namespace draw2d
