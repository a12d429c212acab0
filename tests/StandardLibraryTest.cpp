#include "base/StandardLibrary.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

// Run on every build, the page's under node among them, where the fallbacks
// are the ones compiled.

namespace draw2d {
namespace {

struct TParseCase {
  std::string_view Text;
  std::optional<double> Value;
};

// The forms from_chars takes, the ones it refuses, and each side of the range:
// a subnormal is a number, a magnitude that rounds to infinity or 0 is not.
const TParseCase kParses[] = {
    {"192", 192},
    {"96.0", 96},
    {"143.5", 143.5},
    {"-6.5", -6.5},
    {"1e30", 1e30},
    {"1e-320", 1e-320},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"0", 0},
    {"", std::nullopt},
    {"dpi", std::nullopt},
    {"192x", std::nullopt},
    {" 192", std::nullopt},
    {"192 ", std::nullopt},
    {"+2", std::nullopt},
    {"0x60", std::nullopt},
    {"1e400", std::nullopt},
    {"1e-400", std::nullopt},
};

TEST(StandardLibrary, ParseDoubleReadsTheWholeTextAsFromCharsDoes) {
  for (const TParseCase& c : kParses)
    EXPECT_EQ(ParseDouble(c.Text), c.Value) << '"' << c.Text << '"';
}

// Values whose shortest form printf writes as to_chars does.
TEST(StandardLibrary, ShortestDecimalReadsBackAsTheValue) {
  struct Case {
    double Value;
    const char* Text;
  };
  for (const Case c : {Case{0.1, "0.1"}, Case{-6.5, "-6.5"}, Case{2.05e31, "2.05e+31"},
                       Case{1e-320, "1e-320"}, Case{0.30000000000000004, "0.30000000000000004"}}) {
    EXPECT_EQ(ShortestDecimal(c.Value), c.Text);
    EXPECT_EQ(std::strtod(ShortestDecimal(c.Value).c_str(), nullptr), c.Value) << c.Text;
  }
}

TEST(StandardLibrary, BitCastReadsTheObjectRepresentation) {
  static_assert(BitCast<std::uint64_t>(1.0) == 0x3FF0000000000000);
  EXPECT_EQ(BitCast<std::uint64_t>(-0.0), 0x8000000000000000);
  EXPECT_EQ(BitCast<double>(std::uint64_t{0x4009000000000000}), 3.125);
}

}  // namespace
}  // namespace draw2d
