#pragma once

#include <cstdint>

#include "plot/Real6.hpp"
#include "plot/RealPoint.hpp"
#include "plot/WorldMapping.hpp"
#include "ui/Controls.hpp"

namespace draw2d {

// The main window: one image control filling its client area. Its handlers are
// here; the bodies of its plotting operations are in plot/ and the scene drawn
// on a click in scene/.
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

// State shared by the window's operations for the whole run.
namespace Taviro_U {
extern TScaleState Scale;  // KX, KY, X0, Y0: rewritten by every FitWorld
extern Real6 XMin;         // the scene's world window, set on every click
extern Real6 XMax;
extern Real6 YMin;
extern Real6 YMax;
}  // namespace Taviro_U

}  // namespace draw2d
