#pragma once

#include <SDL.h>

#include <optional>

namespace draw2d {

// The density the X11 desktop asks programs to draw at: the Xft.dpi resource
// of the server's resource database, which `xrdb` loads and desktops set for
// their scaling (SDL's own figure comes from the monitor's physical size, which
// says nothing of the user's choice). Nothing when the window is not on X11,
// the resource is unset, or its text is not a number.
std::optional<double> X11DesktopDpi(SDL_Window* window);

}  // namespace draw2d
