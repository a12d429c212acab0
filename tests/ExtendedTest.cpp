#include "plot/Extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/RunError.hpp"

namespace draw2d {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

template <typename Operation>
TRunErrorKind ErrorOf(Operation operation) {
  try {
    operation();
  } catch (const TRunError& error) {
    return error.Kind();
  }
  ADD_FAILURE() << "no error raised";
  return TRunErrorKind::IntOverflow;
}

TEST(ExtendedArithmetic, RaisesTheHardwareConditions) {
  EXPECT_EQ(ErrorOf([] { Quotient(270, 0); }), TRunErrorKind::FloatDivideByZero);
  EXPECT_EQ(ErrorOf([] { Quotient(-1, -0.0L); }), TRunErrorKind::FloatDivideByZero);
  EXPECT_EQ(ErrorOf([] { Quotient(-kInf, 0); }), TRunErrorKind::FloatDivideByZero);
  EXPECT_EQ(ErrorOf([] { Quotient(0, 0); }), TRunErrorKind::FloatInvalidOperation);
  EXPECT_EQ(ErrorOf([] { Quotient(kInf, kInf); }), TRunErrorKind::FloatInvalidOperation);
  EXPECT_EQ(ErrorOf([] { Product(0, kInf); }), TRunErrorKind::FloatInvalidOperation);
  EXPECT_EQ(ErrorOf([] { Difference(kInf, kInf); }), TRunErrorKind::FloatInvalidOperation);
  EXPECT_EQ(ErrorOf([] { Product(0x1p16000L, 0x1p16000L); }), TRunErrorKind::FloatOverflow);
  EXPECT_EQ(ErrorOf([] { Less(kNaN, 1); }), TRunErrorKind::FloatInvalidOperation);
  EXPECT_EQ(ErrorOf([] { LessOrEqual(0, kNaN); }), TRunErrorKind::FloatInvalidOperation);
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
    EXPECT_EQ(ErrorOf([=] { TruncToInt32(outside); }), TRunErrorKind::FloatInvalidOperation)
        << static_cast<double>(outside);
  }
}

}  // namespace
}  // namespace draw2d
