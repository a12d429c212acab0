#include "plot/Extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/RunError.hpp"
#include "tests/ExpectedError.hpp"

namespace draw2d {
namespace {

using testing_support::RaisesRunError;

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

constexpr auto kOverflow = TRunErrorKind::FloatOverflow;
constexpr auto kZeroDivide = TRunErrorKind::FloatDivideByZero;
constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;

TEST(ExtendedArithmetic, RaisesTheHardwareConditions) {
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(270, 0); }));
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(-1, -0.0L); }));
  EXPECT_TRUE(RaisesRunError(kZeroDivide, [] { Quotient(-kInf, 0); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Quotient(0, 0); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Quotient(kInf, kInf); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Product(0, kInf); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [] { Difference(kInf, kInf); }));
  EXPECT_TRUE(RaisesRunError(kOverflow, [] { Product(0x1p16000L, 0x1p16000L); }));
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
  EXPECT_TRUE(std::isnan(Sum(kNaN, 1)));
  EXPECT_TRUE(std::isnan(Quotient(kNaN, 0)));
  EXPECT_EQ(Product(kInf, 2), kInf);
  EXPECT_EQ(Quotient(1, kInf), 0);
  EXPECT_EQ(Quotient(270, 110), 270.0L / 110.0L);
}

TEST(TruncToInt32, TruncatesTowardZeroWithinTheRange) {
  struct Case {
    long double value;
    std::int32_t expected;
  };
  for (const Case c : {Case{98.99L, 98}, Case{-0.99L, 0}, Case{-1.5L, -1},
                       Case{2147483647.99L, 2147483647}, Case{-2147483648.99L, -2147483647 - 1}}) {
    EXPECT_EQ(TruncToInt32(c.value), c.expected) << static_cast<double>(c.value);
  }
  for (const long double outside : {2147483648.0L, -2147483649.0L, kInf, -kInf, kNaN}) {
    EXPECT_TRUE(RaisesRunError(kInvalid, [=] { TruncToInt32(outside); }))
        << static_cast<double>(outside);
  }
}

}  // namespace
}  // namespace draw2d
