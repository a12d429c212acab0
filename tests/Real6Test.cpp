#include "plot/Real6.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "base/StandardLibrary.hpp"
#include "draw2d/RunError.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/Real6Hex.hpp"

namespace draw2d {
namespace {

using testing_support::Hex;
using testing_support::RaisesRunError;

// 1 + 2^-40 - 2^-63: every bit below the first dropped one is set.
constexpr TExtended kBelowHalf = TExtended::FromBits(0x80000000007FFFFF, 0x3FFF);
// The extended value nearest 2.4, which lies above it.
constexpr TExtended kTwoPointFour = TExtended::FromBits(0x999999999999999A, 0x4000);
// 270 / 110 rounded to extended.
constexpr TExtended kScale = TExtended::FromBits(0x9D1745D1745D1746, 0x4000);

struct StoredCase {
  const char* name;
  TExtended value;
  const char* bytes;  // byte 0 first
};

class Real6Storage : public testing::TestWithParam<StoredCase> {};

TEST_P(Real6Storage, StoresTheExactBytes) {
  EXPECT_EQ(Hex(ToReal6(GetParam().value)), GetParam().bytes);
}

void PrintTo(const StoredCase& c, std::ostream* out) {
  std::ostringstream value;  // the extended bits: sign and exponent, significand
  value << std::hex << std::uppercase << c.value.SignAndExponent() << ' ' << c.value.Significand();
  *out << value.str() << " -> " << c.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndRoundingEdges, Real6Storage,
    testing::Values(
        StoredCase{"minus20", -20.0, "85 00 00 00 00 A0"},
        StoredCase{"50", 50.0, "86 00 00 00 00 48"}, StoredCase{"10", 10.0, "84 00 00 00 00 20"},
        StoredCase{"70", 70.0, "87 00 00 00 00 0C"}, StoredCase{"1", 1.0, "81 00 00 00 00 00"},
        StoredCase{"minus1", -1.0, "81 00 00 00 00 80"},
        // Zero and anything below 2^-128 after rounding: six zero bytes, sign lost.
        StoredCase{"zero", 0.0, "00 00 00 00 00 00"},
        StoredCase{"minus_zero", -0.0, "00 00 00 00 00 00"},
        StoredCase{"half_the_smallest", 0x1p-129, "00 00 00 00 00 00"},
        StoredCase{"minus_just_below_the_smallest", -0x1.fffffffffep-129, "00 00 00 00 00 00"},
        StoredCase{"extended_denormal", TExtended::FromBits(1, 0), "00 00 00 00 00 00"},
        // The smallest stored magnitude, and a value just below it that rounds up to it.
        StoredCase{"smallest", 0x1p-128, "01 00 00 00 00 00"},
        StoredCase{"rounds_up_to_the_smallest", 0x1.ffffffffffcp-129, "01 00 00 00 00 00"},
        // The 41st bit alone decides: halves go away from zero.
        StoredCase{"1_plus_half_a_last_bit", 1.0 + 0x1p-40, "81 01 00 00 00 00"},
        StoredCase{"minus_1_plus_half_a_last_bit", -(1.0 + 0x1p-40), "81 01 00 00 00 80"},
        StoredCase{"1_plus_a_quarter_last_bit", 1.0 + 0x1p-41, "81 00 00 00 00 00"},
        StoredCase{"1_plus_just_below_half_a_last_bit", kBelowHalf, "81 00 00 00 00 00"},
        // 2.4: the first dropped bit is 1, so it is stored above 2.4.
        StoredCase{"2p4", kTwoPointFour, "82 9A 99 99 99 19"},
        // Forty ones that round up carry into the exponent with a zero fraction.
        StoredCase{"carries_into_the_exponent", 0x1.fffffffffff8p0, "82 00 00 00 00 00"},
        // The largest value.
        StoredCase{"largest", 0x1.fffffffffep126, "FF FF FF FF FF 7F"}),
    [](const testing::TestParamInfo<StoredCase>& test) { return std::string(test.param.name); });

TEST(Real6, ReadsBackExactly) {
  for (const TExtended value :
       {TExtended(-20.0), TExtended(70.0), kTwoPointFour, TExtended(0x1p-128),
        TExtended(0x1.fffffffffep126), TExtended(-0x1.23456789ap-77), kScale}) {
    const Real6 stored = ToReal6(value);
    EXPECT_EQ(ToReal6(ToExtended(stored)), stored) << static_cast<double>(value);
  }
  EXPECT_EQ(ToExtended(ToReal6(-20)), -20.0);
  EXPECT_GT(ToExtended(ToReal6(2.4)), kTwoPointFour);
  EXPECT_EQ(ToExtended(ToReal6(0x1.fffffffffep126)), 0x1.fffffffffep126);
}

// Each byte in its own place: a byte read into the wrong position, or the
// sign bit taken as a fraction bit, changes the value.
struct ReadCase {
  std::array<std::uint8_t, 6> bytes;
  double value;
};

TEST(Real6, ReadsEveryByteInItsPlace) {
  for (const ReadCase& c : {
           ReadCase{{0x81, 0x01, 0x02, 0x03, 0x04, 0x05}, 0x1.0a08060402p0},
           ReadCase{{0x81, 0x01, 0x02, 0x03, 0x04, 0x85}, -0x1.0a08060402p0},
           ReadCase{{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -0x1.fffffffffep-128},
           ReadCase{{0xFF, 0x00, 0x00, 0x00, 0x00, 0x80}, -0x1p126},
           ReadCase{{0x82, 0x80, 0x00, 0x00, 0x00, 0x00}, 0x1.0000000100p1},
           ReadCase{{0x80, 0x00, 0x00, 0x00, 0x00, 0x40}, 0x1.8p-1},
       }) {
    Real6 stored;
    stored.Bytes = c.bytes;
    const TExtended read = ToExtended(stored);
    EXPECT_EQ(read.Significand(), TExtended(c.value).Significand()) << c.value;
    EXPECT_EQ(read.SignAndExponent(), TExtended(c.value).SignAndExponent()) << c.value;
    EXPECT_EQ(BitCast<std::uint64_t>(ToDouble(stored)), BitCast<std::uint64_t>(c.value));
  }
}

TEST(Real6, ZeroExponentByteMeansPlusZeroWhateverFollows) {
  Real6 value;
  value.Bytes = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
  const TExtended read = ToExtended(value);
  EXPECT_EQ(read.Significand(), 0U);
  EXPECT_EQ(read.SignAndExponent(), 0U);
  EXPECT_EQ(BitCast<std::uint64_t>(ToDouble(value)), 0U);  // +0, not -0
}

TEST(Real6, OverflowRaisesAndKeepsTheDestination) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {0x1p127, -0x1p127, 0x1.ffffffffffp126, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    Real6 destination = ToReal6(7);
    EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatOverflow, [&] { destination = ToReal6(value); }))
        << static_cast<double>(value);
    EXPECT_EQ(destination, ToReal6(7));
  }
}

}  // namespace
}  // namespace draw2d
