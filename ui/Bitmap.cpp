#include "ui/Bitmap.hpp"

#include <algorithm>
#include <cstring>

namespace draw2d {

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TBitmap::TBitmap(int width, int height, TColor fill) {
  Reset(width, height, fill);
}

void TBitmap::Reset(int width, int height, TColor fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void TBitmap::FillRect(const TRect& area, TColor color) {
  const TRect clipped = Intersect(area, Bounds());
  if (clipped.Empty()) return;  // makes the loops below safe for any input rectangle
  const auto width = static_cast<std::size_t>(clipped.Right - clipped.Left);
  TColor* const first = Row(static_cast<int>(clipped.Top)) + clipped.Left;
  std::fill_n(first, width, color);
  // Wide areas copy the first row into the others, which runs at the speed of
  // memcpy where a fill loop would not; pen stamps and the like are too narrow
  // to gain from it.
  constexpr std::size_t kCopyFrom = 32;
  for (auto y = clipped.Top + 1; y < clipped.Bottom; ++y) {
    TColor* const row = Row(static_cast<int>(y)) + clipped.Left;
    if (width >= kCopyFrom) {
      std::memcpy(row, first, width * sizeof(TColor));
    } else {
      std::fill_n(row, width, color);
    }
  }
}

void StretchNearest(const TBitmap& source, TBitmap& target) {
  const int sw = source.Width();
  const int sh = source.Height();
  const int tw = target.Width();
  const int th = target.Height();
  if (sw == 0 || sh == 0) return;
  if (sw == tw && sh == th) {
    target = source;
    return;
  }
  for (int y = 0; y < th; ++y) {
    const auto sy = static_cast<int>(std::int64_t{y} * sh / th);
    const TColor* from = source.Row(sy);
    TColor* to = target.Row(y);
    for (int x = 0; x < tw; ++x)
      to[x] = from[std::int64_t{x} * sw / tw];
  }
}

}  // namespace draw2d
