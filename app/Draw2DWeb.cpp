// The program as a web page: the same main window, handlers and picture as
// app/Draw2D.cpp, shown on the page's canvas. main opens the window and
// returns; the browser then hands each click over as it comes, and the
// runtime, with the objects below, stays for the life of the page.
#include "app/Taviro_U.hpp"
#include "ui/Application.hpp"
#include "ui/ProgramMain.hpp"
#include "ui/web/WebBackend.hpp"

namespace {
constexpr const char* kTitle = "Draw2D";  // of the error boxes

// What the canvas shows, and what a click does, for those who cannot see it.
constexpr const char* kPromptDescription = "Click on me! Activate to draw the triangle ABC.";
constexpr const char* kPictureDescription =
    "The triangle ABC in its world window, with red axes, decade tick marks, integer labels "
    "and the *10 legend. Activate to draw it again.";

// The canvas's name follows the picture: the prompt until a click has drawn.
void DescribeThePicture(draw2d::TWebBackend& backend, draw2d::TDraw2D& form) {
  backend.Describe(kPromptDescription);
  form.Image1->OnClick = [draw = form.Image1->OnClick, &backend] {
    draw();
    backend.Describe(kPictureDescription);
  };
}
}  // namespace

int main() {
  return draw2d::ProgramMain("draw2d", kTitle, [] {
    static draw2d::TWebBackend backend;
    static draw2d::TApplication Application(backend, kTitle);
    static draw2d::TDraw2D Draw2D;
    draw2d::ServeInPage(backend, Application, Draw2D);
    DescribeThePicture(backend, Draw2D);
  });
}
