#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Taviro_U.hpp"
#include "ui/FontEngine.hpp"

namespace draw2d::testing_support {

// The main window on its designed 270 x 275 surface, wiped, with the scene's
// world window fitted and a one-pixel pen: the state in which the plotting
// operations are described.
class DrawingFixture : public testing::Test {
 protected:
  void SetUp() override {
    Wipe(form.Image1->Canvas());
    form.FitWorld(-40, 70, -30, 80);
  }

  static void Wipe(TCanvas& target) {
    target.Brush.Color = clWhite;
    target.Pen.Color = clWhite;
    target.Pen.Width = 1;
    target.Rectangle(0, 0, 270, 275);
  }

  const TBitmap& Surface() const { return *form.Image1->Picture(); }
  TCanvas& Canvas() { return form.Image1->Canvas(); }

  TDraw2D form;
  // An independent surface, and font engine, for the picture the numbers say
  // to expect.
  TBitmap expected{270, 275, clWhite};
  TFontEngine fonts;
  TCanvas expect{expected, fonts};
};

// The tick rows and columns of the scene's axes on the designed surface.
inline const std::vector<int> kTickColumns{24, 49, 73, 98, 122, 147, 171, 196, 220};
inline const std::vector<int> kTickRows{250, 225, 200, 175, 150, 125, 100, 75, 50};

// Draws, with canvas primitives alone, the marks and labels the x and y tick
// tables give for the scene's axes: marks with the canvas's pen, text in its font.
inline void ExpectedTicksX(TCanvas& canvas) {
  for (std::size_t i = 0; i < kTickColumns.size(); ++i) {
    const int c = kTickColumns[i];
    canvas.MoveTo(c, 197);
    canvas.LineTo(c, 203);
    canvas.TextOut(c + 2, 205, std::to_string(static_cast<int>(i) - 3));
  }
  canvas.TextOut(235, 205, "*10");
  canvas.TextOut(255, 200, "1");
}

inline void ExpectedTicksY(TCanvas& canvas) {
  for (std::size_t i = 0; i < kTickRows.size(); ++i) {
    const int r = kTickRows[i];
    canvas.MoveTo(95, r);
    canvas.LineTo(101, r);
    canvas.TextOut(88, r - 15, std::to_string(static_cast<int>(i) - 2));
  }
  canvas.TextOut(68, 25, "*10");
  canvas.TextOut(88, 20, "1");
}

}  // namespace draw2d::testing_support
