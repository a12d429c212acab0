#pragma once

#include "draw2d/Picture.hpp"
#include "ui/Bitmap.hpp"

namespace draw2d {

// For the library's own window, which keeps its drawing surface as a picture
// and shows it through the window's bitmaps.
struct TPictureAccess {
  // A picture of any size from 0 x 0 up, unchecked, as a window's image
  // control makes one at whatever size it has.
  static TPicture Unchecked(int width, int height);
  static const TBitmap& Surface(const TPicture& picture) noexcept;
  // The surface, handed over without a copy; the picture is left with none.
  static TBitmap TakeSurface(TPicture& picture) noexcept;
};

}  // namespace draw2d
