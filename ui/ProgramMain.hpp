#pragma once

#include <cstdio>
#include <exception>
#include <string_view>

#include "ui/Application.hpp"
#include "ui/WindowBackend.hpp"

namespace draw2d {

// main's body for a program with a window: runs `start`, which sets the window
// up and runs it (or, in a page, opens it), and returns main's exit status. An
// exception escaping `start` gives 1, after its text has gone to standard error
// as "program: text" and to the backend's ShowStartupError under `title`; the
// application reports those raised later, by event handlers, itself.
template <typename TStart>
int ProgramMain(const char* program, std::string_view title, TStart&& start) {
  try {
    start();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    ShowStartupError(title, ErrorBoxText(error.what()));
    return 1;
  }
}

}  // namespace draw2d
