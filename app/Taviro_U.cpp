#include "app/Taviro_U.hpp"

#include "scene/Triangle.hpp"

namespace draw2d {

TDraw2D::TDraw2D(int clientWidth, int clientHeight)
    : Image1(&AddImage(0, 0, clientWidth, clientHeight)) {
  Caption = "Triangle ";
  Left = 156;
  Top = 42;
  BackgroundColor = clWhite;
  // The window's description also names its font, "MS Sans Serif" at height
  // -10 (characters 10 pixels high), and turns its scaling off. Neither is
  // kept: nothing is drawn in the window's font (the prompt and the picture
  // are drawn on Image1's canvas, in the face compiled in), and the layout is
  // never rescaled; a dense display shows each of its pixels as a square
  // block (docs/display.md).

  Image1->Align = TAlign::Client;
  Image1->Stretch = true;
  Image1->OnClick = [this] { Triangle(); };
  SetClientSize(clientWidth, clientHeight);

  Click();
}

void TDraw2D::Click() {
  Image1->Canvas().TextOut(100, 100, "Click on me!");
}

void TDraw2D::Triangle() {
  DrawTriangle(Image1->Drawing(), ClientWidth(), ClientHeight());
}

// The window has one picture, Image1's, which holds the scale state for the
// whole run.
void TDraw2D::FitWorld(double XMin, double XMax, double YMin, double YMax) {
  Image1->Drawing().FitWorld(XMin, XMax, YMin, YMax);
}

std::int32_t TDraw2D::ScreenX(double x) const {
  return Image1->Drawing().ScreenX(x);
}

std::int32_t TDraw2D::ScreenY(double y) const {
  return Image1->Drawing().ScreenY(y);
}

void TDraw2D::DrawSegment(TRealPoint P1, TRealPoint P2, TColor Color) {
  Image1->Drawing().DrawSegment(P1, P2, Color);
}

void TDraw2D::AxisX(TColor Color, double X1, double X2, double Y) {
  Image1->Drawing().AxisX(Color, X1, X2, Y);
}

void TDraw2D::AxisY(TColor Color, double Y1, double Y2, double X) {
  Image1->Drawing().AxisY(Color, Y1, Y2, X);
}

void TDraw2D::TicksX(TColor Color, double From, double To, double Y) {
  Image1->Drawing().TicksX(Color, From, To, Y);
}

void TDraw2D::TicksY(TColor Color, double From, double To, double X) {
  Image1->Drawing().TicksY(Color, From, To, X);
}

}  // namespace draw2d
