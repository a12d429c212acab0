/*
 * Checks the software extended arithmetic and its conversions, down to the bit where rounding
 * matters. Operands come from doubles or, where double lacks the range or precision, from a raw
 * significand and biased exponent. Operations that must fail run inside lambdas handed to
 * RaisesRunError, while the table of hard cases goes through Apply, which returns the conditions
 * beside the value. The tests share constants but no changing state, so their order does not
 * matter.
 */
#include "plot/Extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/StandardLibrary.hpp"
#include "draw2d/RunError.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/ExtendedHardCases.hpp"

namespace draw2d {
namespace {

using testing_support::RaisesRunError;

constexpr TExtended kInf = std::numeric_limits<double>::infinity();
constexpr TExtended kNaN = std::numeric_limits<double>::quiet_NaN();

// 2^e, also beyond the range of double.
constexpr TExtended PowerOfTwo(int e) {
  // The leading bit alone stands for 1.0, so the exponent carries the whole value: e = 16000 is
  // stored as 16383 + 16000 = 32383. The sum must stay between 1 and kExponentMask - 1, or the
  // result is no longer a normal number.
  return TExtended::FromBits(ExtendedFormat::kLeadingBit,
                             static_cast<std::uint16_t>(ExtendedFormat::kExponentBias + e));
}

constexpr auto kOverflow = TRunErrorKind::FloatOverflow;
constexpr auto kZeroDivide = TRunErrorKind::FloatDivideByZero;
constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;

// The conversions read doubles' bits through BitCast, which is not the
// library's std::bit_cast on every target: the encodings at the edges.
TEST(BitCast, ReadsAndWritesDoublesEncodings) {
  struct TCase {
    double Value;
    std::uint64_t Bits;
  };
  const TCase cases[] = {
      {0.0, 0},
      {-0.0, 0x8000'0000'0000'0000},
      {1.0, 0x3FF0'0000'0000'0000},
      {-2.5, 0xC004'0000'0000'0000},
      {std::numeric_limits<double>::denorm_min(), 1},
      {std::numeric_limits<double>::min(), 0x0010'0000'0000'0000},
      {std::numeric_limits<double>::max(), 0x7FEF'FFFF'FFFF'FFFF},
      {std::numeric_limits<double>::infinity(), 0x7FF0'0000'0000'0000},
  };
  for (const TCase& c : cases) {
    // Comparing encodings rather than doubles tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(BitCast<std::uint64_t>(c.Value), c.Bits) << c.Value;
    EXPECT_EQ(BitCast<std::uint64_t>(BitCast<double>(c.Bits)), c.Bits) << c.Value;
  }
  // A NaN's payload survives both ways.
  EXPECT_EQ(BitCast<std::uint64_t>(BitCast<double>(std::uint64_t{0x7FF8'0000'0000'1234})),
            0x7FF8'0000'0000'1234u);
  // Constant expressions, where the library or the compiler allows them.
  static_assert(!DRAW2D_HAS_BUILTIN_BIT_CAST || BitCast<std::uint32_t>(1.0F) == 0x3F80'0000u);
}

TEST(ExtendedArithmetic, RaisesTheHardwareConditions) {
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(270, 0); }));
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(-1, -0.0); }));
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(-kInf, 0); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Quotient(0, 0); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Quotient(kInf, kInf); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Product(0, kInf); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Difference(kInf, kInf); }));
  // The product would be 2^32000, while finite extended values end below 2^16384.
  EXPECT_TRUE(RaisesRunError(kOverflow, [] { Product(PowerOfTwo(16000), PowerOfTwo(16000)); }));
  // Ordered comparisons raise on a quiet NaN, although arithmetic such as Sum lets the same NaN
  // through.
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Less(kNaN, 1); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { LessOrEqual(0, kNaN); }));
}

TEST(RunErrors, CarryTheTextsTheUserSees) {
  struct Case {
    TRunErrorKind kind;
    const char* text;
  };
  for (const Case c : {Case{kOverflow, "Floating point overflow"},
                       Case{kZeroDivide, "Floating point division by zero"},
                       Case{kInvalid, "Invalid floating point operation"},
                       Case{TRunErrorKind::IntOverflow, "Integer overflow"}}) {
    EXPECT_STREQ(TRunError(c.kind).what(), c.text);
  }
}

TEST(ExtendedArithmetic, PassesQuietNaNsAndInfinitiesThrough) {
  EXPECT_TRUE(IsNaN(Sum(kNaN, 1)));
  // The NaN operand takes precedence over the zero divisor, so nothing is raised here, unlike 270
  // / 0.
  EXPECT_TRUE(IsNaN(Quotient(kNaN, 0)));
  EXPECT_EQ(Product(kInf, 2), kInf);
  EXPECT_EQ(Quotient(1, kInf), 0);
  // 270 / 110 is 27/11, whose hexadecimal digits repeat 1745D. The 64 bits kept end in ...1745 and
  // the next digit is D, so the last place rounds up to 6.
  EXPECT_EQ(Quotient(270, 110).Significand(), 0x9D1745D1745D1746);
}

TEST(TruncToInt32, TruncatesTowardZeroWithinTheRange) {
  struct Case {
    TExtended value;
    std::int32_t expected;
  };
  // The range check applies after the fraction is dropped: -2147483648.99 still fits as
  // -2147483648, while -2147483649.0 below does not.
  for (const Case c :
       {Case{98.99, 98}, Case{-0.99, 0}, Case{-1.5, -1}, Case{2147483647.99, 2147483647},
        Case{-2147483648.99, -2147483647 - 1}, Case{TExtended::FromBits(1, 0), 0}}) {
    EXPECT_EQ(TruncToInt32(c.value), c.expected) << static_cast<double>(c.value);
  }
  for (const TExtended outside :
       {TExtended(2147483648.0), TExtended(-2147483649.0), kInf, -kInf, kNaN, PowerOfTwo(16000)}) {
    EXPECT_TRUE(RaisesRunError(kInvalid, [=] { TruncToInt32(outside); }))
        << static_cast<double>(outside);
  }
}

TEST(ExtendedArithmetic, RoundsTheHardCasesExactly) {
  for (const testing_support::THardCase& c : testing_support::kHardCases) {
    const TExtendedResult result = testing_support::Apply(c.Operation, c.A, c.B);
    // Sign, exponent and significand are compared as stored, so the sign of a zero and the payload
    // of a NaN count too.
    EXPECT_EQ(result.Value.SignAndExponent(), c.Expected.SignAndExponent()) << c.Name;
    EXPECT_EQ(result.Value.Significand(), c.Expected.Significand()) << c.Name;
    EXPECT_EQ(result.Conditions, c.Conditions) << c.Name;
  }
}

TEST(ExtendedConversions, AreExactFromDoubleAndRoundToDouble) {
  // 2^-1074, the smallest subnormal double, is a normal extended value.
  EXPECT_EQ(TExtended(0x1p-1074).SignAndExponent(), ExtendedFormat::kExponentBias - 1074);
  EXPECT_EQ(TExtended(0x1p-1074).Significand(), ExtendedFormat::kLeadingBit);
  // The magnitude of the smallest int, 2^31, does not fit an int, so the conversion must not
  // negate it in 32 bits. As a power of two it leaves just the leading bit.
  EXPECT_EQ(TExtended(-2147483647 - 1).Significand(), ExtendedFormat::kLeadingBit);
  struct Case {
    TExtended value;
    double expected;
  };
  const auto bits = [](std::uint64_t significand, int exponent) {
    return TExtended::FromBits(significand, static_cast<std::uint16_t>(exponent));
  };
  constexpr int kOne = ExtendedFormat::kExponentBias;
  // A double keeps 53 of the 64 significand bits, so the low 11 are rounded away: one unit is
  // 0x800 and a tie is 0x400. Thus 0x...0C00 is one and a half units and goes up to two. Below
  // 2^-1022 fewer bits remain, and past the largest double the result is infinity rather than an
  // error.
  for (const Case c : {
           Case{bits(0x8000000000000400, kOne), 1.0},                  // tie: to even, down
           Case{bits(0x8000000000000C00, kOne), 0x1.0000000000002p0},  // tie: to even, up
           Case{bits(0x8000000000000401, kOne), 0x1.0000000000001p0},  // above the tie
           Case{bits(0xFFFFFFFFFFFFFC00, kOne), 2.0},                  // carries into the exponent
           Case{bits(0x8000000000000000, kOne - 1075), 0.0},           // half the smallest: to 0
           Case{bits(0x8000000000000001, kOne - 1075), 0x1p-1074},     // just above half
           Case{bits(0xC000000000000000, kOne - 1074), 0x1p-1073},     // 1.5 of it: tie, up
           Case{bits(0xFFFFFFFFFFFFFFFF, kOne - 1023), 0x1p-1022},     // up into the normals
           Case{bits(0xFFFFFFFFFFFFFC00, kOne + 1023), std::numeric_limits<double>::infinity()},
       }) {
    EXPECT_EQ(static_cast<double>(c.value), c.expected) << std::hexfloat << c.expected;
  }
}

}  // namespace
}  // namespace draw2d
