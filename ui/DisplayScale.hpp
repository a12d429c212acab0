#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace draw2d {

// High-density displays. The program's pixels are those of a 96 pixels per
// inch screen, the density the window was designed at; on a denser screen
// the window shows each of them as a square block of scale × scale screen
// pixels. Only the presentation knows the scale: the form, its surface and
// every drawing operation keep their 96-DPI pixels.

constexpr int kDesignedDpi = 96;
// The largest scale DRAW2D_SCALE may ask for: 16 × 270 pixels is wider than
// any screen, and a larger scale would only make a window nobody can see.
constexpr int kLargestScale = 16;

// The nearest integer to dpi / 96, halves up, at least 1: 100 % and 125 %
// give 1, 150 % to 249 % give 2, and so on, so no picture pixel is ever split
// and the window is never further than a third from the asked size. A
// density that is not a positive finite number gives 1.
int ScaleForDpi(double dpi);

// The text of an X resource holding a density, as Xft.dpi does ("192",
// "96.0"): the number, or nothing for text that is not one.
std::optional<double> ParseDpi(std::string_view text);

// The DRAW2D_SCALE override: a whole number from 1 to kLargestScale, written
// plainly ("2"). Anything else gives no scale and the reason, for the one
// line the program prints before going on without it.
struct TScaleOverride {
  std::optional<int> Scale;
  std::string Problem;  // empty when Scale is set
};
TScaleOverride ParseScaleOverride(std::string_view text);

// The two below round in 64 bits, where the sums cannot overflow for any int;
// the quotients are back in int's range for every scale of at least 1.

// Picture pixels needed to cover `screenPixels` (0 or more) at `scale` (1 or
// more): the last block may be cut by the window's edge, so that no screen
// column or row is left without a picture pixel behind it.
constexpr int PicturePixelsCovering(int screenPixels, int scale) {
  return static_cast<int>((std::int64_t{screenPixels} + scale - 1) / scale);
}

// The picture pixel under screen pixel `screen` at `scale` (1 or more),
// rounding down: a pointer held outside the window's top or left edge stays
// outside (-1 at scale 2 is picture pixel -1, not 0).
constexpr int PicturePixelAt(int screen, int scale) {
  const std::int64_t wide = screen;
  return static_cast<int>(wide >= 0 ? wide / scale : -((-wide + scale - 1) / scale));
}

}  // namespace draw2d
