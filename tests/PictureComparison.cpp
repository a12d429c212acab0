/*
 * Compares pictures pixel by pixel and turns the outcome into a GoogleTest assertion result. Both
 * public assertions get a one-line description of the mismatch, and an empty one means success, so
 * nothing is written for equal pictures. On failure they share the step that saves the actual
 * image and the diff. One takes its expected picture from the caller and saves that too, under a
 * name built from the running test; the other reads it from the golden folder and uses the golden
 * image's name.
 */
#include "tests/PictureComparison.hpp"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "png/PngFile.hpp"

namespace draw2d::testing_support {

namespace {

constexpr TColor kMagenta = RGB(255, 0, 255);

TColor Faded(TColor color) {
  // Maps a channel from 0..255 to 192..255, for example 128 to 192 + 32 = 224. Since magenta has a
  // green of 0, no faded pixel can be mistaken for a wrong one.
  const auto fade = [](TColor channel) { return 192 + (channel & 0xFF) / 4; };
  return RGB(static_cast<std::uint8_t>(fade(color >> 16)),
             static_cast<std::uint8_t>(fade(color >> 8)), static_cast<std::uint8_t>(fade(color)));
}

std::string HexColour(TColor color) {
  // Exactly enough for '#', six digits and the terminating zero. The mask in the next statement
  // keeps the number to six digits; magenta gives "#FF00FF".
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color & 0xFFFFFF));
  return text;
}

// Wrong pixels magenta, the rest faded, so the eye goes to what differs.
TBitmap DiffImage(const TBitmap& actual, const TBitmap& expected) {
  // Both pictures must have the same size, because expected is read at the coordinates of actual.
  // WriteEvidence checks this before calling.
  TBitmap diff(actual.Width(), actual.Height(), clWhite);
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const bool same = actual.Pixel(x, y) == expected.Pixel(x, y);
      diff.SetPixel(x, y, same ? Faded(actual.Pixel(x, y)) : kMagenta);
    }
  }
  return diff;
}

std::filesystem::path OutputFolder(const char* name) {
  std::filesystem::path folder = std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / name;
  // An existing folder is fine, so repeated failures can share it; a folder that cannot be created
  // throws.
  std::filesystem::create_directories(folder);
  return folder;
}

// "Suite.Test" of the running test, with the characters a file name cannot
// hold (a parameterised test's '/') replaced.
std::string RunningTestName() {
  // GoogleTest returns null when no test is running, so a comparison made outside one still gets a
  // usable file name.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test == nullptr ? "outside-a-test"
                                     : std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    // A slash left in place would be read as a subfolder that does not exist.
    // "Cases/BoundedTickWalk" becomes "Cases_BoundedTickWalk".
    if (c == '/') c = '_';
  }
  return name;
}

// Empty when the pictures are equal; otherwise what differs, in one line.
std::string Mismatch(const TBitmap& actual, const TBitmap& expected) {
  std::ostringstream text;
  // There are three outcomes: no value means the sizes differ, a count of 0 leaves the text empty,
  // and a positive count comes with a valid first position to look up.
  const std::optional<TPixelDifference> difference = DifferingPixels(actual, expected);
  if (!difference) {
    text << "size " << actual.Width() << "x" << actual.Height() << " instead of "
         << expected.Width() << "x" << expected.Height();
  } else if (difference->Count > 0) {
    const int x = difference->FirstX;
    const int y = difference->FirstY;
    // Widened before multiplying, so the total of a large picture does not overflow int.
    text << difference->Count << " of " << std::int64_t{actual.Width()} * actual.Height()
         << " pixels differ; the first, (" << x << ", " << y << "), is "
         << HexColour(actual.Pixel(x, y)) << " instead of " << HexColour(expected.Pixel(x, y));
  }
  return text.str();
}

// Writes the actual image, and the diff where the sizes allow one, as
// <folder>/<stem>.actual.png and .diff.png; adds their paths to `message`.
void WriteEvidence(const TBitmap& actual, const TBitmap& expected,
                   const std::filesystem::path& folder, const std::string& stem,
                   testing::AssertionResult& message) {
  const auto actualPath = folder / (stem + ".actual.png");
  WritePng(actual, actualPath.string());
  message << "\n  actual image: " << actualPath.string();
  // Tests whether there is a value, not whether the count is positive: it asks if the sizes agree,
  // which DiffImage needs.
  if (DifferingPixels(actual, expected)) {
    const auto diffPath = folder / (stem + ".diff.png");
    WritePng(DiffImage(actual, expected), diffPath.string());
    message << "\n  diff (wrong pixels magenta): " << diffPath.string();
  }
}

}  // namespace

std::optional<TPixelDifference> DifferingPixels(const TBitmap& actual, const TBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return std::nullopt;
  }
  TPixelDifference difference;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.Pixel(x, y) == expected.Pixel(x, y)) continue;
      // The count is tested before it is raised, so the position is stored for the first
      // difference alone and later ones just add to the count.
      if (difference.Count++ == 0) {
        difference.FirstX = x;
        difference.FirstY = y;
      }
    }
  }
  return difference;
}

testing::AssertionResult SamePicture(const TBitmap& actual, const TBitmap& expected,
                                     std::string_view label) {
  const std::string mismatch = Mismatch(actual, expected);
  if (mismatch.empty()) return testing::AssertionSuccess();

  std::string stem = RunningTestName();
  // The label keeps several comparisons in one test apart; two failures with the same label, or
  // with none, write to the same files and the later one remains.
  if (!label.empty()) stem += "." + std::string(label);
  const std::filesystem::path folder = OutputFolder("pictures");
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "picture differs: " << mismatch;
  WriteEvidence(actual, expected, folder, stem, failure);
  const auto expectedPath = folder / (stem + ".expected.png");
  WritePng(expected, expectedPath.string());
  failure << "\n  expected image: " << expectedPath.string();
  return failure;
}

testing::AssertionResult MatchesGolden(const TBitmap& actual, const std::string& name,
                                       const std::string& recordCommand) {
  const std::filesystem::path golden =
      std::filesystem::path(DRAW2D_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  TBitmap expected;
  std::string mismatch;
  try {
    expected = ReadPng(golden.string());
    // Inside the try so that it runs only after a successful read; otherwise the reader's error
    // text would give way to a misleading size mismatch.
    mismatch = Mismatch(actual, expected);
  } catch (const std::runtime_error& error) {
    mismatch = error.what();  // a missing or unreadable golden image is a failure too
  }
  if (mismatch.empty()) return testing::AssertionSuccess();

  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "image differs from " << golden.string() << ": " << mismatch;
  // The expected image is not saved again here, as the message already names the golden file.
  WriteEvidence(actual, expected, OutputFolder("golden"), name, failure);
  failure << "\n  if the change is intended, record it: " << recordCommand;
  return failure;
}

}  // namespace draw2d::testing_support
