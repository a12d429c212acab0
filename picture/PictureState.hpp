#pragma once

#include "draw2d/Canvas.hpp"
#include "draw2d/Picture.hpp"
#include "plot/WorldMapping.hpp"
#include "ui/Bitmap.hpp"
#include "ui/FontEngine.hpp"

namespace draw2d {

// Everything a picture keeps, each picture its own: nothing here is shared,
// which is what lets pictures be drawn on several threads at once. Held on
// the heap, so the canvas's references into it stay put when the picture moves.
class TPictureState {
 public:
  TPictureState(int width, int height)
      : Surface(width, height, clWhite),
        Canvas(Surface, Fonts),
        AreaWidth(width),
        AreaHeight(height) {}
  TPictureState(const TPictureState&) = delete;
  TPictureState& operator=(const TPictureState&) = delete;

  TBitmap Surface;
  TFontEngine Fonts;  // before Canvas, which draws with it
  TCanvas Canvas;
  TScaleState Scale;  // KX, KY, X0, Y0: rewritten by every FitWorld
  int AreaWidth;      // what FitWorld fits onto
  int AreaHeight;
};

}  // namespace draw2d
