#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw2d/Color.hpp"

namespace draw2d {

// A rectangle of pixels: columns Left..Right-1, rows Top..Bottom-1. 64-bit so
// that offsets from any 32-bit pixel coordinate cannot overflow.
struct TRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;

  bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Inline: every clipped primitive asks, most of them for a few pixels.
inline TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// Pixel storage: Width x Height colours, row by row from the top, no padding.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect Bounds() const { return {0, 0, width_, height_}; }

  // Unchecked: callers clip first.
  TColor Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, TColor color) { pixels_[Index(x, y)] = color; }

  // The one clipping entry point for filled areas: every primitive reduces to
  // it, so no primitive writes outside the bitmap.
  void FillRect(const TRect& area, TColor color);

  // Copies a block of pixels onto area, clipped: the pixel at (x, y) of the
  // area takes source[(y - area.Top) * stride + (x - area.Left)]. The source
  // holds the area's rows, stride pixels apart; only the rows and columns that
  // show are read.
  void Paste(const TColor* source, std::size_t stride, const TRect& area);

  const TColor* Row(int y) const { return pixels_.data() + Index(0, y); }
  TColor* Row(int y) { return pixels_.data() + Index(0, y); }

  // Keeps the allocation when the size does not change.
  void Reset(int width, int height, TColor fill);

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// Nearest-neighbour stretch of the whole of source over `area` of target:
// the pixel at (x, y) inside the area, counted from its corner, takes source
// pixel (x * sw / aw, y * sh / ah), rounded down. An area of the source's own
// size copies. Only the part of the area inside target is written.
void StretchNearest(const TBitmap& source, TBitmap& target, const TRect& area);

// Whether whole rows of up to 128 Ki pixels are filled sixteen pixels to a
// store: on x86-64 where the processor has AVX-512, unless the environment
// holds DRAW2D_PORTABLE_FILLS=1 at start (docs/development.md). Otherwise
// every fill takes the copies that run on any processor. For the tests and
// benchmarks, which run both.
bool FillsStoreSixteenAtATime();

}  // namespace draw2d
