// The program: one window, "Triangle ", that draws the triangle scene on a
// click. It takes no arguments and keeps nothing between runs. No <iostream>
// here or below: its static set-up alone costs over a megabyte of memory.
#include <cstdio>
#include <exception>

#include "app/Taviro_U.hpp"
#include "ui/Application.hpp"
#include "ui/sdl/SdlBackend.hpp"

namespace {
constexpr const char* kTitle = "Draw2D";  // of the error boxes
}  // namespace

int main() {
  try {
    draw2d::TSdlBackend backend;
    draw2d::TApplication Application(backend, kTitle);
    draw2d::TDraw2D Draw2D;
    Application.Run(Draw2D);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "draw2d: %s\n", error.what());
    draw2d::ShowStartupError(kTitle, draw2d::ErrorBoxText(error.what()));
    return 1;
  }
}
