// The program: one window, "Triangle ", that draws the triangle scene on a
// click. It takes no arguments and keeps nothing between runs.
#include <exception>
#include <iostream>

#include "app/Taviro_U.hpp"
#include "ui/Application.hpp"
#include "ui/sdl/SdlBackend.hpp"

int main() {
  try {
    draw2d::TSdlBackend backend;
    draw2d::TApplication Application(backend, "Draw2D");
    draw2d::TDraw2D Draw2D;
    Application.Run(Draw2D);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "draw2d: " << error.what() << '\n';
    return 1;
  }
}
