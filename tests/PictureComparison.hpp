#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Bitmap.hpp"

namespace draw2d::testing_support {

// Where two pictures of the same size part: how many pixels differ and the
// first of them in reading order (row by row from the top).
struct TPixelDifference {
  std::int64_t Count = 0;
  int FirstX = 0;
  int FirstY = 0;
};

// Compares two pictures pixel by pixel; nothing when their sizes differ.
std::optional<TPixelDifference> DifferingPixels(const TBitmap& actual, const TBitmap& expected);

// Succeeds when the pictures are equal, pixel for pixel. On a mismatch the
// failure names the first differing pixel with both colours and the number of
// differing pixels, and writes the actual, expected and diff images (wrong
// pixels magenta, the rest faded) under the build folder, named after the
// running test and `label`, so one test can compare several pictures.
testing::AssertionResult SamePicture(const TBitmap& actual, const TBitmap& expected,
                                     std::string_view label = {});

// The same comparison against the committed tests/golden/<name>.png; the
// failure adds the command that records a new golden image.
testing::AssertionResult MatchesGolden(const TBitmap& actual, const std::string& name,
                                       const std::string& recordCommand);

}  // namespace draw2d::testing_support
