#include "ui/sdl/SdlBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#ifndef _WIN32
#include "ui/sdl/X11WakeupErrors.hpp"
#endif

namespace draw2d {

namespace {

[[noreturn]] void RaiseSdlError(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

struct WindowDeleter {
  void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

struct SurfaceUnlocker {
  void operator()(SDL_Surface* surface) const noexcept { SDL_UnlockSurface(surface); }
};
// A held surface lock, released however the scope ends; empty when the surface
// needs none.
using SurfaceLock = std::unique_ptr<SDL_Surface, SurfaceUnlocker>;

SurfaceLock LockIfNeeded(SDL_Surface& surface) {
  if (!SDL_MUSTLOCK(&surface)) return nullptr;
  if (SDL_LockSurface(&surface) != 0) RaiseSdlError("SDL_LockSurface");
  return SurfaceLock(&surface);
}

// Our own event for an SDL one, or nothing for those the application ignores.
std::optional<TWindowEvent> Translate(const SDL_Event& event) {
  using TKind = TWindowEvent::TKind;
  switch (event.type) {
    case SDL_QUIT:
      return TWindowEvent{TKind::Close};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return TWindowEvent{TKind::Close};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return TWindowEvent{TKind::Resized, event.window.data1, event.window.data2};
        case SDL_WINDOWEVENT_EXPOSED:
          return TWindowEvent{TKind::Exposed};
        default:
          return std::nullopt;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return TWindowEvent{event.type == SDL_MOUSEBUTTONDOWN ? TKind::MouseDown : TKind::MouseUp,
                          event.button.x, event.button.y};
    default:
      return std::nullopt;
  }
}

void CopyInto(const TBitmap& client, SDL_Surface& surface) {
  const int width = std::min(client.Width(), surface.w);
  const int height = std::min(client.Height(), surface.h);
  if (width <= 0 || height <= 0) return;
  const int sourcePitch = client.Width() * static_cast<int>(sizeof(TColor));
  if (surface.format->format == SDL_PIXELFORMAT_XRGB8888) {
    auto* pixels = static_cast<unsigned char*>(surface.pixels);
    for (int y = 0; y < height; ++y) {
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch, client.Row(y),
                  static_cast<std::size_t>(width) * sizeof(TColor));
    }
  } else if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, client.Row(0), sourcePitch,
                               surface.format->format, surface.pixels, surface.pitch) != 0) {
    RaiseSdlError("SDL_ConvertPixels");
  }
}

#ifndef _WIN32
// The variable's value, or "" when it is unset.
std::string Environment(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

// "cannot open a window" and the displays the environment named.
std::string NoWindowText(const std::string& x11Display, const std::string& waylandDisplay) {
  std::string text = "cannot open a window";
  if (!x11Display.empty()) text += " on display \"" + x11Display + "\"";
  if (!waylandDisplay.empty()) {
    text += (x11Display.empty() ? " on" : " or on");
    text += " Wayland display \"" + waylandDisplay + "\"";
  }
  return text;
}
#endif

}  // namespace

struct TSdlBackend::State {
#ifndef _WIN32
  // Made before SDL_Init and destroyed after SDL_Quit.
  TX11WakeupErrors x11WakeupErrors;
#endif
  WindowHandle window;
};

#ifdef _WIN32

// Windows always has its desktop to show a window on.
TSdlBackend::TSdlBackend() : state_(std::make_unique<State>()) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetMainReady();  // main is our own: SDL's replacement for it is not linked in
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window (SDL_Init: ") + SDL_GetError() +
                             ")");
  }
}

#else

TSdlBackend::TSdlBackend() : state_(std::make_unique<State>()) {
  const std::string x11Display = Environment("DISPLAY");
  const std::string waylandDisplay = Environment("WAYLAND_DISPLAY");
  // Asked before SDL probes its drivers, some of which print their own
  // complaints when there is nothing to connect to.
  if (x11Display.empty() && waylandDisplay.empty() && Environment("SDL_VIDEODRIVER").empty()) {
    throw std::runtime_error("cannot open a window: no display (DISPLAY is not set)");
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // DISPLAY alone names an X server, so only that one is tried: after X11 SDL
  // would try Wayland, whose library prints a line of its own, and end on a
  // driver that shows nothing. SDL_VIDEODRIVER, when set, overrides this hint.
  if (!x11Display.empty() && waylandDisplay.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(NoWindowText(x11Display, waylandDisplay) +
                             " (SDL_Init: " + SDL_GetError() + ")");
  }
  // SDL's last resorts show nothing and cannot wait for events; a window nobody
  // can see or close is no use.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    throw std::runtime_error(NoWindowText(x11Display, waylandDisplay) + " (SDL found only its \"" +
                             driver + "\" driver)");
  }
}

#endif

TSdlBackend::~TSdlBackend() {
  state_->window.reset();
  SDL_Quit();
}

void TSdlBackend::OpenWindow(const TWindowSettings& settings) {
  state_->window.reset(SDL_CreateWindow(settings.Caption.c_str(), settings.Left, settings.Top,
                                        settings.ClientWidth, settings.ClientHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  SDL_Window* window = state_->window.get();
  if (window == nullptr) RaiseSdlError("SDL_CreateWindow");
#ifdef _WIN32
  // The position is the frame's, as a Windows user reads it; SDL places the
  // client area there, so the frame would start one border and caption too
  // far. An X11 window manager puts the frame itself where it was asked.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
    SDL_SetWindowPosition(window, settings.Left + left, settings.Top + top);
  }
#endif
  SDL_ShowWindow(window);
}

TWindowEvent TSdlBackend::WaitEvent() {
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) RaiseSdlError("SDL_WaitEvent");
    if (auto translated = Translate(event)) return *translated;
  }
}

void TSdlBackend::Present(const TBitmap& client) {
  SDL_Window* window = state_->window.get();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) RaiseSdlError("SDL_GetWindowSurface");
  {
    const SurfaceLock lock = LockIfNeeded(*surface);
    CopyInto(client, *surface);
  }
  if (SDL_UpdateWindowSurface(window) != 0) RaiseSdlError("SDL_UpdateWindowSurface");
}

void TSdlBackend::ShowError(std::string_view title, std::string_view text) {
  const std::string titleText(title);
  const std::string message(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleText.c_str(), message.c_str(),
                               state_->window.get()) != 0) {
    // No message box on this display: the user still gets the text.
    std::fprintf(stderr, "%s: %s\n", titleText.c_str(), message.c_str());
  }
}

}  // namespace draw2d
