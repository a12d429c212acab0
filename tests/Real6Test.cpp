#include "plot/Real6.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "plot/RunError.hpp"
#include "tests/ExpectedError.hpp"

namespace draw2d {
namespace {

using testing_support::RaisesRunError;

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
  const char* name;
  long double value;
  const char* bytes;  // byte 0 first
};

class Real6Storage : public testing::TestWithParam<StoredCase> {};

TEST_P(Real6Storage, StoresTheExactBytes) {
  EXPECT_EQ(Hex(ToReal6(GetParam().value)), GetParam().bytes);
}

void PrintTo(const StoredCase& c, std::ostream* out) {
  std::ostringstream value;
  value << std::hexfloat << c.value;
  *out << value.str() << " -> " << c.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndRoundingEdges, Real6Storage,
    testing::Values(
        StoredCase{"minus20", -20.0L, "85 00 00 00 00 A0"},
        StoredCase{"50", 50.0L, "86 00 00 00 00 48"}, StoredCase{"10", 10.0L, "84 00 00 00 00 20"},
        StoredCase{"70", 70.0L, "87 00 00 00 00 0C"}, StoredCase{"1", 1.0L, "81 00 00 00 00 00"},
        StoredCase{"minus1", -1.0L, "81 00 00 00 00 80"},
        // Zero and anything below 2^-128 after rounding: six zero bytes, sign lost.
        StoredCase{"zero", 0.0L, "00 00 00 00 00 00"},
        StoredCase{"minus_zero", -0.0L, "00 00 00 00 00 00"},
        StoredCase{"half_the_smallest", 0x1p-129L, "00 00 00 00 00 00"},
        StoredCase{"minus_just_below_the_smallest", -0x1.fffffffffep-129L, "00 00 00 00 00 00"},
        StoredCase{"extended_denormal", std::numeric_limits<long double>::denorm_min(),
                   "00 00 00 00 00 00"},
        // The smallest stored magnitude, and a value just below it that rounds up to it.
        StoredCase{"smallest", 0x1p-128L, "01 00 00 00 00 00"},
        StoredCase{"rounds_up_to_the_smallest", 0x1.ffffffffffcp-129L, "01 00 00 00 00 00"},
        // The 41st bit alone decides: halves go away from zero.
        StoredCase{"1_plus_half_a_last_bit", 1.0L + 0x1p-40L, "81 01 00 00 00 00"},
        StoredCase{"minus_1_plus_half_a_last_bit", -(1.0L + 0x1p-40L), "81 01 00 00 00 80"},
        StoredCase{"1_plus_a_quarter_last_bit", 1.0L + 0x1p-41L, "81 00 00 00 00 00"},
        StoredCase{"1_plus_just_below_half_a_last_bit", 1.0L + 0x1p-40L - 0x1p-63L,
                   "81 00 00 00 00 00"},
        // 2.4: the first dropped bit is 1, so it is stored above 2.4.
        StoredCase{"2p4", 2.4L, "82 9A 99 99 99 19"},
        // Forty ones that round up carry into the exponent with a zero fraction.
        StoredCase{"carries_into_the_exponent", 0x1.fffffffffff8p0L, "82 00 00 00 00 00"},
        // The largest value.
        StoredCase{"largest", 0x1.fffffffffep126L, "FF FF FF FF FF 7F"}),
    [](const testing::TestParamInfo<StoredCase>& test) { return std::string(test.param.name); });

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
    EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatOverflow, [&] { destination = ToReal6(value); }))
        << static_cast<double>(value);
    EXPECT_EQ(destination, ToReal6(7));
  }
}

}  // namespace
}  // namespace draw2d
