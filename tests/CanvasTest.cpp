#include "draw2d/Canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/PixelArt.hpp"
#include "ui/FontEngine.hpp"

namespace draw2d {
namespace {

using testing_support::CountPixels;
using testing_support::InkBounds;
using testing_support::PixelArt;

constexpr TColor kInk = clBlue;
constexpr TColor kFill = clRed;

class CanvasTest : public testing::Test {
 protected:
  TFontEngine fonts;
  TBitmap bitmap{8, 6, clWhite};
  TCanvas canvas{bitmap, fonts};

  void SetUp() override {
    canvas.Pen.Color = kInk;
    canvas.Brush.Color = kFill;
  }
  std::vector<std::string> Art() const {
    return PixelArt(bitmap, {{clWhite, '.'}, {kInk, '#'}, {kFill, 'o'}});
  }
  void Line(int x0, int y0, int x1, int y1) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
  }
};

TEST_F(CanvasTest, LineToLeavesOutItsEndPixelAndMovesThere) {
  Line(1, 1, 5, 1);
  Line(6, 5, 6, 2);
  EXPECT_EQ(canvas.PenPos(), (TPoint{6, 2}));
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       "........",
                       ".####...",
                       "........",
                       "......#.",
                       "......#.",
                       "......#.",
                   }));
}

TEST_F(CanvasTest, LineBetweenCoincidentEndsSetsNothing) {
  Line(3, 3, 3, 3);
  canvas.Pen.Width = 2;
  Line(4, 4, 4, 4);
  EXPECT_EQ(CountPixels(bitmap, bitmap.Bounds(), kInk), 0);
}

TEST_F(CanvasTest, SlopedLinesRoundHalfAwayFromTheStart) {
  Line(0, 0, 4, 2);  // steps 1 and 3 fall on half a row: both round down the line
  Line(7, 5, 5, 0);
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       "#.......",
                       ".##..#..",
                       "...#..#.",
                       "......#.",
                       ".......#",
                       ".......#",
                   }));
}

TEST_F(CanvasTest, WidePenStampsASquareUpAndLeftOfEachPixel) {
  canvas.Pen.Width = 2;
  Line(2, 2, 5, 2);
  canvas.Pen.Width = 3;
  Line(6, 4, 6, 5);
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       "........",
                       ".####...",
                       ".####...",
                       ".....###",
                       ".....###",
                       ".....###",
                   }));
}

TEST_F(CanvasTest, WidePenReachesInFromOnePixelOutside) {
  canvas.Pen.Width = 3;
  Line(2, -1, 2, 0);   // one step, one row above the top edge
  Line(-1, 4, 0, 4);   // one step, one column left of the left edge
  Line(7, -1, 5, -1);  // along the row above the top edge
  Line(-1, 2, -1, 1);  // in the column left of the left edge
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       ".###.###",
                       "#.......",
                       "#.......",
                       "#.......",
                       "#.......",
                       "#.......",
                   }));
}

TEST_F(CanvasTest, RectangleRightAndBottomEdgesAreExclusive) {
  canvas.Rectangle(1, 1, 6, 5);
  canvas.Rectangle(7, 6, 6, 5);  // swapped corners: one pixel
  canvas.Rectangle(3, 0, 3, 4);  // empty
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       "........",
                       ".#####..",
                       ".#ooo#..",
                       ".#ooo#..",
                       ".#####..",
                       "......#.",
                   }));
}

// With the pen in the brush's colour the outline only widens the filled area:
// by nothing for a one-pixel pen, as a wipe draws, and by the pen's square
// about each border pixel for wider ones.
TEST_F(CanvasTest, RectangleWithAPenOfTheBrushsColourFillsItsOutlineToo) {
  for (const int width : {1, 2, 3}) {
    bitmap.Reset(8, 6, clWhite);
    canvas.Pen = {kFill, width};
    canvas.Rectangle(2, 1, 6, 5);
    TBitmap expected(8, 6, clWhite);
    const int before = width / 2;
    const int after = width - before;
    expected.FillRect({2 - before, 1 - before, 5 + after, 4 + after}, kFill);
    EXPECT_EQ(bitmap, expected) << "pen " << width;
  }
}

TEST_F(CanvasTest, DrawingFarOutsideIsClippedWithBoundedWork) {
  Line(INT_MIN, 2, INT_MAX, 2);              // a row through the whole bitmap
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // passes the bitmap's diagonal
  Line(INT_MAX, INT_MIN, INT_MAX, INT_MAX);  // wholly outside
  canvas.Rectangle(INT_MIN, INT_MIN, INT_MIN + 3, INT_MAX);
  canvas.TextOut(INT_MAX, INT_MAX, "off");
  EXPECT_EQ(Art(), (std::vector<std::string>{
                       "#.......",
                       ".#......",
                       "########",
                       "...#....",
                       "....#...",
                       ".....#..",
                   }));
}

// The pixel rules in the header, applied pixel by pixel: each step's pixel, its
// minor coordinate rounded half away from the start, with the pen's square
// stamped on it and clipped to the bitmap.
TBitmap StampedOneByOne(int width, int height, TPoint from, TPoint to, int penWidth) {
  TBitmap expected(width, height, clWhite);
  const std::int64_t dx = std::int64_t{to.X} - from.X;
  const std::int64_t dy = std::int64_t{to.Y} - from.Y;
  const std::int64_t major = std::max(std::abs(dx), std::abs(dy));
  const std::int64_t w = std::max(penWidth, 1);
  const auto roundedHalfAway = [major](std::int64_t numerator) {  // numerator / major
    const std::int64_t magnitude = (2 * std::abs(numerator) + major) / (2 * major);
    return numerator < 0 ? -magnitude : magnitude;
  };
  for (std::int64_t i = 0; i < major; ++i) {
    const std::int64_t x = from.X + roundedHalfAway(i * dx);
    const std::int64_t y = from.Y + roundedHalfAway(i * dy);
    expected.FillRect({x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w}, kInk);
  }
  return expected;
}

// Lines drawn by runs, or stamped directly where the pen stays inside, against
// the same lines stamped pixel by pixel: every octant, shallow and steep
// slopes, the diagonal, pens one to four pixels wide, lines crossing every
// edge of the bitmap. Lines 25 to 30 start two to eight pixels off the bitmap,
// each where, for some pens, the first step that shows falls on half a pixel
// exactly (at 5 or 3 of 10 steps over 5): the stepper's first offset for a
// clipped start is rounded as the header says. The last four lie well inside
// the bitmap for every pen.
TEST(CanvasLines, RunsSetTheSamePixelsAsStampingEachPixel) {
  constexpr int kWidth = 13;
  constexpr int kHeight = 11;
  const std::vector<std::pair<TPoint, TPoint>> lines = {
      {{1, 1}, {11, 1}},    {{11, 9}, {1, 9}},  {{6, 0}, {6, 10}},    {{3, 10}, {3, 0}},
      {{0, 0}, {12, 3}},    {{12, 10}, {0, 6}}, {{0, 10}, {12, 7}},   {{12, 0}, {0, 4}},
      {{1, 0}, {4, 10}},    {{9, 10}, {5, 0}},  {{2, 10}, {7, 1}},    {{11, 0}, {8, 10}},
      {{0, 0}, {10, 10}},   {{10, 0}, {0, 10}}, {{1, 2}, {8, 7}},     {{2, 1}, {7, 8}},
      {{-5, -3}, {17, 14}}, {{-9, 5}, {20, 6}}, {{4, -7}, {5, 19}},   {{15, 3}, {-2, 8}},
      {{0, 0}, {1, 0}},     {{5, 5}, {5, 6}},   {{12, 10}, {13, 11}}, {{-1, 5}, {0, 5}},
      {{-5, 1}, {5, 6}},    {{-4, 1}, {6, 6}},  {{3, -5}, {8, 5}},    {{17, 9}, {7, 4}},
      {{18, 9}, {8, 4}},    {{4, 15}, {9, 5}},  {{3, 3}, {9, 6}},     {{9, 7}, {3, 2}},
      {{4, 2}, {7, 8}},     {{8, 8}, {5, 3}},
  };
  for (const int penWidth : {1, 2, 3, 4}) {
    for (const auto& [from, to] : lines) {
      TFontEngine fonts;
      TBitmap bitmap(kWidth, kHeight, clWhite);
      TCanvas canvas(bitmap, fonts);
      canvas.Pen = {kInk, penWidth};
      canvas.MoveTo(from.X, from.Y);
      canvas.LineTo(to.X, to.Y);
      EXPECT_EQ(bitmap, StampedOneByOne(kWidth, kHeight, from, to, penWidth))
          << "pen " << penWidth << ", (" << from.X << ", " << from.Y << ") to (" << to.X << ", "
          << to.Y << ")";
    }
  }
}

// FillRect sets exactly the pixels of its rectangle inside the bitmap: whole
// rows (one run through memory) of several sizes about the block it copies
// from, narrow and wide parts of rows, and rectangles reaching outside. The
// suite runs it both with the sixteen-pixel stores, where the processor has
// them, and with the copies (tests/CMakeLists.txt).
TEST(BitmapFill, SetsTheRectangleInsideTheBitmapAndNothingElse) {
  struct Case {
    int Width;
    int Height;
    TRect Area;
  };
  const std::vector<Case> cases = {
      {8, 6, {0, 0, 8, 6}},
      {8, 6, {0, 2, 8, 3}},
      {8, 6, {-3, 1, 20, 4}},
      {64, 64, {0, 0, 64, 64}},
      {64, 65, {0, 1, 64, 65}},
      {100, 41, {0, 0, 100, 41}},
      {100, 41, {0, 0, 100, 40}},
      {4097, 3, {0, 0, 4097, 3}},
      {4095, 3, {0, 1, 4095, 3}},
      {270, 275, {0, 0, 270, 275}},
      {270, 275, {1, 0, 270, 275}},
      {40, 5, {3, 1, 37, 4}},
      {40, 5, {3, 1, 5, 4}},
      {8, 6, {5, 5, 5, 9}},
      {8, 6, {-9, -9, -1, 4}},
      // About the sixteen pixels of the widest stores, and the largest fill
      // made with them (128 Ki pixels) and one row more.
      {15, 1, {0, 0, 15, 1}},
      {17, 1, {0, 0, 17, 1}},
      {16, 3, {0, 1, 16, 3}},
      {512, 256, {0, 0, 512, 256}},
      {512, 257, {0, 0, 512, 257}},
      {512, 257, {0, 1, 512, 257}},
      // Runs of whole rows one pixel short of, at and one pixel past each
      // size where the copies change: the 64 pixels stored one by one, the
      // first doubling, the 4096-pixel block the rest is copied from, that
      // block copied once and twice, and the 128 Ki pixels of the largest
      // sixteen-pixel fill. A row above and a row below are left, so a store
      // one pixel out shows.
      {9, 9, {0, 1, 9, 8}},
      {8, 10, {0, 1, 8, 9}},
      {13, 7, {0, 1, 13, 6}},
      {127, 3, {0, 1, 127, 2}},
      {16, 10, {0, 1, 16, 9}},
      {43, 5, {0, 1, 43, 4}},
      {4095, 3, {0, 1, 4095, 2}},
      {64, 66, {0, 1, 64, 65}},
      {4097, 3, {0, 1, 4097, 2}},
      {8191, 3, {0, 1, 8191, 2}},
      {128, 66, {0, 1, 128, 65}},
      {2731, 5, {0, 1, 2731, 4}},
      {131071, 3, {0, 1, 131071, 2}},
      {512, 258, {0, 1, 512, 257}},
      {43691, 5, {0, 1, 43691, 4}},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(c.Width, c.Height, clWhite);
    bitmap.FillRect(c.Area, kFill);
    const TRect inside = Intersect(c.Area, bitmap.Bounds());
    for (int y = 0; y < c.Height; ++y) {
      for (int x = 0; x < c.Width; ++x) {
        const bool in = !inside.Empty() && x >= inside.Left && x < inside.Right &&
                        y >= inside.Top && y < inside.Bottom;
        ASSERT_EQ(bitmap.Pixel(x, y), in ? kFill : clWhite)
            << c.Width << " x " << c.Height << ", pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// The sixteen-pixel stores are taken exactly where the processor has AVX-512
// and the environment does not ask for the copies: the suite's second run of
// these tests asks, and its run under qemu-user has a processor without it.
TEST(BitmapFill, StoresSixteenAtATimeOnlyWhereTheProcessorCanAndNoneAsksOtherwise) {
  const char* portable = std::getenv("DRAW2D_PORTABLE_FILLS");
  const bool copiesAsked = portable != nullptr && std::string_view(portable) == "1";
#if defined(__x86_64__) && defined(__ELF__)
  const bool processorCan = __builtin_cpu_supports("avx512f") != 0;
#else
  const bool processorCan = false;
#endif
  EXPECT_EQ(FillsStoreSixteenAtATime(), processorCan && !copiesAsked)
      << "DRAW2D_PORTABLE_FILLS=" << (portable != nullptr ? portable : "(unset)") << ", AVX-512 "
      << (processorCan ? "present" : "absent");
}

// Paste copies each pixel of the area inside the bitmap from its place in the
// source block and leaves every other pixel: blocks narrower than the four
// pixels copied at a time, a few wider with and without a partial four, rows
// stored further apart than the area is wide, and areas reaching out over
// each edge or lying wholly outside. The source holds just the area's rows,
// so a read past them shows under the address sanitizer.
TEST(BitmapPaste, CopiesTheBlockOntoTheAreaInsideTheBitmapAndNothingElse) {
  struct Case {
    int Width;
    int Height;
    TRect Area;
    std::size_t Stride;
  };
  const std::vector<Case> cases = {
      {8, 6, {0, 0, 8, 6}, 8},       {8, 6, {2, 1, 3, 2}, 1},      {8, 6, {2, 1, 5, 4}, 3},
      {8, 6, {2, 1, 6, 4}, 4},       {8, 6, {1, 1, 6, 5}, 5},      {8, 6, {1, 1, 6, 5}, 7},
      {20, 12, {1, 2, 10, 11}, 9},   {20, 12, {1, 2, 18, 11}, 17}, {20, 12, {-3, 2, 6, 7}, 9},
      {20, 12, {14, -4, 23, 3}, 12}, {20, 12, {2, 8, 19, 15}, 17}, {20, 12, {-5, -5, 25, 17}, 30},
      {20, 12, {-9, 0, 0, 12}, 9},   {20, 12, {20, 0, 29, 12}, 9}, {20, 12, {3, 12, 9, 14}, 6},
      {20, 12, {2, 1, 14, 5}, 12},   {20, 12, {2, 1, 18, 5}, 16},  {20, 12, {-4, 3, 12, 6}, 16},
      {20, 12, {5, 3, 18, 9}, 13},
  };
  for (const auto& c : cases) {
    const auto rows = static_cast<std::size_t>(c.Area.Bottom - c.Area.Top);
    std::vector<TColor> source(rows * c.Stride);
    for (std::size_t i = 0; i < source.size(); ++i)
      source[i] = static_cast<TColor>(i + 1);  // never white
    TBitmap bitmap(c.Width, c.Height, clWhite);
    bitmap.Paste(source.data(), c.Stride, c.Area);
    for (int y = 0; y < c.Height; ++y) {
      for (int x = 0; x < c.Width; ++x) {
        const bool in =
            x >= c.Area.Left && x < c.Area.Right && y >= c.Area.Top && y < c.Area.Bottom;
        const TColor expected = in ? source[static_cast<std::size_t>(y - c.Area.Top) * c.Stride +
                                            static_cast<std::size_t>(x - c.Area.Left)]
                                   : clWhite;
        ASSERT_EQ(bitmap.Pixel(x, y), expected)
            << c.Width << " x " << c.Height << ", pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// Six columns and rows of distinct colours, shown as letters and digits.
class StretchTest : public testing::Test {
 protected:
  static constexpr char kNames[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  TBitmap source{6, 6, clWhite};
  std::map<TColor, char> legend;

  void SetUp() override {
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const auto index = static_cast<std::uint8_t>(y * 6 + x);
        source.SetPixel(x, y, RGB(index, 0, 0));
        legend[RGB(index, 0, 0)] = kNames[index];
      }
    }
  }
  std::vector<std::string> Stretched(int width, int height) const {
    TBitmap target(width, height, clWhite);
    StretchNearest(source, target, target.Bounds());
    return PixelArt(target, legend);
  }
};

TEST_F(StretchTest, TakesThePixelUnderEachTargetPixelsTopLeftCorner) {
  // 3:2 up, then 2:3 down: x * sw / aw and y * sh / ah, rounded down.
  EXPECT_EQ(Stretched(9, 9), (std::vector<std::string>{
                                 "aabccdeef",
                                 "aabccdeef",
                                 "gghiijkkl",
                                 "mmnoopqqr",
                                 "mmnoopqqr",
                                 "sstuuvwwx",
                                 "yyz001223",
                                 "yyz001223",
                                 "445667889",
                             }));
  EXPECT_EQ(Stretched(4, 4), (std::vector<std::string>{
                                 "abde",
                                 "ghjk",
                                 "stvw",
                                 "yz12",
                             }));
}

TEST(CanvasText, TextOutFillsItsCellAndMovesToItsRightEnd) {
  TBitmap bitmap(120, 40, clWhite);
  TFontEngine fonts;
  TCanvas canvas(bitmap, fonts);
  canvas.Brush.Color = kFill;
  canvas.Font.Color = kInk;
  canvas.Font.Height = 20;
  const auto width = canvas.TextWidth("Click 9");
  ASSERT_GT(width, 20);
  EXPECT_EQ(canvas.TextHeight(), 20);

  canvas.TextOut(10, 5, "Click 9");
  EXPECT_EQ(canvas.PenPos(), (TPoint{static_cast<std::int32_t>(10 + width), 5}));
  const TRect cell{10, 5, 10 + width, 25};
  const auto cellArea = static_cast<int>(width * 20);
  // The cell holds brush and ink only, ink is present, and nothing lies outside it.
  EXPECT_EQ(CountPixels(bitmap, cell, kFill) + CountPixels(bitmap, cell, kInk), cellArea);
  EXPECT_GT(CountPixels(bitmap, cell, kInk), 20);
  EXPECT_EQ(CountPixels(bitmap, bitmap.Bounds(), clWhite), 120 * 40 - cellArea);
  // The glyphs sit inside the cell, not on its border rows.
  const TRect ink = [&] {
    TBitmap inkOnly = bitmap;
    for (int y = 0; y < inkOnly.Height(); ++y) {
      for (int x = 0; x < inkOnly.Width(); ++x) {
        if (inkOnly.Pixel(x, y) != kInk) inkOnly.SetPixel(x, y, clWhite);
      }
    }
    return InkBounds(inkOnly, clWhite);
  }();
  EXPECT_GE(ink.Left, 10);
  EXPECT_GT(ink.Top, 5);
  EXPECT_LT(ink.Bottom, 25);
}

TEST(CanvasText, FontHeightsPositiveForCellNegativeForCharacters) {
  TBitmap bitmap(1, 1, clWhite);
  TFontEngine fonts;
  TCanvas canvas(bitmap, fonts);
  for (const int height : {10, 13, 20}) {
    canvas.Font.Height = height;
    EXPECT_EQ(canvas.TextHeight(), height);
  }
  canvas.Font.Height = -11;
  EXPECT_GT(canvas.TextHeight(), 11);  // the cell adds the face's leading
  EXPECT_LT(canvas.TextHeight(), 16);
  canvas.Font.Height = 10;
  EXPECT_EQ(canvas.TextWidth(""), 0);
  EXPECT_LT(canvas.TextWidth("-3"), canvas.TextWidth("-30"));
}

// Height 0 is the face of -11, whichever is asked for first and whatever
// height was asked for in between; another height is another face.
TEST(FontEngine, HeightZeroIsTheFaceOfMinusElevenInEveryOrder) {
  const std::vector<std::vector<int>> orders = {{0, -11}, {-11, 0}, {0, 10, -11}, {-11, 10, 0}};
  for (const auto& order : orders) {
    TFontEngine fonts;
    std::map<int, const TFaceAtHeight*> faces;
    for (const int height : order) {
      faces[height] = &fonts.FaceAt(height);
      EXPECT_EQ(&fonts.FaceAt(height), faces[height]);
    }
    EXPECT_EQ(faces[0], faces[-11]) << "first " << order.front();
    if (faces.contains(10)) {
      EXPECT_NE(faces[10], faces[0]) << "first " << order.front();
    }
  }
}

// Each glyph is rendered once per height and kept: text drawn from the kept
// glyphs, after other heights were rendered in between, equals the same text
// drawn by an engine that renders everything afresh.
TEST(CanvasText, KeptGlyphsDrawAsFreshlyRenderedOnes) {
  constexpr std::string_view kText = "Click on me!ABC0123456789-*";
  const auto draw = [kText](TFontEngine& fonts, int height) {
    TBitmap bitmap(260, 30, clWhite);
    TCanvas canvas(bitmap, fonts);
    canvas.Font.Height = height;
    canvas.TextOut(2, 3, kText);
    return bitmap;
  };
  TFontEngine kept;
  for (const int height : {-11, 10, 20, -10})
    draw(kept, height);
  for (const int height : {-11, 10, 20, -10}) {
    TFontEngine fresh;
    EXPECT_EQ(draw(kept, height), draw(fresh, height)) << "height " << height;
  }
}

// TextOut by the pixel rules in include/draw2d/Canvas.hpp, straight from the glyphs'
// runs: the cell filled with the brush, then each glyph pixel set in the font
// colour, both clipped at the bitmap.
void TextOutByTheRules(TBitmap& bitmap, TFaceAtHeight& face, std::int64_t x, std::int64_t y,
                       std::string_view text, TColor brush, TColor font) {
  bitmap.FillRect({x, y, x + face.TextWidth(text), y + face.CellHeight()}, brush);
  std::int64_t penX = x;
  for (const char c : text) {
    const TGlyph& glyph = face.Glyph(static_cast<unsigned char>(c));
    for (const TGlyphRun& run : glyph.Runs) {
      const std::int64_t row = y + face.Ascent() - glyph.Top + run.Row;
      for (int column = run.Begin; column < run.End; ++column) {
        const std::int64_t pixelX = penX + glyph.Left + column;
        if (0 <= pixelX && pixelX < bitmap.Width() && 0 <= row && row < bitmap.Height())
          bitmap.SetPixel(static_cast<int>(pixelX), static_cast<int>(row), font);
      }
    }
    penX += glyph.Advance;
  }
}

// Whether a glyph pixel of text lies outside its cell.
bool Overhangs(TFaceAtHeight& face, std::string_view text) {
  TBitmap cell(static_cast<int>(face.TextWidth(text)), face.CellHeight(), clWhite);
  TBitmap around(cell.Width() + 200, cell.Height() + 200, clWhite);
  TextOutByTheRules(cell, face, 0, 0, text, clWhite, kInk);
  TextOutByTheRules(around, face, 100, 100, text, clWhite, kInk);
  return CountPixels(cell, cell.Bounds(), kInk) != CountPixels(around, around.Bounds(), kInk);
}

// A bitmap whose every pixel differs, so that a pixel set that should have
// been left shows.
TBitmap Patterned(int width, int height) {
  TBitmap bitmap(width, height, clWhite);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y, RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
  }
  return bitmap;
}

// TextOut against the pixel rules wherever its cell falls: inside, over each
// edge, outside, at the ends of 32-bit coordinates; at the click's heights and
// at ones so small that glyphs reach out of their cells; texts the face keeps
// cells for and one too long to keep. Each is drawn in three pairs of colours
// and twice, so the second draw is of a kept cell, on bitmaps of two widths
// sharing one engine, whose faces keep the cells.
TEST(CanvasText, TextOutSetsThePixelsOfThePixelRulesWhereverItsCellFalls) {
  const std::vector<int> heights = {10, 20, -11, 4, 2, 1};
  const std::vector<std::string> texts = {
      "-3", "*10", "A", "1", "13", "04", "*", "Click on me!", "", "0123456789-*0123456789"};
  const std::vector<TPoint> positions = {{5, 3},
                                         {-3, 2},
                                         {30, 2},
                                         {5, -4},
                                         {5, 15},
                                         {-100, 5},
                                         {INT_MAX - 2, INT_MIN},
                                         {INT_MIN, INT_MAX},
                                         {-2, -3}};
  const std::vector<std::pair<TColor, TColor>> colours = {
      {clWhite, clRed}, {clWhite, clBlue}, {clRed, clBlue}};
  TFontEngine fonts;
  TFontEngine reference;
  bool someOverhang = false;
  for (const auto& [width, height] : {std::pair{40, 24}, std::pair{23, 31}}) {
    for (const int fontHeight : heights) {
      for (const std::string& text : texts) {
        someOverhang = someOverhang || Overhangs(reference.FaceAt(fontHeight), text);
        for (const TPoint at : positions) {
          for (const auto& [brush, font] : colours) {
            for (int round = 0; round < 2; ++round) {
              TBitmap drawn = Patterned(width, height);
              TCanvas canvas(drawn, fonts);
              canvas.Font.Height = fontHeight;
              canvas.Brush.Color = brush;
              canvas.Font.Color = font;
              canvas.TextOut(at.X, at.Y, text);
              TBitmap expected = Patterned(width, height);
              TFaceAtHeight& face = reference.FaceAt(fontHeight);
              TextOutByTheRules(expected, face, at.X, at.Y, text, brush, font);
              const std::int64_t end = std::int64_t{at.X} + face.TextWidth(text);
              ASSERT_EQ(drawn, expected)
                  << "height " << fontHeight << ", '" << text << "' at (" << at.X << ", " << at.Y
                  << "), colours " << brush << " " << font << ", round " << round;
              ASSERT_EQ(canvas.PenPos(), (TPoint{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                     end, INT32_MIN, INT32_MAX)),
                                                 at.Y}));
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(someOverhang) << "no text whose glyphs reach out of its cell";
}

// Characters as high as 32-bit heights allow: the cell is exact while it fits
// a 32-bit coordinate, and an error past that, never a wrapped height.
TEST(CanvasText, CellOfTheHighestCharactersFitsOrFails) {
  TBitmap bitmap(1, 1, clWhite);
  TFontEngine fonts;
  TCanvas canvas(bitmap, fonts);
  canvas.Font.Height = -11;
  const int cellOf11 = canvas.TextHeight();
  canvas.Font.Height = -1'800'000'000;  // ascent + descent below 2^31
  EXPECT_GT(canvas.TextHeight(), 1'800'000'000);
  EXPECT_NEAR(static_cast<double>(canvas.TextHeight()) / 1.8e9, cellOf11 / 11.0, 0.1);
  for (const int height : {-2'000'000'000, std::numeric_limits<int>::min()}) {
    canvas.Font.Height = height;
    try {
      static_cast<void>(canvas.TextHeight());
      ADD_FAILURE() << "no error for font height " << height;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("is too large"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace draw2d
