#include "plot/WorldMapping.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <variant>

#include "draw2d/RunError.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/Real6Hex.hpp"

namespace draw2d {
namespace {

using testing_support::Hex;
using testing_support::RaisesRunError;

constexpr auto kOverflow = TRunErrorKind::FloatOverflow;
constexpr auto kZeroDivide = TRunErrorKind::FloatDivideByZero;
constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;

TScaleState Fitted(int width, int height, double xMin, double xMax, double yMin, double yMax) {
  TScaleState scale;
  FitScale(scale, width, height, xMin, xMax, yMin, yMax);
  return scale;
}

TEST(WorldMapping, SceneWindowOnTheDesignedImage) {
  const TScaleState scale = Fitted(270, 275, -40, 70, -30, 80);
  // KX is 270/110 rounded to six bytes, which lands just below the quotient.
  EXPECT_LT(ToExtended(scale.KX), Quotient(270, 110));
  EXPECT_EQ(Hex(scale.KX), "82 74 D1 45 17 1D");  // 2.454545454544...
  EXPECT_EQ(Hex(scale.KY), "82 00 00 00 00 20");  // 2.5
  EXPECT_EQ(Hex(scale.X0), "87 D1 45 17 5D 44");  // 98.1818181817...
  EXPECT_EQ(Hex(scale.Y0), "88 00 00 00 00 48");  // 200

  struct Case {
    double world;
    int expected;
  };
  for (const Case c :
       {Case{-20, 49}, Case{0, 98}, Case{50, 220}, Case{10, 122}, Case{-35, 12}, Case{65, 257}}) {
    EXPECT_EQ(MapX(scale, c.world), c.expected) << "x = " << c.world;
  }
  for (const Case c :
       {Case{-10, 225}, Case{0, 200}, Case{75, 12}, Case{-25, 262}, Case{50, 75}, Case{25, 137}}) {
    EXPECT_EQ(MapY(scale, c.world), c.expected) << "y = " << c.world;
  }
}

TEST(WorldMapping, SixByteScaleDecidesBorderPixels) {
  // Held as doubles, KX and X0 would put -29 at column 9.
  EXPECT_EQ(MapX(Fitted(100, 100, -40, 70, 0, 1), -29), 10);
  // KX rounds below 202/110 and truncation goes down: XMax lands one short of W.
  EXPECT_EQ(MapX(Fitted(202, 100, -40, 70, 0, 1), 70), 201);
}

TEST(WorldMapping, OriginColumnComesFromTheStoredScale) {
  // -50..70 on 100 pixels: KX = 5/6, which six bytes store a little below 5/6.
  // X0 = KX * 50 formed from that stored KX ends in AA 26; formed from the
  // unrounded quotient it would end in AB 26.
  const TScaleState scale = Fitted(100, 100, -50, 70, 0, 1);
  EXPECT_EQ(Hex(scale.KX), "80 55 55 55 55 55");
  EXPECT_EQ(Hex(scale.X0), "86 AA AA AA AA 26");
}

TEST(WorldMapping, TruncatesTowardZeroAtTheEdges) {
  const TScaleState scale = Fitted(270, 275, -40, 70, -30, 80);
  EXPECT_EQ(MapX(scale, -40.1), 0);  // less than a pixel left of XMin
  EXPECT_EQ(MapX(scale, -40.5), -1);
  EXPECT_EQ(MapY(scale, 80.2), 0);  // less than a pixel above YMax
  EXPECT_EQ(MapX(scale, 70), 269);
  EXPECT_EQ(MapY(scale, -30), 275);
}

TEST(WorldMapping, UnfittedStateMapsEverythingToTheOrigin) {
  const TScaleState scale;
  EXPECT_EQ(MapX(scale, 12345), 0);
  EXPECT_EQ(MapY(scale, -1e30), 0);
}

TEST(WorldMapping, ReversedWindowMirrors) {
  const TScaleState scale = Fitted(270, 275, 70, -40, 80, -30);
  EXPECT_EQ(MapX(scale, 70), 0);
  EXPECT_EQ(MapX(scale, 0), 171);
  EXPECT_EQ(MapY(scale, 80), 275);
}

// Fits `scale` in place, so a test can see what a failing fit left behind.
auto FitInPlace(TScaleState& scale, int width, int height, double xMin, double xMax, double yMin,
                double yMax) {
  return [=, &scale] { FitScale(scale, width, height, xMin, xMax, yMin, yMax); };
}

TEST(WorldMapping, FailedFitKeepsTheStepsItCompleted) {
  const TScaleState before = Fitted(270, 275, -40, 70, -30, 80);

  TScaleState scale = before;
  EXPECT_TRUE(RaisesRunError(kZeroDivide, FitInPlace(scale, 100, 100, 5, 5, 0, 1)));
  EXPECT_EQ(scale.KX, before.KX);
  EXPECT_EQ(scale.Y0, before.Y0);

  scale = before;
  EXPECT_TRUE(RaisesRunError(kZeroDivide, FitInPlace(scale, 100, 100, 0, 10, 3, 3)));
  EXPECT_EQ(ToExtended(scale.KX), 10.0);  // completed before the failing step
  EXPECT_EQ(scale.KY, before.KY);
  EXPECT_EQ(scale.X0, before.X0);

  scale = before;
  EXPECT_TRUE(RaisesRunError(kInvalid, FitInPlace(scale, 0, 100, 5, 5, 0, 1)));
  EXPECT_TRUE(RaisesRunError(kOverflow, FitInPlace(scale, 100, 100, 0, 1e-300, 0, 1)));
}

TEST(WorldMapping, PixelsOutsideThe32BitRangeAreInvalid) {
  const TScaleState scale = Fitted(270, 275, -40, 70, -30, 80);
  for (const double far : {1e9, -1e9, 1e300}) {
    EXPECT_TRUE(RaisesRunError(kInvalid, [&] { MapX(scale, far); })) << far;
    EXPECT_TRUE(RaisesRunError(kInvalid, [&] { MapY(scale, far); })) << far;
  }
}

// The mapping as the extended arithmetic alone computes it, which every
// shortcut the mapping takes must agree with: the pixel, or the error's kind.
using TOutcome = std::variant<std::int32_t, TRunErrorKind>;

template <typename Map>
TOutcome Outcome(Map map) {
  try {
    return map();
  } catch (const TRunError& error) {
    return error.Kind();
  }
}

TOutcome ExtendedColumn(const TScaleState& scale, double x) {
  return Outcome(
      [&] { return TruncToInt32(Sum(ToExtended(scale.X0), Product(ToExtended(scale.KX), x))); });
}
TOutcome ExtendedRow(const TScaleState& scale, double y) {
  return Outcome([&] {
    return TruncToInt32(Difference(ToExtended(scale.Y0), Product(ToExtended(scale.KY), y)));
  });
}

// Where the pixel is in the 32-bit range, the saturating mappings give it too.
void ExpectSaturatedAgrees(TOutcome expected, std::int64_t saturated, double v) {
  if (const auto* pixel = std::get_if<std::int32_t>(&expected)) {
    EXPECT_EQ(saturated, *pixel) << v;
  }
}

void ExpectBothMappingsAsExtended(const TScaleState& scale, double v) {
  const TOutcome column = ExtendedColumn(scale, v);
  const TOutcome row = ExtendedRow(scale, v);
  EXPECT_EQ(Outcome([&] { return MapX(scale, v); }), column) << "x = " << v;
  EXPECT_EQ(Outcome([&] { return MapY(scale, v); }), row) << "y = " << v;
  ExpectSaturatedAgrees(column, MapXSaturated(scale, v), v);
  ExpectSaturatedAgrees(row, MapYSaturated(scale, v), v);
}

// 0.1 moved up by 10 units in the last place.
constexpr double kTenUlpsAbove = 0.10000000000000014;

// A window a few units in the last place wide: k * v is about 2^54 and nearly
// cancels the offset, so the doubles' bound must take |k * v| in, not only
// the sum's size.
TEST(WorldMapping, AWindowAFewUlpsWideMapsItsLowEdge) {
  const TScaleState scale = Fitted(1000, 1000, 0.1, kTenUlpsAbove, 0.1, kTenUlpsAbove);
  EXPECT_EQ(MapX(scale, 0.1), 40);
  EXPECT_EQ(MapY(scale, 0.1), -40);
  EXPECT_EQ(MapXSaturated(scale, 0.1), 40);
}

// Windows whose scales have few bits (2.5, 0.5, 8) and many, mirrored, tiny
// and huge, or a few units in the last place wide: near every pixel edge the
// roundings decide.
const TScaleState kScales[] = {Fitted(270, 275, -40, 70, -30, 80),
                               Fitted(100, 100, -50, 70, 0, 1),
                               Fitted(202, 100, -40, 70, 0, 1),
                               Fitted(270, 275, 70, -40, 80, -30),
                               Fitted(64, 8, 0, 128, -16, 0),
                               Fitted(3, 7, -1e-3, 2e-3, -1e-30, 5e-31),
                               Fitted(1000, 1000, -1e12, 3e12, 0, 7),
                               Fitted(1 << 30, 1 << 30, -3, 7, -9, 1),
                               Fitted(1000, 1000, 0.1, kTenUlpsAbove, 0.1, kTenUlpsAbove)};

TEST(WorldMapping, EveryPixelEdgeLandsAsTheExtendedArithmeticSays) {
  for (const TScaleState& scale : kScales) {
    // Where column and row would be exactly `edge`, and the values a few
    // units in the last place away on both sides.
    const auto columnEdge = [&](int edge) {
      return (edge - ToDouble(scale.X0)) / ToDouble(scale.KX);
    };
    const auto rowEdge = [&](int edge) { return (ToDouble(scale.Y0) - edge) / ToDouble(scale.KY); };
    for (int edge = -300; edge <= 300; ++edge) {
      for (const double at : {columnEdge(edge), rowEdge(edge)}) {
        double below = at;
        double above = at;
        for (int ulps = 0; ulps < 4; ++ulps) {
          ExpectBothMappingsAsExtended(scale, below);
          ExpectBothMappingsAsExtended(scale, above);
          below = std::nextafter(below, -INFINITY);
          above = std::nextafter(above, INFINITY);
        }
      }
    }
  }
}

TEST(WorldMapping, WholeWorldValuesLandAsTheExtendedArithmeticSays) {
  for (const TScaleState& scale : kScales) {
    for (int v = -2000; v <= 2000; ++v)
      ExpectBothMappingsAsExtended(scale, v / 4.0);
  }
}

TEST(WorldMapping, RandomWindowsAndPointsLandAsTheExtendedArithmeticSays) {
  std::mt19937_64 random(20261219);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<int> size(1, 4000);
  for (int i = 0; i < 100000; ++i) {
    const double span = std::ldexp(1.0, exponent(random));
    const double low = unit(random) * span;
    const double high = low + span * (1 + unit(random) * 0.9);
    const TScaleState scale = Fitted(size(random), size(random), low, high, low, high);
    const double v = low + (high - low) * (0.5 + 0.6 * unit(random));
    ExpectBothMappingsAsExtended(scale, v);
  }
}

}  // namespace
}  // namespace draw2d
