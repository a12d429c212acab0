// Segments and axis ticks drawn by the main window's plotting operations.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "draw2d/RunError.hpp"
#include "plot/TickPlan.hpp"
#include "tests/DrawingFixture.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/FullTickWalk.hpp"
#include "tests/PictureComparison.hpp"
#include "tests/PixelArt.hpp"
#include "tests/TestNames.hpp"

namespace draw2d {
namespace {

using testing_support::CountPixels;
using testing_support::DrawingFixture;
using testing_support::RaisesRunError;
using testing_support::SamePicture;

using SegmentDrawing = DrawingFixture;

TEST_F(SegmentDrawing, AxesCoverTheirPixelsUpToButNotIncludingTheEnd) {
  form.AxisX(clRed, -35, 65, 0);
  EXPECT_EQ(CountPixels(Surface(), {12, 200, 257, 201}, clRed), 245);
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clRed), 245);

  form.AxisY(clBlue, -25, 75, 0);
  EXPECT_EQ(CountPixels(Surface(), {98, 13, 99, 263}, clBlue), 250);
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clBlue), 250);
  EXPECT_EQ(Surface().Pixel(98, 12), clWhite);
}

TEST_F(SegmentDrawing, SetsThePenColourAndKeepsItsWidth) {
  Canvas().Pen.Width = 2;
  form.DrawSegment(RealPoint(-20, -10), RealPoint(10, 50), clBlue);
  EXPECT_EQ(Canvas().Pen.Color, clBlue);
  EXPECT_EQ(Canvas().Pen.Width, 2);
  EXPECT_EQ(Canvas().PenPos(), (TPoint{122, 75}));  // at B, which is not set...
  EXPECT_EQ(Surface().Pixel(49, 225), clBlue);      // ...while A is
  EXPECT_EQ(Surface().Pixel(48, 224), clBlue);      // the second pixel of the pen, up and left
}

TEST_F(SegmentDrawing, EndsOnOnePixelSetNothing) {
  form.DrawSegment(RealPoint(0, 0), RealPoint(0.1, -0.1), clRed);  // both (98, 200)
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clWhite), 270 * 275);
}

TEST_F(SegmentDrawing, OutOfRangeCoordinatesFailWithTheirErrors) {
  // Outside the six-byte range, then a row outside the 32-bit range.
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::FloatOverflow, [&] { form.AxisX(clRed, -35, 1e39, 0); }));
  EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatInvalidOperation,
                             [&] { form.AxisY(clRed, -25, 1e10, 0); }));
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clWhite), 270 * 275);
}

using TickDrawing = DrawingFixture;

TEST_F(TickDrawing, HorizontalTicksMatchTheirTable) {
  Canvas().Pen.Color = clBlue;  // marks keep the caller's pen; text takes the colour
  Canvas().Font.Height = 10;
  form.TicksX(clRed, -30, 50, 0);

  expect.Pen.Color = clBlue;
  expect.Font = {.Color = clRed, .Height = 10};
  testing_support::ExpectedTicksX(expect);
  EXPECT_TRUE(SamePicture(Surface(), expected));
  EXPECT_EQ(Canvas().Font.Color, clRed);
  EXPECT_EQ(Canvas().Pen.Color, clBlue);
}

TEST_F(TickDrawing, VerticalTicksMatchTheirTable) {
  Canvas().Pen.Color = clRed;
  Canvas().Font.Height = 10;
  form.TicksY(clRed, -20, 60, 0);

  expect.Pen.Color = clRed;
  expect.Font = {.Color = clRed, .Height = 10};
  testing_support::ExpectedTicksY(expect);
  EXPECT_TRUE(SamePicture(Surface(), expected));
}

TEST_F(TickDrawing, MarksAreSixPixelsLong) {
  Canvas().Pen.Color = clBlue;
  form.TicksX(clRed, -30, 50, 0);
  for (const int c : testing_support::kTickColumns) {
    EXPECT_EQ(CountPixels(Surface(), {c, 190, c + 1, 205}, clBlue), 6) << "column " << c;
    EXPECT_EQ(Surface().Pixel(c, 197), clBlue);
    EXPECT_EQ(Surface().Pixel(c, 202), clBlue);
  }
}

TEST_F(TickDrawing, OffsetsNearThe32BitLimitsSaturateInsteadOfWrapping) {
  // One world unit per pixel: column x, row 275 - y. Ticks at 100 and 200
  // have on-surface positions along the axis, while the axis line lies within
  // three pixels of a 32-bit limit. A mark end that wrapped round would draw
  // the mark across the whole surface.
  form.FitWorld(0, 270, 0, 275);
  Canvas().Pen.Color = clBlue;
  form.TicksY(clRed, 100, 200, 2147483646);   // column INT32_MAX - 1
  form.TicksY(clRed, 100, 200, -2147483647);  // column INT32_MIN + 1
  // The exponent, last drawn, sits 10 columns left of INT32_MIN + 1: at
  // INT32_MIN, and the text leaves the current position at its right end.
  EXPECT_EQ(
      Canvas().PenPos(),
      (TPoint{static_cast<std::int32_t>(INT32_MIN + Canvas().TextWidth(TickLabel(2))), 75 - 30}));
  form.TicksX(clRed, 100, 200, -2147483371);  // row INT32_MAX - 1
  form.TicksX(clRed, 100, 200, 2147483922);   // row INT32_MIN + 1
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clWhite), 270 * 275);
}

TEST_F(TickDrawing, EmptyOrReversedRangeDrawsNothing) {
  struct Case {
    double from;
    double to;
    TRunErrorKind error;
  };
  for (const Case c :
       {Case{5, 5, TRunErrorKind::FloatInvalidOperation},
        Case{5, 4, TRunErrorKind::FloatDivideByZero}, Case{0, 1e40, TRunErrorKind::IntOverflow}}) {
    EXPECT_TRUE(RaisesRunError(c.error, [&] { form.TicksY(clRed, c.from, c.to, 0); }))
        << c.from << " .. " << c.to;
  }
  EXPECT_EQ(CountPixels(Surface(), Surface().Bounds(), clWhite), 270 * 275);
}

// The ticks drawn, for a case small enough to walk every index, against the
// walk over every index: the same pixels, the same error, the current position
// left in the same place.
struct WalkCase {
  const char* name;
  bool horizontal;
  double window[4];  // the world window fitted: XMin, XMax, YMin, YMax
  double from;
  double to;
  double line;                         // Y for a horizontal axis, X for a vertical one
  std::optional<TRunErrorKind> error;  // what the walk ends with
  int penWidth = 1;
  int fontHeight = 10;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr double kW = 1e30;       // the largest step: ranges of thousands of ticks
constexpr double kNarrow = 1e24;  // a window in which a step spans millions of pixels
constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;

const WalkCase kWalkCases[] = {
    {"SceneX", true, {-40, 70, -30, 80}, -30, 50, 0, {}},
    {"SceneY", false, {-40, 70, -30, 80}, -20, 60, 0, {}},
    // Every tick on the surface, the last one's mark on the surface's last
    // column, or (the window mirrored, so the last tick is not the first) row.
    {"LastTickOnTheLastColumnX", true, {0, 270, 0, 275}, 260, 269, 100, {}},
    {"LastTickOnTheLastRowY", false, {0, 270, 275, 0}, 265, 274, 100, {}},
    // The legend goes by To, which lies past the last tick (40, or 50).
    {"LegendByToPastTheLastTickX", true, {-40, 70, -30, 80}, 0, 45, 0, {}},
    {"LegendByToPastTheLastTickY", false, {-40, 70, -30, 80}, 0, 55, 0, {}},
    {"OffBothSidesX", true, {-40 * kW, 70 * kW, -30, 80}, -1000 * kW, 1000 * kW, 0, {}},
    {"OffLeftX", true, {-40 * kW, 70 * kW, -30, 80}, -1000 * kW, 20 * kW, 0, {}},
    {"OffRightX", true, {-40 * kW, 70 * kW, -30, 80}, -20 * kW, 1000 * kW, 0, {}},
    {"AllOffTheSurfaceX", true, {-40 * kW, 70 * kW, -30, 80}, 1000 * kW, 2000 * kW, 0, {}},
    {"MirroredX", true, {70 * kW, -40 * kW, -30, 80}, -1000 * kW, 1000 * kW, 0, {}},
    {"OffBothSidesY", false, {-40, 70, -30 * kW, 80 * kW}, -1000 * kW, 1000 * kW, 0, {}},
    {"OffTopY", false, {-40, 70, -30 * kW, 80 * kW}, -20 * kW, 1000 * kW, 0, {}},
    {"MirroredY", false, {-40, 70, 80 * kW, -30 * kW}, -1000 * kW, 1000 * kW, 0, {}},
    {"DenseX", true, {-4e4 * kW, 7e4 * kW, -30, 80}, -1000 * kW, 1000 * kW, 0, {}},
    {"DenseAxisLineOffTheSurfaceX",
     true,
     {-4e4 * kW, 7e4 * kW, -30, 80},
     -1000 * kW,
     1000 * kW,
     -1000,
     {}},
    {"WidePenLargeFontX", true, {-40 * kW, 70 * kW, -30, 80}, -300 * kW, 300 * kW, 0, {}, 9, 40},
    {"WidePenLargeFontY", false, {-40, 70, -30 * kW, 80 * kW}, -300 * kW, 300 * kW, 0, {}, 9, 40},
    // Pixels beyond the 32-bit range from about index 876 on.
    {"ErrorMidWalkX",
     true,
     {-40 * kNarrow, 70 * kNarrow, -30, 80},
     -5 * kW,
     2000 * kW,
     0,
     kInvalid},
    {"ErrorMidWalkMirroredX",
     true,
     {70 * kNarrow, -40 * kNarrow, -30, 80},
     -5 * kW,
     2000 * kW,
     0,
     kInvalid},
    {"ErrorMidWalkY",
     false,
     {-40, 70, -30 * kNarrow, 80 * kNarrow},
     -5 * kW,
     2000 * kW,
     0,
     kInvalid},
    {"ErrorAtTheFirstTickX",
     true,
     {-40 * kNarrow, 70 * kNarrow, -30, 80},
     -2000 * kW,
     5 * kW,
     0,
     kInvalid},
    {"AxisLineOutOfRangeX", true, {-40, 70, -30, 80}, -30, 50, 1e10, kInvalid},
    {"AxisLineOffTheSurfaceY", false, {-40, 70, -30, 80}, -20, 60, 500, {}},
    // 30 pixels per tick and nine- and ten-digit labels: the second tick, 15
    // pixels left of the surface, reaches in with its label alone, which no
    // later label covers (the first tick is drawn whatever its place).
    {"LongLabelFromOffTheLeftX", true, {1e9 + 0.5, 1e9 + 9.5, -30, 80}, 1e9 - 1, 1e9 + 5, 0, {}},
    // The axis line 29 columns left of the surface: only the eight- and
    // nine-digit labels, drawn rightwards from it, reach in.
    {"LongLabelsFromALineOffTheLeftY",
     false,
     {-40, 70, 1e9 - 50, 1e9 + 60},
     1e9 - 20,
     1e9 + 20,
     -52,
     {}},
    {"LegendOutOfRangeY", false, {-40, 70, -30, 80}, -20, 1e10, 0, kInvalid},
    // Every tick maps, all of them off the surface, and then To does not: the
    // walk fails at the legend with the current position after the last label.
    {"LegendOutOfRangeAfterTicksOffTheSurfaceX", true, {-40, 70, -30, 80}, 0, 8.8e8, 0, kInvalid},
    {"LegendOutOfRangeAfterTicksOffTheSurfaceY", false, {-40, 70, -30, 80}, 0, 8.8e8, 0, kInvalid},
};

class TickWalkComparison : public DrawingFixture {
 protected:
  void ExpectTheWalkOverEveryIndex(const WalkCase& c, const std::string& label) {
    Wipe(Canvas());
    Wipe(expect);
    form.FitWorld(c.window[0], c.window[1], c.window[2], c.window[3]);
    for (TCanvas* canvas : {&Canvas(), &expect}) {
      canvas->Pen = {.Color = clBlue, .Width = c.penWidth};
      canvas->Font.Height = c.fontHeight;
      canvas->MoveTo(0, 0);
    }
    const std::optional<TRunErrorKind> walked =
        testing_support::WalkEveryTick(form, expect, c.horizontal, clRed, c.from, c.to, c.line);
    ASSERT_EQ(walked, c.error);

    const std::optional<TRunError> raised = testing_support::ErrorRaisedBy<TRunError>([&] {
      if (c.horizontal) {
        form.TicksX(clRed, c.from, c.to, c.line);
      } else {
        form.TicksY(clRed, c.from, c.to, c.line);
      }
    });
    EXPECT_EQ(raised ? std::optional(raised->Kind()) : std::nullopt, walked);
    EXPECT_TRUE(SamePicture(Surface(), expected, label));
    EXPECT_EQ(Canvas().PenPos(), expect.PenPos());
  }
};

class BoundedTickWalk : public TickWalkComparison, public testing::WithParamInterface<WalkCase> {};

TEST_P(BoundedTickWalk, DrawsWhatTheWalkOverEveryIndexDraws) {
  ExpectTheWalkOverEveryIndex(GetParam(), GetParam().name);
}

TEST_F(TickWalkComparison, TicksJustOffEachEdgeStillReachIn) {
  // The window slides one pixel at a time over ten tick spacings of about 2.45
  // pixels (the step is capped at 1e30), so some tick's reference pixel lies
  // at each distance from each edge, with its label or a wide mark reaching
  // onto the surface. Labels this dense cover one another; a long label with
  // room to show has cases of its own (the LongLabel ones).
  for (const bool horizontal : {true, false}) {
    for (const auto& [penWidth, fontHeight] : {std::pair{1, 10}, std::pair{9, 40}}) {
      for (int shift = 0; shift < 25; ++shift) {
        const double low = (-40 + shift / 2.45) * kW;
        const double high = low + 110 * kW;
        WalkCase c{.name = "",
                   .horizontal = horizontal,
                   .window = {-40, 70, -30, 80},
                   .from = -300 * kW,
                   .to = 300 * kW,
                   .line = 0,
                   .error = {},
                   .penWidth = penWidth,
                   .fontHeight = fontHeight};
        (horizontal ? c.window[0] : c.window[2]) = low;
        (horizontal ? c.window[1] : c.window[3]) = high;
        const std::string label = std::string(horizontal ? "x" : "y") + "_shift" +
                                  std::to_string(shift) + "_pen" + std::to_string(penWidth);
        SCOPED_TRACE(label);
        ExpectTheWalkOverEveryIndex(c, label);
      }
    }
  }
}

TEST_F(TickWalkComparison, AxisLinesJustOffEachEdgeStillReachIn) {
  // The axis line steps across each edge of the surface, under half a pixel
  // at a time on the scene's scale, from where marks and labels still reach
  // onto the surface to where nothing does.
  struct Sweep {
    bool horizontal;
    int from;  // world coordinates of the line
    int to;
  };
  for (const Sweep sweep :
       {Sweep{true, 78, 95}, Sweep{true, -28, -40}, Sweep{false, -36, -50}, Sweep{false, 66, 80}}) {
    for (const auto& [penWidth, fontHeight] : {std::pair{1, 10}, std::pair{9, 40}}) {
      const int step = sweep.to > sweep.from ? 19 : -19;  // hundredths of a world unit
      for (int hundredths = sweep.from * 100; (hundredths - sweep.to * 100) * step < 0;
           hundredths += step) {
        const double line = hundredths / 100.0;
        const WalkCase c{.name = "",
                         .horizontal = sweep.horizontal,
                         .window = {-40, 70, -30, 80},
                         .from = -30,
                         .to = 50,
                         .line = line,
                         .error = {},
                         .penWidth = penWidth,
                         .fontHeight = fontHeight};
        const std::string label = std::string(sweep.horizontal ? "x" : "y") + "_line" +
                                  testing_support::NameOf(line) + "_pen" + std::to_string(penWidth);
        SCOPED_TRACE(label);
        ExpectTheWalkOverEveryIndex(c, label);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundedTickWalk, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace draw2d
