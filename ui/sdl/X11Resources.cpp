#include "ui/sdl/X11Resources.hpp"

#include <SDL_loadso.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <memory>

#include "ui/DisplayScale.hpp"

namespace draw2d {

namespace {

struct LibraryCloser {
  void operator()(void* library) const noexcept { SDL_UnloadObject(library); }
};

}  // namespace

std::optional<double> X11DesktopDpi(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // SDL loads libX11 itself, at run time; asking for it again only takes a
  // reference, and keeps the program free of a link-time dependency on it.
  const std::unique_ptr<void, LibraryCloser> library(SDL_LoadObject("libX11.so.6"));
  if (!library) return std::nullopt;
  using GetDefault = char* (*)(Display*, const char*, const char*);
  const auto getDefault =
      reinterpret_cast<GetDefault>(SDL_LoadFunction(library.get(), "XGetDefault"));
  if (getDefault == nullptr) return std::nullopt;
  const char* text = getDefault(info.info.x11.display, "Xft", "dpi");
  if (text == nullptr) return std::nullopt;
  return ParseDpi(text);
}

}  // namespace draw2d
