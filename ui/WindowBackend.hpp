#pragma once

#include <string>
#include <string_view>

#include "ui/Bitmap.hpp"

namespace draw2d {

// The contract between the message loop and whatever shows its window: on a
// screen (ui/sdl/), in a browser's page (ui/web/) or in memory (ui/headless/).

struct TWindowSettings {
  std::string Caption;
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
};

// What a backend reports. Only the left mouse button is reported; coordinates
// are client-area pixels.
struct TWindowEvent {
  enum class TKind { Close, Resized, Exposed, MouseDown, MouseUp };
  TKind Kind = TKind::Close;
  int X = 0;  // the pointer, or the new client width for Resized
  int Y = 0;  // the pointer, or the new client height for Resized
};

// The one window the application shows, whether on a screen or in memory.
class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;
  virtual void OpenWindow(const TWindowSettings& settings) = 0;
  // Blocks until something happens: the loop never polls.
  virtual TWindowEvent WaitEvent() = 0;
  // Shows a client-sized image of the window's contents.
  virtual void Present(const TBitmap& client) = 0;
  // Whether Present shows each image as it comes. A window in memory shows
  // none, so the application composes an image only when one is asked for.
  virtual bool ShowsEachFrame() const { return true; }
  virtual void ShowError(std::string_view title, std::string_view text) = 0;
};

// A failed start, reported where it can be seen, before any window exists (so
// no backend object can carry it): each backend defines it, and a program
// links one backend. Called after the reason has gone to standard error.
void ShowStartupError(std::string_view title, std::string_view text);

}  // namespace draw2d
