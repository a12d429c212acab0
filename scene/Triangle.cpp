// The scene drawn on every click, through the library's public operations
// alone: the triangle ABC in a fixed world window, its corner letters, and red
// axes through the origin with their ticks.
#include "scene/Triangle.hpp"

#include <string_view>

#include "draw2d/Canvas.hpp"
#include "draw2d/Color.hpp"
#include "draw2d/Picture.hpp"
#include "draw2d/Real6.hpp"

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

// The world window as stored, in six-byte reals, which is what it is fitted by.
struct TWorldWindow {
  Real6 XMin = ToReal6(kWorldXMin);
  Real6 XMax = ToReal6(kWorldXMax);
  Real6 YMin = ToReal6(kWorldYMin);
  Real6 YMax = ToReal6(kWorldYMax);
};

}  // namespace

void DrawTriangle(TPicture& picture, int clientWidth, int clientHeight) {
  TCanvas& canvas = picture.Canvas();

  // The window's client size: after a resize it differs from the surface, and
  // this is what the user sees cleared.
  canvas.Brush.Color = kBackground;
  canvas.Pen.Color = kBackground;
  canvas.Rectangle(0, 0, clientWidth, clientHeight);

  const TWorldWindow world;
  picture.FitWorld(ToDouble(world.XMin), ToDouble(world.XMax), ToDouble(world.YMin),
                   ToDouble(world.YMax));

  const TRealPoint A = RealPoint(-20, -10);
  const TRealPoint B = RealPoint(10, 50);
  const TRealPoint C = RealPoint(50, 25);
  canvas.Pen.Width = kTrianglePenWidth;
  picture.DrawSegment(A, B, kTriangleColor);
  picture.DrawSegment(B, C, kTriangleColor);
  picture.DrawSegment(A, C, kTriangleColor);

  canvas.Font.Color = kTriangleColor;
  canvas.Font.Height = kLetterHeight;
  // Each letter's cell sits at an offset from its corner's pixel. The corners
  // lie inside the world window, so their pixels lie within the image area,
  // far from where an offset could overflow.
  const auto letter = [&](TRealPoint corner, int columns, int rows, std::string_view name) {
    canvas.TextOut(picture.ScreenX(ToDouble(corner.X)) + columns,
                   picture.ScreenY(ToDouble(corner.Y)) + rows, name);
  };
  letter(A, -5, 10, "A");  // below left
  letter(B, 0, -25, "B");  // above
  letter(C, 5, 0, "C");    // right

  canvas.Pen.Width = kAxisPenWidth;
  canvas.Font.Height = kLabelHeight;
  picture.AxisX(kAxisColor, -35, 65, 0);
  picture.AxisY(kAxisColor, -25, 75, 0);
  picture.TicksX(kAxisColor, -30, 50, 0);
  picture.TicksY(kAxisColor, -20, 60, 0);
}

}  // namespace draw2d
