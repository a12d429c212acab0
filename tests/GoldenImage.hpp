#pragma once

#include <string>

#include "ui/Bitmap.hpp"

namespace draw2d::testing_support {

// Compares an image with a committed golden PNG, exactly. On a mismatch it
// writes the actual image and a diff (wrong pixels magenta, the rest faded) to
// the build folder and returns a message naming them and the command that
// records a new golden image; on a match it returns an empty string.
std::string CompareWithGolden(const TBitmap& actual, const std::string& name,
                              const std::string& recordCommand);

}  // namespace draw2d::testing_support
