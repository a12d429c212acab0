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
  EXPECT_EQ(ParseScaleOverride("16").Scale, kLargestScale);
  EXPECT_TRUE(ParseScaleOverride("2").Problem.empty());
  for (const std::string_view bad : {"0", "17", "-1", "+2", "2x", "2.0", " 2", "", "99999999999"}) {
    const TScaleOverride parsed = ParseScaleOverride(bad);
    EXPECT_EQ(parsed.Scale, std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(parsed.Problem, "DRAW2D_SCALE=\"" + std::string(bad) +
                                  "\" ignored: the scale must be a whole number from 1 to 16");
  }
}

TEST(DisplayScale, PicturePixelsCoverEveryScreenPixel) {
  EXPECT_EQ(PicturePixelsCovering(540, 2), 270);
  EXPECT_EQ(PicturePixelsCovering(541, 2), 271);  // the last block cut by the edge
  EXPECT_EQ(PicturePixelsCovering(1, 3), 1);
  EXPECT_EQ(PicturePixelsCovering(270, 1), 270);
}

TEST(DisplayScale, PointerPositionsRoundDownToPicturePixels) {
  EXPECT_EQ(PicturePixelAt(0, 2), 0);
  EXPECT_EQ(PicturePixelAt(539, 2), 269);
  EXPECT_EQ(PicturePixelAt(540, 2), 270);  // past the last picture pixel
  EXPECT_EQ(PicturePixelAt(-1, 2), -1);    // outside stays outside
  EXPECT_EQ(PicturePixelAt(-2, 2), -1);
  EXPECT_EQ(PicturePixelAt(-3, 2), -2);
  EXPECT_EQ(PicturePixelAt(-1, 1), -1);
}

}  // namespace
}  // namespace draw2d
