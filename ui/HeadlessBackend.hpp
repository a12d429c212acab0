#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/Application.hpp"

namespace draw2d {

// A window in memory, for tests and the snapshot tool: events come from a
// script, frames and error boxes are recorded. When the script runs out the
// window is closed.
class THeadlessBackend : public TWindowBackend {
 public:
  void PostClick(int x, int y);
  void PostResize(int width, int height);
  void PostEvent(const TWindowEvent& event) { events_.push_back(event); }

  void OpenWindow(const TWindowSettings& settings) override;
  TWindowEvent WaitEvent() override;
  void Present(const TBitmap& client) override;
  void ShowError(std::string_view title, std::string_view text) override;

  const TWindowSettings& Window() const { return window_; }
  const TBitmap& LastFrame() const { return lastFrame_; }
  int FramesPresented() const { return framesPresented_; }
  struct TErrorBox {
    std::string Title;
    std::string Text;
  };
  const std::vector<TErrorBox>& ErrorBoxes() const { return errorBoxes_; }

 private:
  std::deque<TWindowEvent> events_;
  TWindowSettings window_;
  TBitmap lastFrame_;
  int framesPresented_ = 0;
  std::vector<TErrorBox> errorBoxes_;
};

}  // namespace draw2d
