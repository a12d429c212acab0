// The scene drawn on every click: the triangle ABC in a fixed world window, its
// corner letters, and red axes through the origin with their ticks. Every click
// sets all the canvas state it relies on, so every click draws the same picture.
#include <string_view>

#include "app/Taviro_U.hpp"

namespace draw2d {

namespace {

constexpr double kWorldXMin = -40;
constexpr double kWorldXMax = 70;
constexpr double kWorldYMin = -30;
constexpr double kWorldYMax = 80;

constexpr TColor kBackground = clWhite;
constexpr TColor kTriangleColor = clBlue;
constexpr TColor kAxisColor = clRed;

constexpr int kTrianglePenWidth = 2;
constexpr int kLetterHeight = 20;  // cell heights in pixels
constexpr int kAxisPenWidth = 1;
constexpr int kLabelHeight = 10;

}  // namespace

void TDraw2D::Triangle() {
  TCanvas& canvas = Image1->Canvas();

  // The window's client size, not the control's: after a resize the two differ
  // from the surface, and this is what the user sees cleared.
  canvas.Brush.Color = kBackground;
  canvas.Pen.Color = kBackground;
  canvas.Rectangle(0, 0, ClientWidth(), ClientHeight());

  Taviro_U::XMin = ToReal6(kWorldXMin);
  Taviro_U::XMax = ToReal6(kWorldXMax);
  Taviro_U::YMin = ToReal6(kWorldYMin);
  Taviro_U::YMax = ToReal6(kWorldYMax);
  FitWorld(ToDouble(Taviro_U::XMin), ToDouble(Taviro_U::XMax), ToDouble(Taviro_U::YMin),
           ToDouble(Taviro_U::YMax));

  const TRealPoint A = RealPoint(-20, -10);
  const TRealPoint B = RealPoint(10, 50);
  const TRealPoint C = RealPoint(50, 25);
  canvas.Pen.Width = kTrianglePenWidth;
  DrawSegment(A, B, kTriangleColor);
  DrawSegment(B, C, kTriangleColor);
  DrawSegment(A, C, kTriangleColor);

  canvas.Font.Color = kTriangleColor;
  canvas.Font.Height = kLetterHeight;
  // Each letter's cell sits at an offset from its corner's pixel.
  const auto letter = [&](TRealPoint corner, int columns, int rows, std::string_view name) {
    canvas.TextOut(SaturatingOffset(ScreenX(ToDouble(corner.X)), columns),
                   SaturatingOffset(ScreenY(ToDouble(corner.Y)), rows), name);
  };
  letter(A, -5, 10, "A");  // below left
  letter(B, 0, -25, "B");  // above
  letter(C, 5, 0, "C");    // right

  canvas.Pen.Width = kAxisPenWidth;
  canvas.Font.Height = kLabelHeight;
  AxisX(kAxisColor, -35, 65, 0);
  AxisY(kAxisColor, -25, 75, 0);
  TicksX(kAxisColor, -30, 50, 0);
  TicksY(kAxisColor, -20, 60, 0);
}

}  // namespace draw2d
