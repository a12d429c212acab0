#include "plot/Real6.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plot/RunError.hpp"

namespace draw2d {
namespace {

std::string Hex(const Real6& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const auto byte : value.Bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

struct StoredCase {
  long double value;
  const char* bytes;  // byte 0 first
};

class Real6Storage : public testing::TestWithParam<StoredCase> {};

TEST_P(Real6Storage, StoresTheExactBytes) {
  EXPECT_EQ(Hex(ToReal6(GetParam().value)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndRoundingEdges, Real6Storage,
    testing::Values(
        StoredCase{-20.0L, "85 00 00 00 00 A0"}, StoredCase{50.0L, "86 00 00 00 00 48"},
        StoredCase{10.0L, "84 00 00 00 00 20"}, StoredCase{70.0L, "87 00 00 00 00 0C"},
        StoredCase{1.0L, "81 00 00 00 00 00"}, StoredCase{-1.0L, "81 00 00 00 00 80"},
        // Zero and anything below 2^-128 after rounding: six zero bytes, sign lost.
        StoredCase{0.0L, "00 00 00 00 00 00"}, StoredCase{-0.0L, "00 00 00 00 00 00"},
        StoredCase{0x1p-129L, "00 00 00 00 00 00"},
        StoredCase{-0x1.fffffffffep-129L, "00 00 00 00 00 00"},
        StoredCase{std::numeric_limits<long double>::denorm_min(), "00 00 00 00 00 00"},
        // The smallest stored magnitude, and a value just below it that rounds up to it.
        StoredCase{0x1p-128L, "01 00 00 00 00 00"},
        StoredCase{0x1.ffffffffffcp-129L, "01 00 00 00 00 00"},
        // The 41st bit alone decides: halves go away from zero.
        StoredCase{1.0L + 0x1p-40L, "81 01 00 00 00 00"},
        StoredCase{-(1.0L + 0x1p-40L), "81 01 00 00 00 80"},
        StoredCase{1.0L + 0x1p-41L, "81 00 00 00 00 00"},
        StoredCase{1.0L + 0x1p-40L - 0x1p-63L, "81 00 00 00 00 00"},
        // 2.4: the first dropped bit is 1, so it is stored above 2.4.
        StoredCase{2.4L, "82 9A 99 99 99 19"},
        // Forty ones that round up carry into the exponent with a zero fraction.
        StoredCase{0x1.fffffffffff8p0L, "82 00 00 00 00 00"},
        // The largest value.
        StoredCase{0x1.fffffffffep126L, "FF FF FF FF FF 7F"}));

TEST(Real6, ReadsBackExactly) {
  for (const long double value : {-20.0L, 70.0L, 2.4L, 0x1p-128L, 0x1.fffffffffep126L,
                                  -0x1.23456789ap-77L, 270.0L / 110.0L}) {
    const Real6 stored = ToReal6(value);
    EXPECT_EQ(ToReal6(ToExtended(stored)), stored) << static_cast<double>(value);
  }
  EXPECT_EQ(ToExtended(ToReal6(-20)), -20.0L);
  EXPECT_GT(ToExtended(ToReal6(2.4)), 2.4L);
  EXPECT_EQ(ToExtended(ToReal6(0x1.fffffffffep126L)), 0x1.fffffffffep126L);
}

TEST(Real6, ZeroExponentByteMeansPlusZeroWhateverFollows) {
  Real6 value;
  value.Bytes = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
  const long double read = ToExtended(value);
  EXPECT_EQ(read, 0.0L);
  EXPECT_FALSE(std::signbit(read));
}

TEST(Real6, OverflowRaisesAndKeepsTheDestination) {
  const long double inf = std::numeric_limits<long double>::infinity();
  for (const long double value : {0x1p127L, -0x1p127L, 0x1.ffffffffffp126L, inf, -inf,
                                  std::numeric_limits<long double>::quiet_NaN(), 1e300L}) {
    Real6 destination = ToReal6(7);
    try {
      destination = ToReal6(value);
      ADD_FAILURE() << "no error for " << static_cast<double>(value);
    } catch (const TRunError& error) {
      EXPECT_EQ(error.Kind(), TRunErrorKind::FloatOverflow);
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
    EXPECT_EQ(destination, ToReal6(7));
  }
}

}  // namespace
}  // namespace draw2d
