/*
 * Pins down, through tables of literal inputs and results, how a display density becomes a
 * whole-number scale and how that scale converts between screen and picture pixels. The first
 * three tests settle which scale applies, from a density, its text form or an override; the last
 * two take a scale as given and check sizes and pointer positions at both ends of int.
 */
#include "ui/DisplayScale.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

namespace draw2d {
namespace {

struct TDpiCase {
  double Dpi;
  int Scale;
};

// Each side of every rounding boundary, and what is no density at all.
constexpr TDpiCase kDpiCases[] = {
    {96, 1},
    {120, 1},
    {143.99, 1},
    {144, 2},
    {192, 2},
    {239, 2},
    {240, 3},
    {288, 3},
    {336, 4},
    {47, 1},
    {0, 1},
    {-192, 1},
    {1e6, kLargestScale},
    {std::numeric_limits<double>::quiet_NaN(), 1},
    {std::numeric_limits<double>::infinity(), 1},
};

// With 96 as the unit, 143.99 / 96 is just under 1.5 and gives 1, while 144 gives exactly 1.5 and
// goes up to 2. A density of 47 would round to 0, so the result is held at 1 or more.
TEST(DisplayScale, IsTheNearestWholeMultipleOfTheDesignedDensity) {
  for (const TDpiCase& c : kDpiCases)
    EXPECT_EQ(ScaleForDpi(c.Dpi), c.Scale) << c.Dpi << " DPI";
}

TEST(DisplayScale, ReadsTheDensityAsXResourcesWriteIt) {
  EXPECT_EQ(ParseDpi("192"), 192);
  EXPECT_EQ(ParseDpi("96.0"), 96);
  EXPECT_EQ(ParseDpi("143.5"), 143.5);
  for (const std::string_view bad : {"", "dpi", "192x", " 192", "0x60"})
    EXPECT_EQ(ParseDpi(bad), std::nullopt) << '"' << bad << '"';
}

TEST(DisplayScale, OverrideTakesWholeNumbersFromOneToTheLargest) {
  EXPECT_EQ(ParseScaleOverride("1").Scale, 1);
  EXPECT_EQ(ParseScaleOverride("3").Scale, 3);
  // Ties kLargestScale to 16, the number spelled out in the message below.
  EXPECT_EQ(ParseScaleOverride("16").Scale, kLargestScale);
  EXPECT_TRUE(ParseScaleOverride("2").Problem.empty());
  for (const std::string_view bad : {"0", "17", "-1", "+2", "2x", "2.0", " 2", "", "99999999999"}) {
    const TScaleOverride parsed = ParseScaleOverride(bad);
    EXPECT_EQ(parsed.Scale, std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(parsed.Problem, "DRAW2D_SCALE=\"" + std::string(bad) +
                                  "\" ignored: the scale must be a whole number from 1 to 16");
  }
}

struct TPixelCase {
  int Screen;
  int Scale;
  int Picture;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Both ends of int, where the rounding sums would overflow in int.
constexpr TPixelCase kCoverings[] = {
    {540, 2, 270},
    {541, 2, 271},  // the last block cut by the edge
    {1, 3, 1},
    {270, 1, 270},
    {0, 2, 0},
    {kIntMax, 1, kIntMax},
    {kIntMax, 2, kIntMax / 2 + 1},
    {kIntMax - 1, 2, kIntMax / 2},
    {kIntMax, kLargestScale, kIntMax / kLargestScale + 1},
};

// Sizes round up: 541 screen pixels at scale 2 need 271 picture pixels, since 270 would leave the
// last column bare.
TEST(DisplayScale, PicturePixelsCoverEveryScreenPixel) {
  for (const TPixelCase& c : kCoverings) {
    EXPECT_EQ(PicturePixelsCovering(c.Screen, c.Scale), c.Picture)
        << c.Screen << " at scale " << c.Scale;
  }
}

constexpr TPixelCase kPointers[] = {
    {0, 2, 0},
    {539, 2, 269},
    {540, 2, 270},  // past the last picture pixel
    {-1, 2, -1},    // outside stays outside
    {-2, 2, -1},
    {-3, 2, -2},
    {-1, 1, -1},
    {kIntMax, 2, kIntMax / 2},
    {kIntMin, 1, kIntMin},
    {kIntMin, 2, kIntMin / 2},
    {kIntMin + 1, 2, kIntMin / 2},
    {kIntMin, kLargestScale, kIntMin / kLargestScale},
    {kIntMin + 1, kLargestScale, kIntMin / kLargestScale},
};

// Plain int division truncates toward zero, so -1 / 2 would give 0 and place a pointer outside the
// picture on its first pixel. Rounding down gives -1, and -3 gives -2.
TEST(DisplayScale, PointerPositionsRoundDownToPicturePixels) {
  for (const TPixelCase& c : kPointers)
    EXPECT_EQ(PicturePixelAt(c.Screen, c.Scale), c.Picture) << c.Screen << " at scale " << c.Scale;
}

}  // namespace
}  // namespace draw2d
