/*
 * Builds the window around one image that carries a prompt until a click runs Triangle, and
 * defines the scale globals that TDraw2D objects share.
 */
#include "app/Taviro_U.hpp"

namespace draw2d {

namespace Taviro_U {
TScaleState Scale;
Real6 XMin;
Real6 XMax;
Real6 YMin;
Real6 YMax;
}  // namespace Taviro_U

TDraw2D::TDraw2D(int clientWidth, int clientHeight)
    : Image1(&AddImage(0, 0, clientWidth, clientHeight)) {
  Caption = "Triangle ";
  Left = 156;
  Top = 42;
  BackgroundColor = clWhite;
  Font = {.Name = "MS Sans Serif", .Color = clWindowText, .Height = -10};
  Scaled = false;

  Image1->Align = TAlign::Client;
  Image1->Stretch = true;
  // The handler captures this form's address, so the form must stay in place while Image1 can be
  // clicked.
  Image1->OnClick = [this] { Triangle(); };
  SetClientSize(clientWidth, clientHeight);

  // Follows the sizing because writing the prompt creates the drawing surface.
  Click();
}

void TDraw2D::Click() {
  Image1->Canvas().TextOut(100, 100, "Click on me!");
}

}  // namespace draw2d
