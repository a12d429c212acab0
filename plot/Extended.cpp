#include "plot/Extended.hpp"

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "base/StandardLibrary.hpp"
#include "draw2d/RunError.hpp"
#include "plot/WideInteger.hpp"

namespace draw2d {

namespace {

using F = ExtendedFormat;
using extended_detail::InNormalRange;
using extended_detail::IsNormal;
using extended_detail::ProductOfUnpacked;
using extended_detail::QuotientOfUnpacked;
using extended_detail::RoundInNormalRange;
using extended_detail::ShiftRightSticky;
using extended_detail::SignField;
using extended_detail::SumOfUnpacked;
using extended_detail::TUnpacked;
using extended_detail::TUnrounded;
using extended_detail::UnpackNormal;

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

TUnpacked Unpack(TExtended value) {
  // Exponent 0 scales like 1: subnormals and pseudo-denormals alike.
  const int biased = value.BiasedExponent() == 0 ? 1 : value.BiasedExponent();
  const int shift = std::countl_zero(value.Significand());
  return {value.SignBit(), biased - F::kExponentBias - shift, value.Significand() << shift};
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

// The usual result inline, everything else the long way.
inline TExtendedResult Round(bool negative, int exponent, TUInt128 m) {
  if (!InNormalRange(exponent)) return RoundAnywhere(negative, exponent, m);
  return {RoundInNormalRange({negative, exponent, m}), kNoCondition};
}

inline TExtendedResult Round(TUnrounded u) {
  return Round(u.Negative, u.Exponent, u.M);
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

// The sum of two finite non-zero values, rounded.
TExtendedResult AddUnpacked(TUnpacked big, TUnpacked small) {
  const TUnrounded sum = SumOfUnpacked(big, small);
  if (sum.M == TUInt128{}) return {Zero(false), kNoCondition};  // exact cancellation gives +0
  return Round(sum);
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

double extended_detail::ToDoubleGeneral(TExtended value) noexcept {
  constexpr int kFractionBits = 52;
  constexpr int kBias = 1023;
  constexpr std::uint64_t kMaxExponent = 0x7FF;
  constexpr std::uint64_t kQuiet = std::uint64_t{1} << (kFractionBits - 1);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  const std::uint64_t sign = value.SignBit() ? std::uint64_t{1} << 63 : 0;
  switch (KindOf(value)) {
    case TKind::Zero:
      return BitCast<double>(sign);
    case TKind::Infinite:
      return BitCast<double>(sign | kMaxExponent << kFractionBits);
    case TKind::NaN:  // the top of the payload, made quiet
      return BitCast<double>(sign | kMaxExponent << kFractionBits | kQuiet |
                             ((value.Significand() >> 11) & kFractionMask));
    case TKind::Unsupported:  // the default NaN
      return BitCast<double>(std::uint64_t{1} << 63 | kMaxExponent << kFractionBits | kQuiet);
    case TKind::Finite:
      break;
  }
  const TUnpacked u = Unpack(value);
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

std::partial_ordering extended_detail::CompareGeneral(TExtended a, TExtended b) noexcept {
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

TExtendedResult MultiplyUnpacked(TUnpacked x, TUnpacked y) {
  return Round(ProductOfUnpacked(x, y));
}

TExtendedResult DivideUnpacked(TUnpacked x, TUnpacked y) {
  return Round(QuotientOfUnpacked(x, y));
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

TExtended extended_detail::SumGeneral(TExtended a, TExtended b) {
  return Checked(AddSigned(a, b, false), a, b);
}

TExtended extended_detail::DifferenceGeneral(TExtended a, TExtended b) {
  return Checked(AddSigned(a, b, true), a, b);
}

TExtended extended_detail::ProductGeneral(TExtended a, TExtended b) {
  return Checked(MultiplyAny(a, b), a, b);
}

TExtended extended_detail::QuotientGeneral(TExtended a, TExtended b) {
  if (IsZero(b) && !IsNaN(a)) {
    Raise(IsZero(a) ? TRunErrorKind::FloatInvalidOperation : TRunErrorKind::FloatDivideByZero);
  }
  return Checked(DivideAny(a, b), a, b);
}

void extended_detail::RaiseUnordered() {
  Raise(TRunErrorKind::FloatInvalidOperation);
}

std::int32_t extended_detail::TruncToInt32General(TExtended value) {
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
