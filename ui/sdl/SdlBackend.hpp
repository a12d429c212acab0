#pragma once

#include <memory>
#include <string_view>

#include "ui/WindowBackend.hpp"

namespace draw2d {

// The window on a screen, through SDL2. Frames go to the window's own surface
// with framebuffer acceleration off, so no OpenGL context is ever made: that
// keeps start-up to a few tens of milliseconds and a few megabytes. On a
// high-density desktop the window is scaled as ui/DisplayScale.hpp says; the
// application sees picture pixels only.
class TSdlBackend : public TWindowBackend {
 public:
  // Throws std::runtime_error, with SDL's reason, when there is no display.
  TSdlBackend();
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  void OpenWindow(const TWindowSettings& settings) override;
  TWindowEvent WaitEvent() override;
  void Present(const TBitmap& client) override;
  void ShowError(std::string_view title, std::string_view text) override;

 private:
#ifdef _WIN32
  void FollowDisplayDensity();
#endif
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace draw2d
