#pragma once

#include <cstdint>

#include "draw2d/Color.hpp"
#include "draw2d/Real6.hpp"
#include "ui/Controls.hpp"

namespace draw2d {

// The main window: one image control filling its client area. Its handlers are
// here; its plotting operations are those of Image1's picture, whose bodies
// are in plot/, and the scene drawn on a click is in scene/.
class TDraw2D : public TForm {
 public:
  // Applies the window's description, then runs the creation handler Click.
  TDraw2D() : TDraw2D(kDesignedClientWidth, kDesignedClientHeight) {}
  // The same window designed at another client size (benchmarks use it); the
  // drawing surface is created at that size.
  TDraw2D(int clientWidth, int clientHeight);

  static constexpr int kDesignedClientWidth = 270;
  static constexpr int kDesignedClientHeight = 275;

  TImage* Image1;

  // Creation: writes the prompt, which creates the drawing surface.
  void Click();
  // Image1's click: wipes the surface and draws the triangle scene.
  void Triangle();

  // The operations of Image1's picture (draw2d/Picture.hpp), its image area
  // being the control's current size.
  // World-to-screen mapping, onto Image1's current size.
  void FitWorld(double XMin, double XMax, double YMin, double YMax);
  std::int32_t ScreenX(double x) const;
  std::int32_t ScreenY(double y) const;

  // Segments in world coordinates; each sets the pen colour and keeps the width.
  void DrawSegment(TRealPoint P1, TRealPoint P2, TColor Color);
  void AxisX(TColor Color, double X1, double X2, double Y);
  void AxisY(TColor Color, double Y1, double Y2, double X);

  // Decade ticks with integer labels and the "*10" legend; each sets the font
  // colour and draws its marks with the pen as the caller left it.
  void TicksX(TColor Color, double From, double To, double Y);
  void TicksY(TColor Color, double From, double To, double X);
};

}  // namespace draw2d
