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

#include "ui/DisplayScale.hpp"

#ifndef _WIN32
#include "ui/sdl/X11Resources.hpp"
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
// Sizes and positions come in screen pixels and go out in picture pixels.
std::optional<TWindowEvent> Translate(const SDL_Event& event, int scale) {
  using TKind = TWindowEvent::TKind;
  switch (event.type) {
    case SDL_QUIT:
      return TWindowEvent{TKind::Close};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return TWindowEvent{TKind::Close};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return TWindowEvent{TKind::Resized, PicturePixelsCovering(event.window.data1, scale),
                              PicturePixelsCovering(event.window.data2, scale)};
        case SDL_WINDOWEVENT_EXPOSED:
          return TWindowEvent{TKind::Exposed};
        default:
          return std::nullopt;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return TWindowEvent{event.type == SDL_MOUSEBUTTONDOWN ? TKind::MouseDown : TKind::MouseUp,
                          PicturePixelAt(event.button.x, scale),
                          PicturePixelAt(event.button.y, scale)};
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

// The variable's value, or "" when it is unset.
std::string Environment(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

// The scale the desktop asks for where the window is: on Windows the density
// of its monitor, on X11 the desktop's Xft.dpi; 1 when neither says.
int DesktopScale(SDL_Window* window) {
#ifdef _WIN32
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 1;
  return ScaleForDpi(dpi);
#else
  const std::optional<double> dpi = X11DesktopDpi(window);
  return dpi ? ScaleForDpi(*dpi) : 1;
#endif
}

// DRAW2D_SCALE's scale, when it holds a usable one; a bad value is reported
// on one line and ignored, as toolkits treat their scale variables.
std::optional<int> ScaleOverride() {
  const std::string text = Environment("DRAW2D_SCALE");
  if (text.empty()) return std::nullopt;
  const TScaleOverride parsed = ParseScaleOverride(text);
  if (!parsed.Scale) std::fprintf(stderr, "%s\n", parsed.Problem.c_str());
  return parsed.Scale;
}

#ifndef _WIN32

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
  // Screen pixels per picture pixel, each way.
  int scale = 1;
  bool scaleOverridden = false;
  TBitmap screenFrame;  // the picture blown up by the scale; reused for every frame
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
  // Made hidden at the designed place and size, then scaled by the density of
  // the display it landed on before anyone sees it.
  state_->window.reset(SDL_CreateWindow(settings.Caption.c_str(), settings.Left, settings.Top,
                                        settings.ClientWidth, settings.ClientHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  SDL_Window* window = state_->window.get();
  if (window == nullptr) RaiseSdlError("SDL_CreateWindow");
  const std::optional<int> override = ScaleOverride();
  state_->scaleOverridden = override.has_value();
  const int scale = state_->scale = override ? *override : DesktopScale(window);
  if (scale != 1)
    SDL_SetWindowSize(window, settings.ClientWidth * scale, settings.ClientHeight * scale);
  int left = settings.Left * scale;
  int top = settings.Top * scale;
#ifdef _WIN32
  // The position is the frame's, as a Windows user reads it; SDL places the
  // client area there, so the frame would start one border and caption too
  // far. An X11 window manager puts the frame itself where it was asked.
  int borderTop = 0;
  int borderLeft = 0;
  if (SDL_GetWindowBordersSize(window, &borderTop, &borderLeft, nullptr, nullptr) == 0) {
    left += borderLeft;
    top += borderTop;
  }
#endif
  SDL_SetWindowPosition(window, left, top);
  SDL_ShowWindow(window);
}

#ifdef _WIN32
// Moved onto a monitor of another density: the same picture pixels, in blocks
// of the new monitor's size. SDL keeps the window's screen size through the
// move, so the size is set anew; its own size event then repaints. An
// override holds on every monitor.
void TSdlBackend::FollowDisplayDensity() {
  if (state_->scaleOverridden) return;
  SDL_Window* window = state_->window.get();
  const int scale = DesktopScale(window);
  if (scale == state_->scale) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  width = PicturePixelsCovering(width, state_->scale);
  height = PicturePixelsCovering(height, state_->scale);
  state_->scale = scale;
  SDL_SetWindowSize(window, width * scale, height * scale);
}
#endif

TWindowEvent TSdlBackend::WaitEvent() {
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) RaiseSdlError("SDL_WaitEvent");
#ifdef _WIN32
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
      FollowDisplayDensity();
    }
#endif
    if (auto translated = Translate(event, state_->scale)) return *translated;
  }
}

void TSdlBackend::Present(const TBitmap& client) {
  SDL_Window* window = state_->window.get();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) RaiseSdlError("SDL_GetWindowSurface");
  const TBitmap* shown = &client;
  if (const int scale = state_->scale; scale != 1) {
    // Every picture pixel as a scale × scale block; the blocks of the last
    // column and row may be cut by the window's edge.
    state_->screenFrame.Reset(surface->w, surface->h, clWhite);
    StretchNearest(
        client, state_->screenFrame,
        {0, 0, std::int64_t{client.Width()} * scale, std::int64_t{client.Height()} * scale});
    shown = &state_->screenFrame;
  }
  {
    const SurfaceLock lock = LockIfNeeded(*surface);
    CopyInto(*shown, *surface);
  }
  if (SDL_UpdateWindowSurface(window) != 0) RaiseSdlError("SDL_UpdateWindowSurface");
}

// A Windows program started from the Start menu has no console for the line it
// prints, so there the text is also shown in an error box. Elsewhere the line
// on standard error is the report.
void ShowStartupError([[maybe_unused]] std::string_view title,
                      [[maybe_unused]] std::string_view text) {
#ifdef _WIN32
  // Needs no SDL_Init: Windows draws the box itself.
  const std::string titleText(title);
  const std::string message(text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleText.c_str(), message.c_str(), nullptr);
#endif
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
