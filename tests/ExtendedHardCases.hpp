/*
 * Holds a table of extended-precision operations whose operands and results are written as exact
 * bit patterns, so no expected value depends on the compiler's own floating point. Each row names
 * an operation, which Apply turns into the matching arithmetic call, and gives the value and
 * conditions that call must produce. The rows are built from a small set of constants for the
 * significand, exponent and sign, and a lambda assembles them at compile time.
 */
#pragma once

// Hand-picked hard cases of the extended arithmetic with their exact results:
// the unit tests check them everywhere, the hardware comparison checks the
// table itself against the x87.
#include <array>
#include <cstdint>

#include "plot/Extended.hpp"

namespace draw2d::testing_support {

// Scoped because its enumerators share the names of the arithmetic functions: in Apply a bare Add
// is the function, while in the table's lambda the using enum makes it the enumerator.
enum class TExtendedOperation { Add, Subtract, Multiply, Divide };

// The operand order is kept, which matters for Subtract and Divide: a is the minuend or dividend.
inline TExtendedResult Apply(TExtendedOperation operation, TExtended a, TExtended b) {
  switch (operation) {
    case TExtendedOperation::Add:
      return Add(a, b);
    case TExtendedOperation::Subtract:
      return Subtract(a, b);
    case TExtendedOperation::Multiply:
      return Multiply(a, b);
    case TExtendedOperation::Divide:
      return Divide(a, b);
  }
  // Reached just for a value outside the enumerators. With no default label in the switch,
  // compilers can still warn when a new operation lacks a case.
  return {};
}

struct THardCase {
  const char* Name;
  TExtendedOperation Operation;
  TExtended A;
  TExtended B;
  // Meant as a bit pattern: comparing by value would not tell -0 from +0, and a NaN does not equal
  // itself under IEEE rules.
  TExtended Expected;
  // Rounding alone is not recorded here: 1 / 3 and the underflow to 0 both expect kNoCondition.
  // Overflow, zero divide and invalid operation are what the rows expect to be raised.
  unsigned Conditions;
};

namespace hard_cases {

// The significand of every power of two in the normal range, with the integer bit stored
// explicitly. One unit in the last place is therefore 2^-63 of it, so kOne | 1 at exponent kBias
// is 1 + 2^-63.
constexpr std::uint64_t kOne = ExtendedFormat::kLeadingBit;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr int kBias = ExtendedFormat::kExponentBias;  // 1.0 has this exponent
constexpr int kMinus = ExtendedFormat::kSignMask;
constexpr int kTop = ExtendedFormat::kExponentMask;

// For a normal number the value is significand * 2^(exponent - kBias - 63): 0xC000000000000000 at
// kBias + 1 is 1.5 * 2 = 3. Exponent 0 scales like exponent 1 but without the leading bit. The
// sign is or-ed into the second argument, which must fit 16 bits because the cast drops anything
// higher.
constexpr TExtended X(std::uint64_t significand, int signAndExponent) {
  return TExtended::FromBits(significand, static_cast<std::uint16_t>(signAndExponent));
}

// Exponent kTop is taken by infinities and NaNs, so finite numbers end one below it.
constexpr TExtended kLargest = X(kAllOnes, kTop - 1);
constexpr TExtended kSmallestNormal = X(kOne, 1);
constexpr TExtended kInfinity = X(kOne, kTop);
constexpr TExtended kDefaultNaN = X(ExtendedFormat::kDefaultNaNSignificand, kMinus | kTop);
// The low bit is a payload that sets it apart from kDefaultNaN, so a row can show that the operand
// itself came through.
constexpr TExtended kQuietNaN = X(kOne | ExtendedFormat::kQuietBit | 1, kTop);
// The quiet bit is clear, so some other bit must be set or the pattern would be kInfinity. The
// 0x100 must also survive when the NaN is made quiet.
constexpr TExtended kSignallingNaN = X(kOne | 0x100, kTop);

}  // namespace hard_cases

// clang-format off
inline constexpr auto kHardCases = [] {
  using namespace hard_cases;
  using enum TExtendedOperation;
  // The array's length is deduced, so a row can be added without touching a count. For the borrow
  // rows, note that the spacing just below 1 is 2^-64: 1 - 2^-65 lies halfway and goes to the even
  // 1, while 3 * 2^-66 is three quarters of a step and lands on kAllOnes at kBias - 1.
  return std::array{
    // Ties round to the even neighbour; anything beyond the tie rounds up.
    THardCase{"1 + 2^-64: tie, down to even", Add, X(kOne, kBias), X(kOne, kBias - 64), X(kOne, kBias), kNoCondition},
    THardCase{"(1 + 2^-63) + 2^-64: tie, up to even", Add, X(kOne | 1, kBias), X(kOne, kBias - 64), X(kOne | 2, kBias), kNoCondition},
    THardCase{"1 + 2^-64 (1 + 2^-63): just above the tie", Add, X(kOne, kBias), X(kOne | 1, kBias - 64), X(kOne | 1, kBias), kNoCondition},
    THardCase{"2^-1000 + 1: the sticky bit alone, down", Add, X(kOne, kBias - 1000), X(kOne, kBias), X(kOne, kBias), kNoCondition},
    // A borrow through the whole significand, across a binade.
    THardCase{"1 - 2^-65: tie below 1, up to 1", Subtract, X(kOne, kBias), X(kOne, kBias - 65), X(kOne, kBias), kNoCondition},
    THardCase{"1 - 3 * 2^-66: below the tie", Subtract, X(kOne, kBias), X(0xC000000000000000, kBias - 65), X(kAllOnes, kBias - 1), kNoCondition},
    THardCase{"neighbours cancel exactly", Subtract, X(kOne | 1, kBias), X(kOne, kBias), X(kOne, kBias - 63), kNoCondition},
    THardCase{"x - x is +0", Subtract, X(kOne | 5, kMinus | kBias), X(kOne | 5, kMinus | kBias), X(0, 0), kNoCondition},
    THardCase{"-0 + -0 is -0", Add, X(0, kMinus), X(0, kMinus), X(0, kMinus), kNoCondition},
    THardCase{"subnormals add exactly into the normals", Add, X(0x7FFFFFFFFFFFFFFF, 0), X(1, 0), kSmallestNormal, kNoCondition},
    // The top of the range.
    THardCase{"largest + half an ulp: tie, up, overflow", Add, kLargest, X(kOne, kTop - 1 - 64), kInfinity, kOverflow},
    THardCase{"largest + just under half an ulp stays", Add, kLargest, X(kAllOnes, kTop - 1 - 65), kLargest, kNoCondition},
    THardCase{"largest * 2 overflows", Multiply, kLargest, X(kOne, kBias + 1), kInfinity, kOverflow},
    THardCase{"largest / 0.5 overflows", Divide, X(kOne, kMinus | (kTop - 1)), X(kOne, kBias - 1), X(kOne, kMinus | kTop), kOverflow},
    // The bottom of the range: rounding on the subnormal grid.
    THardCase{"smallest normal * 0.5 is subnormal", Multiply, kSmallestNormal, X(kOne, kBias - 1), X(kOne >> 1, 0), kNoCondition},
    THardCase{"half the smallest subnormal: tie, to even 0", Multiply, X(1, 0), X(kOne, kBias - 1), X(0, 0), kNoCondition},
    THardCase{"three quarters of it rounds up", Multiply, X(1, kMinus), X(0xC000000000000000, kBias - 1), X(1, kMinus), kNoCondition},
    THardCase{"largest subnormal rounds up into the normals", Multiply, X(0x7FFFFFFFFFFFFFFF, 0), X(kOne | 1, kBias), kSmallestNormal, kNoCondition},
    THardCase{"smallest normal / 4", Divide, kSmallestNormal, X(kOne, kBias + 2), X(kOne >> 2, 0), kNoCondition},
    // Where rounding switches between the short way (results of exponent 1 to
    // 7FFD) and the long one: (1 + 2^-63)(2 - 2^-62) rounds up, across a binade.
    THardCase{"rounds up from the subnormal grid to the smallest normal", Multiply, X(kOne | 1, kBias - 1), X(kAllOnes - 1, 1), kSmallestNormal, kNoCondition},
    THardCase{"rounds up from exponent 1 to 2", Multiply, X(kOne | 1, kBias - 1), X(kAllOnes - 1, 2), X(kOne, 2), kNoCondition},
    THardCase{"exponent 1 exactly", Multiply, kSmallestNormal, X(kOne | 1, kBias), X(kOne | 1, 1), kNoCondition},
    THardCase{"rounds up from exponent 7FFD to 7FFE", Multiply, X(kOne | 1, kBias + 1), X(kAllOnes - 1, kTop - 3), X(kOne, kTop - 1), kNoCondition},
    THardCase{"exponent 7FFE exactly", Multiply, X(kOne, kTop - 1), X(kOne | 1, kBias), X(kOne | 1, kTop - 1), kNoCondition},
    THardCase{"rounds up from exponent 7FFE: overflow", Multiply, X(kOne | 1, kBias + 1), X(kAllOnes - 1, kTop - 2), kInfinity, kOverflow},
    // Full-width products and quotients.
    THardCase{"(2 - 2^-63)^2: the low half decides", Multiply, X(kAllOnes, kBias), X(kAllOnes, kBias), X(0xFFFFFFFFFFFFFFFE, kBias + 1), kNoCondition},
    THardCase{"1 / 3", Divide, X(kOne, kBias), X(0xC000000000000000, kBias + 1), X(0xAAAAAAAAAAAAAAAB, kBias - 2), kNoCondition},
    THardCase{"270 / 110", Divide, TExtended(270), TExtended(110), X(0x9D1745D1745D1746, kBias + 1), kNoCondition},
    // Invalid operations, zero divides and NaNs.
    THardCase{"1 / -0", Divide, TExtended(1), X(0, kMinus), X(kOne, kMinus | kTop), kDivideByZero},
    THardCase{"0 / 0", Divide, X(0, 0), X(0, 0), kDefaultNaN, kInvalidOperation},
    THardCase{"inf - inf", Subtract, kInfinity, kInfinity, kDefaultNaN, kInvalidOperation},
    THardCase{"0 * -inf", Multiply, X(0, 0), X(kOne, kMinus | kTop), kDefaultNaN, kInvalidOperation},
    THardCase{"an unnormal operand", Add, X(kOne >> 1, kBias), TExtended(1), kDefaultNaN, kInvalidOperation},
    THardCase{"a quiet NaN passes", Multiply, TExtended(2), kQuietNaN, kQuietNaN, kNoCondition},
    THardCase{"a signalling NaN is made quiet", Divide, kSignallingNaN, TExtended(2), X(kOne | ExtendedFormat::kQuietBit | 0x100, kTop), kInvalidOperation},
    THardCase{"a quiet NaN over a signalling one", Add, kSignallingNaN, kQuietNaN, kQuietNaN, kInvalidOperation},
  };
}();
// clang-format on

}  // namespace draw2d::testing_support
