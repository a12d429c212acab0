// The picture a click draws.
#include <gtest/gtest.h>

#include <set>

#include "app/Snapshot.hpp"
#include "png/PngFile.hpp"
#include "tests/DrawingFixture.hpp"
#include "tests/PictureComparison.hpp"
#include "tests/PixelArt.hpp"

namespace draw2d {
namespace {

using testing_support::CountPixels;
using testing_support::DrawingFixture;
using testing_support::MatchesGolden;
using testing_support::SamePicture;

using TriangleScene = DrawingFixture;

// The whole picture, drawn with canvas primitives from the pixel positions the
// scene is described by: corners, letters, axes, ticks and legends.
void DrawExpectedScene(TCanvas& canvas) {
  canvas.Pen = {.Color = clBlue, .Width = 2};
  canvas.MoveTo(49, 225);
  canvas.LineTo(122, 75);
  canvas.LineTo(220, 137);
  canvas.MoveTo(49, 225);
  canvas.LineTo(220, 137);
  canvas.Font = {.Color = clBlue, .Height = 20};
  canvas.TextOut(44, 235, "A");
  canvas.TextOut(122, 50, "B");
  canvas.TextOut(225, 137, "C");

  canvas.Pen = {.Color = clRed, .Width = 1};
  canvas.Font = {.Color = clRed, .Height = 10};
  canvas.MoveTo(12, 200);
  canvas.LineTo(257, 200);
  canvas.MoveTo(98, 262);
  canvas.LineTo(98, 12);
  testing_support::ExpectedTicksX(canvas);
  testing_support::ExpectedTicksY(canvas);
}

TEST_F(TriangleScene, DrawsWhatItsPixelPositionsDescribe) {
  form.Triangle();
  DrawExpectedScene(expect);
  EXPECT_TRUE(SamePicture(Surface(), expected));
  EXPECT_EQ(form.ScreenX(-20), 49);
  EXPECT_EQ(form.ScreenY(-10), 225);
  EXPECT_EQ(form.ScreenX(50), 220);
  EXPECT_EQ(form.ScreenY(25), 137);
}

TEST_F(TriangleScene, LeavesTheCanvasStateItDescribes) {
  form.Triangle();
  EXPECT_EQ(Canvas().Pen.Color, clRed);
  EXPECT_EQ(Canvas().Pen.Width, 1);
  EXPECT_EQ(Canvas().Brush.Color, clWhite);
  EXPECT_EQ(Canvas().Font.Color, clRed);
  EXPECT_EQ(Canvas().Font.Height, 10);
}

TEST(TriangleClicks, WipeThePromptAndRepeatThePicture) {
  const TSnapshot prompt = RenderSnapshot({.Clicks = 0, .ClientSize = std::nullopt});
  const TSnapshot once = RenderSnapshot({.Clicks = 1, .ClientSize = std::nullopt});
  const TSnapshot twice = RenderSnapshot({.Clicks = 2, .ClientSize = std::nullopt});
  EXPECT_TRUE(SamePicture(twice.Frame, once.Frame));
  EXPECT_GT(testing_support::DifferingPixels(once.Frame, prompt.Frame)
                .value_or(testing_support::TPixelDifference{})
                .Count,
            0);
  EXPECT_EQ(CountPixels(once.Frame, once.Frame.Bounds(), clBlack), 0);  // the prompt is gone
  EXPECT_TRUE(once.ErrorBoxes.empty());

  std::set<TColor> colours;
  for (int y = 0; y < once.Frame.Height(); ++y) {
    for (int x = 0; x < once.Frame.Width(); ++x)
      colours.insert(once.Frame.Pixel(x, y));
  }
  EXPECT_EQ(colours, (std::set<TColor>{clWhite, clBlue, clRed}));
}

TEST(TriangleClicks, MatchTheGoldenImage) {
  EXPECT_TRUE(MatchesGolden(RenderSnapshot({.Clicks = 1, .ClientSize = std::nullopt}).Frame,
                            "triangle", "scripts/record-golden"));
}

// README shows a copy of the golden image; recording writes both.
TEST(TriangleClicks, ReadmeShowsTheGoldenImage) {
  const std::string source = DRAW2D_SOURCE_DIR;
  EXPECT_TRUE(SamePicture(ReadPng(source + "/docs/triangle.png"),
                          ReadPng(source + "/tests/golden/triangle.png")));
}

TEST(TriangleClicks, AfterAResizeMapOntoTheControlButDrawIntoTheFirstSurface) {
  // Twice the designed size: the mapping doubles while the surface stays 270 x 275.
  const TSnapshot larger = RenderSnapshot({.Clicks = 1, .ClientSize = std::pair{540, 550}});
  ASSERT_EQ(larger.Frame.Width(), 540);
  ASSERT_EQ(larger.Frame.Height(), 550);
  // The y axis now lies at surface column 196 from row 25 (ScreenY(75) = 400 - 375)
  // down past the surface's bottom; shown stretched, at frame column 392.
  for (const int row : {60, 300, 548})
    EXPECT_EQ(larger.Frame.Pixel(392, row), clRed) << row;
  EXPECT_EQ(larger.Frame.Pixel(392, 48), clWhite);
  EXPECT_EQ(larger.Frame.Pixel(196, 300), clWhite);  // the designed axis is gone

  // Half the size: the clear covers only the new client area, so the part of the
  // prompt beyond it survives on the surface, and the frame shows it shrunk.
  const TSnapshot smaller = RenderSnapshot({.Clicks = 1, .ClientSize = std::pair{100, 100}});
  ASSERT_EQ(smaller.Frame.Width(), 100);
  EXPECT_GT(CountPixels(smaller.Frame, smaller.Frame.Bounds(), clBlack), 0);
}

}  // namespace
}  // namespace draw2d
