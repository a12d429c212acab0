#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/Bitmap.hpp"

namespace draw2d::testing_support {

// A bitmap as rows of characters, one per pixel, so small pictures can be
// compared whole and read in a failure message. Colours not in the legend
// show as '?'.
inline std::vector<std::string> PixelArt(const TBitmap& bitmap,
                                         const std::map<TColor, char>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      const auto found = legend.find(bitmap.Pixel(x, y));
      row += found == legend.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// Pixels of one colour inside a rectangle.
inline int CountPixels(const TBitmap& bitmap, const TRect& area, TColor color) {
  int count = 0;
  const TRect clipped = Intersect(area, bitmap.Bounds());
  for (auto y = clipped.Top; y < clipped.Bottom; ++y) {
    for (auto x = clipped.Left; x < clipped.Right; ++x) {
      if (bitmap.Pixel(static_cast<int>(x), static_cast<int>(y)) == color) ++count;
    }
  }
  return count;
}

// The smallest rectangle holding every pixel that is not `background`.
inline TRect InkBounds(const TBitmap& bitmap, TColor background) {
  TRect bounds{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == background) continue;
      bounds = {std::min<std::int64_t>(bounds.Left, x), std::min<std::int64_t>(bounds.Top, y),
                std::max<std::int64_t>(bounds.Right, x + 1),
                std::max<std::int64_t>(bounds.Bottom, y + 1)};
    }
  }
  return bounds;
}

}  // namespace draw2d::testing_support
