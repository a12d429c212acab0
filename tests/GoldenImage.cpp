/*
 * Reads the stored PNG for a name and compares it with the given bitmap in one pass that both
 * counts wrong pixels and paints the diff. A match returns early with nothing written. Otherwise
 * the images go to the output folder and the returned text gives one of three reasons: a read
 * error, a size mismatch or a pixel count.
 */
#include "tests/GoldenImage.hpp"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "png/PngFile.hpp"

namespace draw2d::testing_support {

namespace {

constexpr TColor kMagenta = RGB(255, 0, 255);

TColor Faded(TColor color) {
  // Squeezes a channel into 192..255: 0 becomes 192 and 255 becomes 192 + 63 = 255. No faded
  // channel falls below 192, so a matching pixel cannot come out as magenta, whose green is 0.
  const auto fade = [](TColor channel) { return 192 + (channel & 0xFF) / 4; };
  return RGB(static_cast<std::uint8_t>(fade(color >> 16)),
             static_cast<std::uint8_t>(fade(color >> 8)), static_cast<std::uint8_t>(fade(color)));
}

}  // namespace

std::string CompareWithGolden(const TBitmap& actual, const std::string& name,
                              const std::string& recordCommand) {
  const std::filesystem::path golden =
      std::filesystem::path(DRAW2D_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  TBitmap expected;
  std::string problem;
  try {
    expected = ReadPng(golden.string());
  } catch (const std::runtime_error& error) {
    problem = error.what();
  }

  int wrong = 0;
  TBitmap diff(actual.Width(), actual.Height(), clWhite);
  // Guards the loop below, which reads both bitmaps at the same coordinates. After a read error or
  // a size mismatch the loop is skipped and wrong stays 0, so the test for success needs sameSize
  // as well.
  const bool sameSize =
      problem.empty() && expected.Width() == actual.Width() && expected.Height() == actual.Height();
  for (int y = 0; sameSize && y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const bool same = actual.Pixel(x, y) == expected.Pixel(x, y);
      diff.SetPixel(x, y, same ? Faded(actual.Pixel(x, y)) : kMagenta);
      if (!same) ++wrong;
    }
  }
  if (sameSize && wrong == 0) return {};

  const std::filesystem::path outDir = std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / "golden";
  std::filesystem::create_directories(outDir);
  const auto actualPath = outDir / (name + ".actual.png");
  const auto diffPath = outDir / (name + ".diff.png");
  WritePng(actual, actualPath.string());
  std::ostringstream message;
  message << "image differs from " << golden.string() << ": ";
  if (!problem.empty()) {
    message << problem;
  } else if (!sameSize) {
    message << "size " << actual.Width() << "x" << actual.Height() << " instead of "
            << expected.Width() << "x" << expected.Height();
  } else {
    // Written in this branch alone, because without equal sizes the diff is still the blank white
    // bitmap.
    WritePng(diff, diffPath.string());
    message << wrong << " pixels differ (magenta in " << diffPath.string() << ")";
  }
  message << "\n  actual image: " << actualPath.string()
          << "\n  if the change is intended, record it: " << recordCommand;
  return message.str();
}

}  // namespace draw2d::testing_support
