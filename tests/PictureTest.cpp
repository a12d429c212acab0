// The library's picture as a program uses it: sizes, output, pixels, errors,
// and pictures that keep their own state, in turn and on threads at once.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "draw2d/Draw2D.hpp"
#include "picture/PictureAccess.hpp"
#include "scene/Triangle.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/PictureComparison.hpp"

namespace draw2d {
namespace {

using testing_support::ErrorRaisedBy;
using testing_support::RaisesRunError;
using testing_support::SamePicture;

// A file that cannot be opened gives an empty vector, the same as an empty file, so a caller that
// needs the file must check for that. The braces pick the vector's range constructor, because
// stream iterators do not convert to bytes.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> GoldenBytes(const std::string& name) {
  return FileBytes(std::filesystem::path(DRAW2D_SOURCE_DIR) / "tests" / "golden" / (name + ".png"));
}

TPicture Triangle() {
  TPicture picture(270, 275);
  DrawTriangle(picture, 270, 275);
  return picture;
}

// A second picture unlike the triangle in every piece of state: size, scale,
// pen, brush and font.
void DrawParabola(TPicture& picture) {
  // The pen width, brush and font set here stay set on return. The test that draws pictures in
  // turn relies on that to leave a state behind that could leak.
  TCanvas& canvas = picture.Canvas();
  canvas.Pen.Width = 3;
  canvas.Brush.Color = RGB(10, 200, 30);
  canvas.Font.Height = 14;
  picture.FitWorld(-10, 10, -1, 11);
  // Twenty segments run from x = -10 to 10, each starting where the one before ended: the first
  // goes from (-10, 10) to (-9, 8.1). Dividing by 10.0 keeps the fraction that integer division
  // would drop. The curve's heights, 0 to 10, lie inside the window of -1 to 11.
  for (int x = -10; x < 10; ++x) {
    picture.DrawSegment(RealPoint(x, x * x / 10.0), RealPoint(x + 1, (x + 1) * (x + 1) / 10.0),
                        clBlue);
  }
  picture.AxisX(clRed, -10, 10, 0);
  picture.TicksX(clRed, -10, 10, 0);
  picture.TicksY(clRed, 0, 10, 0);
}

TPicture Parabola() {
  TPicture picture(400, 300);
  DrawParabola(picture);
  return picture;
}

// The reference points at the picture's live surface, so it follows later drawing and must not
// outlive the picture.
const TBitmap& Pixels(const TPicture& picture) {
  return TPictureAccess::Surface(picture);
}

TEST(Picture, DrawsTheTriangleAsTheGoldenFile) {
  const std::vector<std::uint8_t> golden = GoldenBytes("triangle");
  // Without this check, a golden file that cannot be read would show up below as a difference in
  // the bytes.
  ASSERT_FALSE(golden.empty());
  // Whole PNG files are compared, so a change in the encoding fails this test even when every
  // pixel is the same.
  EXPECT_EQ(Triangle().Png(), golden);
}

TEST(Picture, RefusesSizesOutsideItsLimitNamingThem) {
  struct TCase {
    int Width;
    int Height;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {0, 10, "Picture size 0 x 10 is outside 1 to 16384 pixels a side"},
      {10, 0, "Picture size 10 x 0 is outside 1 to 16384 pixels a side"},
      {-1, 5, "Picture size -1 x 5 is outside 1 to 16384 pixels a side"},
      {16385, 1, "Picture size 16385 x 1 is outside 1 to 16384 pixels a side"},
      {1, 16385, "Picture size 1 x 16385 is outside 1 to 16384 pixels a side"},
      {INT_MIN, INT_MAX,
       "Picture size -2147483648 x 2147483647 is outside 1 to 16384 pixels a side"},
  };
  for (const TCase& c : cases) {
    const auto error = ErrorRaisedBy<std::invalid_argument>([&] { TPicture(c.Width, c.Height); });
    // The test has to stop here when nothing was thrown, since the next line dereferences the
    // error.
    ASSERT_TRUE(error) << c.Width << " x " << c.Height;
    EXPECT_STREQ(error->what(), c.Message);
  }
  const TPicture smallest(1, 1);
  // The limit holds for each side by itself, so the longest side is accepted with a height of 1.
  const TPicture longest(TPicture::kMaxSide, 1);
  EXPECT_EQ(longest.Width(), 16384);
  EXPECT_EQ(smallest.Pixels()[0], clWhite);
}

TEST(Picture, GivesItsPixelsRowByRowWithoutACopy) {
  TPicture picture(7, 5);
  picture.Canvas().Pen.Color = clRed;
  picture.Canvas().MoveTo(3, 2);
  picture.Canvas().LineTo(5, 2);  // (3, 2) and (4, 2)
  ASSERT_EQ(picture.Stride(), 7U);
  const std::uint32_t* pixels = picture.Pixels();
  // Equal addresses show that Pixels hands out the surface's own memory.
  EXPECT_EQ(pixels, Pixels(picture).Row(0));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool red = y == 2 && (x == 3 || x == 4);
      // The literals pin down the pixel layout: red in bits 16 to 23 and the top byte zero. Pixel
      // (4, 2) is found at 2 * 7 + 4 = 18.
      EXPECT_EQ(
          pixels[static_cast<std::size_t>(y) * picture.Stride() + static_cast<std::size_t>(x)],
          red ? 0xFF0000U : 0xFFFFFFU)
          << x << ", " << y;
    }
  }
}

TEST(Picture, KeepsItsStateWhenMoved) {
  TPicture first(50, 40);
  first.FitWorld(0, 50, 0, 40);
  first.Canvas().Pen.Color = clBlue;
  // Taken before the move, so that the comparison below shows the pixel memory was handed over and
  // not copied.
  const std::uint32_t* pixels = first.Pixels();
  TPicture moved(std::move(first));
  moved.Canvas().MoveTo(0, 0);
  moved.Canvas().LineTo(10, 0);
  EXPECT_EQ(moved.Pixels(), pixels);
  // The line to (10, 0) leaves out its end point, so column 9 is the last one drawn. Its blue
  // comes from the pen set before the move.
  EXPECT_EQ(moved.Pixels()[9], clBlue);
  EXPECT_EQ(moved.ScreenX(25), 25);
}

TEST(Picture, FitsTheWorldOntoItsImageArea) {
  TPicture picture(100, 100);
  EXPECT_EQ(picture.ImageAreaWidth(), 100);
  // The image area may be larger than the picture, here 202 wide on 100 pixels. It has to be set
  // before FitWorld, which scales the world to it.
  picture.SetImageArea(202, 10);
  picture.FitWorld(-40, 70, 0, 1);
  EXPECT_EQ(picture.ScreenX(70), 201);  // KX rounds below 202/110
  // Rows count downward, so the lowest world y lands on the bottom edge of the area, row 10.
  EXPECT_EQ(picture.ScreenY(0), 10);
  const auto error = ErrorRaisedBy<std::invalid_argument>([&] { picture.SetImageArea(-1, 3); });
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "Image area -1 x 3 has a negative side");
  // The refused call left the earlier area in place.
  EXPECT_EQ(picture.ImageAreaWidth(), 202);
}

// A failing operation raises the error's own text and leaves what was drawn.
TEST(Picture, KeepsWhatWasDrawnWhenAnOperationFails) {
  TPicture picture = Triangle();
  // This has to be a copy: a reference to the surface would compare the picture with itself and
  // always match.
  const TBitmap before = Pixels(picture);
  EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatDivideByZero,
                             [&] { picture.TicksX(clBlue, 50, -30, 0); }));
  EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatInvalidOperation,
                             [&] { picture.TicksY(clBlue, 5, 5, 0); }));
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::FloatOverflow, [&] { picture.AxisX(clBlue, -35, 1e39, 0); }));
  // At 270 pixels over 110 units, 1e12 maps to about 2.5e12, far beyond a 32-bit column.
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::FloatInvalidOperation, [&] { (void)picture.ScreenX(1e12); }));
  EXPECT_TRUE(SamePicture(Pixels(picture), before));
  // A window with no width makes the fit divide by zero. The comparison after it shows that a
  // failed fit does not touch the pixels.
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::FloatDivideByZero, [&] { picture.FitWorld(1, 1, -30, 80); }));
  EXPECT_TRUE(SamePicture(Pixels(picture), before));
}

TEST(Picture, SavesItsPngReplacingTheFile) {
  const std::filesystem::path folder =
      std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / "picture-save";
  // Files left by an earlier run would upset the count of entries at the end.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "triangle.png";
  // The temporary stream is closed at the end of this statement, so the old content is on disk
  // before SavePng runs.
  std::ofstream(path) << "an older, longer file that the picture replaces whole";
  const TPicture picture = Triangle();
  picture.SavePng(path.string());
  EXPECT_EQ(FileBytes(path), picture.Png());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left beside it
}

// A program's path is a file's: "-" is no name for standard output here.
TEST(Picture, SavesToAFileNamedDash) {
  const std::filesystem::path folder =
      std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / "picture-dash";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  // The name "-" has to be passed bare, without a folder in front, so the test moves into its own
  // folder to keep the file there.
  std::filesystem::current_path(folder);
  const TPicture picture(4, 2);
  picture.SavePng("-");
  // The current folder belongs to the whole process. It is put back before the file is read, so
  // that `folder` resolves as it did when it was created.
  std::filesystem::current_path(before);
  EXPECT_EQ(FileBytes(folder / "-"), picture.Png());
}

TEST(Picture, NamesThePathItCannotWrite) {
  const std::filesystem::path folder =
      std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / "picture-unwritable";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "a folder");
  std::ofstream(folder / "kept.png") << "kept";
  const TPicture picture(3, 3);
  // Three ways to fail: the target is itself a folder, its parent is a regular file, and its
  // parent does not exist.
  for (const std::filesystem::path& path : {folder / "a folder", folder / "kept.png" / "inside.png",
                                            folder / "missing" / "picture.png"}) {
    const auto error = ErrorRaisedBy<std::runtime_error>([&] { picture.SavePng(path.string()); });
    ASSERT_TRUE(error) << path;
    EXPECT_NE(std::string(error->what()).find(path.string()), std::string::npos) << error->what();
  }
  // A failed save must leave what was already there alone, both the file used as a parent and the
  // folder used as a target.
  EXPECT_EQ(FileBytes(folder / "kept.png"), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
}

// Two pictures drawn a step each in turn give what each gives alone: no pen,
// brush, font or scale leaks from one to the other.
TEST(Picture, PicturesDrawnInTurnKeepTheirOwnState) {
  TPicture triangle(270, 275);
  TPicture parabola(400, 300);
  TCanvas& canvas = triangle.Canvas();
  canvas.Brush.Color = clWhite;
  canvas.Pen.Color = clWhite;
  // White on a new picture, which is white already, changes no pixel. That is why triangleAlone
  // below can leave this step out and still match.
  canvas.Rectangle(0, 0, 270, 275);
  triangle.FitWorld(-40, 70, -30, 80);
  DrawParabola(parabola);  // a scale, a wide pen, a green brush, a larger font
  canvas.Pen.Width = 2;
  triangle.DrawSegment(RealPoint(-20, -10), RealPoint(10, 50), clBlue);
  parabola.Canvas().Pen.Width = 1;
  parabola.TicksY(clBlue, 0, 10, 5);
  // 20 units from the left edge at 270 / 110 pixels each is 49.09, so 49. With the parabola's
  // scale of 400 / 20 the same point would map to -200.
  EXPECT_EQ(triangle.ScreenX(-20), 49);

  // The same steps in the same order as for the interleaved picture, including the return to a pen
  // of width 1 before the ticks.
  TPicture parabolaAlone = Parabola();
  parabolaAlone.Canvas().Pen.Width = 1;
  parabolaAlone.TicksY(clBlue, 0, 10, 5);
  EXPECT_TRUE(SamePicture(Pixels(parabola), Pixels(parabolaAlone), "parabola"));

  TPicture triangleAlone(270, 275);
  triangleAlone.FitWorld(-40, 70, -30, 80);
  triangleAlone.Canvas().Pen.Width = 2;
  triangleAlone.DrawSegment(RealPoint(-20, -10), RealPoint(10, 50), clBlue);
  EXPECT_TRUE(SamePicture(Pixels(triangle), Pixels(triangleAlone), "triangle"));
}

// Threads drawing pictures at once each get the bytes one thread alone gets.
TEST(Picture, PicturesOnThreadsAtOnceGiveTheirOwnBytes) {
  const std::vector<std::uint8_t> triangle = GoldenBytes("triangle");
  // Drawn before any thread starts, so the expected bytes come from one thread working alone.
  const std::vector<std::uint8_t> parabola = Parabola().Png();
  constexpr int kThreads = 4;
  constexpr int kRounds = 8;
  // Each thread counts in its own element, so no lock is needed, and the counts are read after the
  // joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // The loop changes t, so each thread takes a copy. The rest is held by reference, which the
    // joins below keep valid for as long as a thread runs.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Neighbouring threads start on different pictures and each thread alternates: in round 0
        // threads 0 and 2 draw the triangle while 1 and 3 draw the parabola, and in round 1 they
        // swap.
        const bool drawsTriangle = (t + round) % 2 == 0;
        const std::vector<std::uint8_t> png = drawsTriangle ? Triangle().Png() : Parabola().Png();
        if (png != (drawsTriangle ? triangle : parabola)) ++mismatches[static_cast<std::size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace draw2d
