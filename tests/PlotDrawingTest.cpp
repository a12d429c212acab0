// Segments and axis ticks drawn by the main window's plotting operations.
#include <gtest/gtest.h>

#include "plot/RunError.hpp"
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
