// The program: one window, "Triangle ", that draws the triangle scene on a
// click. It keeps nothing between runs, and of its arguments reads only
// --version. No <iostream> here or below: its static set-up alone costs over a
// megabyte of memory.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/Taviro_U.hpp"
#include "ui/Application.hpp"
#include "ui/ProgramMain.hpp"
#include "ui/sdl/SdlBackend.hpp"

namespace {
constexpr const char* kTitle = "Draw2D";  // of the error boxes

bool AsksForVersion(int argc, char** argv) {
  return std::any_of(argv + std::min(argc, 1), argv + argc, [](const char* argument) {
    return std::string_view(argument) == "--version";
  });
}

// The name and version on one line, as GNU programs print them.
int PrintVersion() {
  if (std::puts("draw2d (Draw2D) " DRAW2D_VERSION) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fputs("draw2d: cannot write to standard output\n", stderr);
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (AsksForVersion(argc, argv)) return PrintVersion();
  return draw2d::ProgramMain("draw2d", kTitle, [] {
    draw2d::TSdlBackend backend;
    draw2d::TApplication Application(backend, kTitle);
    draw2d::TDraw2D Draw2D;
    Application.Run(Draw2D);
  });
}
