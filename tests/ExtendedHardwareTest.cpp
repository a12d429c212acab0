// The software extended arithmetic against the processor's own: where long
// double is the x87 format, every operation must give the same bits and raise
// the same conditions, on operands across the whole range.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "draw2d/RunError.hpp"
#include "plot/Extended.hpp"
#include "tests/ExtendedHardCases.hpp"
#include "tests/ExtendedHardware.hpp"
#include "tests/ExtendedOperands.hpp"

#ifndef DRAW2D_HARDWARE_OPERATIONS
#define DRAW2D_HARDWARE_OPERATIONS 10000000
#endif

namespace draw2d {

// gtest shows a mismatch as the two fields, sign and exponent first.
void PrintTo(TExtended value, std::ostream* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", value.SignAndExponent(),
                static_cast<unsigned long long>(value.Significand()));
  *out << text;
}

namespace {

using testing_support::Apply;
using testing_support::FromHardware;
using testing_support::OnHardware;
using testing_support::SameBits;
using testing_support::TExtendedOperation;
using testing_support::ToHardware;
using testing_support::TOperandSource;

constexpr long kOperations = DRAW2D_HARDWARE_OPERATIONS;
// What the counts were compared with, for the line each comparison prints.
#ifdef DRAW2D_X87_EMULATED
constexpr const char* kAgainst = "qemu's model of the x87, not a processor";
#else
constexpr const char* kAgainst = "the processor's x87";
#endif

const char* Name(TExtendedOperation operation) {
  switch (operation) {
    case TExtendedOperation::Add:
      return "Add";
    case TExtendedOperation::Subtract:
      return "Subtract";
    case TExtendedOperation::Multiply:
      return "Multiply";
    case TExtendedOperation::Divide:
      return "Divide";
  }
  return "?";
}

// Checks one operation; true when it matched, so a run can stop at the first few faults.
bool Matches(TExtendedOperation operation, TExtended a, TExtended b) {
  const TExtendedResult software = Apply(operation, a, b);
  const TExtendedResult hardware = OnHardware(operation, a, b);
  if (SameBits(software.Value, hardware.Value) && software.Conditions == hardware.Conditions) {
    return true;
  }
  ADD_FAILURE() << Name(operation) << "(" << testing::PrintToString(a) << ", "
                << testing::PrintToString(b) << "): software "
                << testing::PrintToString(software.Value) << " conditions " << software.Conditions
                << ", hardware " << testing::PrintToString(hardware.Value) << " conditions "
                << hardware.Conditions;
  return false;
}

class HardwareArithmetic : public testing::TestWithParam<TExtendedOperation> {};

TEST_P(HardwareArithmetic, MatchesBitForBitOnRandomOperands) {
  TOperandSource source(static_cast<std::uint64_t>(GetParam()) + 1);
  TExtended a;
  TExtended b;
  int faults = 0;
  for (long i = 0; i < kOperations && faults < 10; ++i) {
    a = source.Next(b);
    b = source.Next(a);
    if (!Matches(GetParam(), a, b)) ++faults;
  }
  std::printf("hardware comparison: %s, %ld random operations, against %s\n", Name(GetParam()),
              kOperations, kAgainst);
}

TEST_P(HardwareArithmetic, MatchesOnEveryPairOfEdgeValues) {
  std::vector<TExtended> values(testing_support::kSpecialOperands.begin(),
                                testing_support::kSpecialOperands.end());
  values.insert(values.end(), testing_support::kOddOperands.begin(),
                testing_support::kOddOperands.end());
  for (const TExtended a : values) {
    for (const TExtended b : values) {
      Matches(GetParam(), a, b);
    }
  }
}

// The checked helpers run their own inline code for normal operands and zeros,
// so they are compared with the hardware themselves, not only through the
// unchecked operations: on every pair of edge values, then on random ones.
TEST_P(HardwareArithmetic, CheckedHelperMatchesTheHardwareOnEdgeAndRandomValues) {
  std::vector<TExtended> values(testing_support::kSpecialOperands.begin(),
                                testing_support::kSpecialOperands.end());
  values.insert(values.end(), testing_support::kOddOperands.begin(),
                testing_support::kOddOperands.end());
  const auto matches = [&](TExtended a, TExtended b) {
    return testing_support::CheckedInSoftware(GetParam(), a, b) ==
           testing_support::CheckedOnHardware(GetParam(), a, b);
  };
  for (const TExtended a : values) {
    for (const TExtended b : values) {
      EXPECT_TRUE(matches(a, b)) << testing::PrintToString(a) << ", " << testing::PrintToString(b);
    }
  }
  TOperandSource source(static_cast<std::uint64_t>(GetParam()) + 101);
  TExtended a;
  TExtended b;
  int faults = 0;
  for (long i = 0; i < kOperations / 10 && faults < 10; ++i) {
    a = source.Next(b);
    b = source.Next(a);
    if (!matches(a, b)) {
      ++faults;
      ADD_FAILURE() << testing::PrintToString(a) << ", " << testing::PrintToString(b);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, HardwareArithmetic,
                         testing::Values(TExtendedOperation::Add, TExtendedOperation::Subtract,
                                         TExtendedOperation::Multiply, TExtendedOperation::Divide),
                         [](const testing::TestParamInfo<TExtendedOperation>& param) {
                           return std::string(Name(param.param));
                         });

TEST(HardwareArithmetic, AgreesOnTheHardCases) {
  for (const testing_support::THardCase& c : testing_support::kHardCases) {
    EXPECT_TRUE(Matches(c.Operation, c.A, c.B)) << c.Name;
  }
}

// Comparison, the conversions to and from double and int32, floor, truncation,
// the binary exponent: everything else plot/ asks of the type.
TEST(HardwareComparison, OrdersAsTheHardware) {
  TOperandSource source(11);
  TExtended a;
  TExtended b;
  for (long i = 0; i < kOperations; ++i) {
    a = source.Next(b);
    b = source.Next(a);
    const volatile long double x = ToHardware(a);
    const volatile long double y = ToHardware(b);
    const bool less = x < y;
    const bool lessOrEqual = x <= y;
    const bool equal = x == y;
    if (less != (a < b) || lessOrEqual != (a <= b) || equal != (a == b)) {
      ADD_FAILURE() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
      break;
    }
  }
  std::printf("hardware comparison: <, <= and ==, %ld random pairs, against %s\n", kOperations,
              kAgainst);
}

TEST(HardwareConversions, MatchTheHardware) {
  std::mt19937_64 random(12);
  TOperandSource source(13);
  TExtended previous;
  for (long i = 0; i < kOperations; ++i) {
    // Any double, in and from extended.
    const std::uint64_t bits = random();
    const auto d = std::bit_cast<double>(bits);
    const volatile double hardwareDouble = d;
    const long double widened = hardwareDouble;
    ASSERT_TRUE(SameBits(TExtended(d), FromHardware(widened))) << std::hexfloat << d;
    const auto n = static_cast<std::int32_t>(bits >> 32);
    ASSERT_TRUE(SameBits(TExtended(n), FromHardware(static_cast<long double>(n)))) << n;

    const TExtended value = source.Next(previous);
    previous = value;
    const volatile long double x = ToHardware(value);
    const volatile auto narrowed = static_cast<double>(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(value)),
              std::bit_cast<std::uint64_t>(static_cast<double>(narrowed)))
        << testing::PrintToString(value);
  }
  std::printf(
      "hardware comparison: conversions, %ld random doubles, integers and extended values, "
      "against %s\n",
      kOperations, kAgainst);
}

// Around the ends of the double exponents (the subnormals below 1, infinity
// at 2047), each with the significands that round down, tie either way and
// carry into the next binade.
TEST(HardwareConversions, NarrowAsTheHardwareAtTheEndsOfTheDoubleRange) {
  constexpr int kDoubleBiasOffset = ExtendedFormat::kExponentBias - 1023;
  for (const int doubleExponent : {-1, 0, 1, 2, 2044, 2045, 2046, 2047}) {
    for (const std::uint64_t significand :
         {ExtendedFormat::kLeadingBit, ExtendedFormat::kLeadingBit | 0x400,
          ExtendedFormat::kLeadingBit | 0xC00, ExtendedFormat::kLeadingBit | 0x401,
          ~std::uint64_t{0}, ~std::uint64_t{0} << 10, ~std::uint64_t{0} << 11}) {
      for (const int sign : {0, static_cast<int>(ExtendedFormat::kSignMask)}) {
        const TExtended value = TExtended::FromBits(
            significand, static_cast<std::uint16_t>(sign | (doubleExponent + kDoubleBiasOffset)));
        const volatile long double x = ToHardware(value);
        const volatile auto narrowed = static_cast<double>(x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(value)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(narrowed)))
            << testing::PrintToString(value);
      }
    }
  }
}

// The inline truncation takes a leading bit below 2^31 and leaves the rest,
// the exponent 0 patterns and unnormals too, to the general one: both sides of
// that cut, and of the 32-bit range's own ends.
TEST(HardwareRounding, TruncateAsTheHardwareAtTheEndsOfTheInt32Range) {
  for (const int exponent : {-1, 0, 29, 30, 31, 32, -ExtendedFormat::kExponentBias}) {
    for (const std::uint64_t significand :
         {ExtendedFormat::kLeadingBit, ExtendedFormat::kLeadingBit | 1, ~std::uint64_t{0},
          ~std::uint64_t{0} >> 1, std::uint64_t{1}}) {
      for (const int sign : {0, static_cast<int>(ExtendedFormat::kSignMask)}) {
        const TExtended value = TExtended::FromBits(
            significand,
            static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kExponentBias)));
        const volatile long double x = ToHardware(value);
        const long double truncated = std::trunc(x);
        if (truncated >= -2147483648.0L && truncated <= 2147483647.0L) {
          EXPECT_EQ(TruncToInt32(value), static_cast<std::int32_t>(truncated))
              << testing::PrintToString(value);
        } else {
          EXPECT_THROW(TruncToInt32(value), TRunError) << testing::PrintToString(value);
        }
      }
    }
  }
}

TEST(HardwareRounding, FloorTruncationAndExponentMatchTheHardware) {
  TOperandSource source(14);
  TExtended previous;
  for (long i = 0; i < kOperations; ++i) {
    const TExtended value = source.Next(previous);
    previous = value;
    if (IsNaN(value)) continue;  // the library's bit tricks read odd encodings differently
    const long double x = ToHardware(value);
    if (IsFinite(value) || IsInfinite(value)) {
      ASSERT_TRUE(SameBits(Floor(value), FromHardware(std::floor(x))))
          << testing::PrintToString(value);
    }
    if (IsFinite(value) && !IsZero(value)) {
      ASSERT_EQ(BinaryExponent(value), std::ilogb(x)) << testing::PrintToString(value);
    }
    const long double truncated = std::trunc(x);
    if (truncated >= -2147483648.0L && truncated <= 2147483647.0L) {
      ASSERT_EQ(TruncToInt32(value), static_cast<std::int32_t>(truncated))
          << testing::PrintToString(value);
    } else if (i % 64 == 0) {  // most values lie outside; raising is what costs here
      ASSERT_THROW(TruncToInt32(value), TRunError) << testing::PrintToString(value);
    }
  }
  std::printf("hardware comparison: floor, truncation, exponent, %ld random values, against %s\n",
              kOperations, kAgainst);
}

}  // namespace
}  // namespace draw2d
