// Segments and axis ticks drawn by the main window's plotting operations.
#include <gtest/gtest.h>

#include "plot/RunError.hpp"
#include "plot/TickPlan.hpp"
#include "tests/DrawingFixture.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/PictureComparison.hpp"
#include "tests/PixelArt.hpp"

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
  expect.Font = {.Name = "", .Color = clRed, .Height = 10};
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
  expect.Font = {.Name = "", .Color = clRed, .Height = 10};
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

}  // namespace
}  // namespace draw2d
