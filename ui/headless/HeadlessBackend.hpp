#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/WindowBackend.hpp"

namespace draw2d {

// A window in memory, for tests and the snapshot tool: events come from a
// script and error boxes are recorded. When the script runs out the window is
// closed. The pixels shown are the application's Frame(): keeping a copy here
// would double the memory of a large window.
class THeadlessBackend : public TWindowBackend {
 public:
  // `count` clicks at (x, y), each a press and a release; held as one entry, so
  // a long script costs no memory.
  void PostClick(int x, int y, std::int64_t count = 1);
  void PostResize(int width, int height);
  void PostEvent(const TWindowEvent& event) { script_.push_back({event, 1, false}); }

  void OpenWindow(const TWindowSettings& settings) override;
  TWindowEvent WaitEvent() override;
  void Present(const TBitmap& client) override;
  bool ShowsEachFrame() const override { return false; }
  void ShowError(std::string_view title, std::string_view text) override;

  const TWindowSettings& Window() const { return window_; }
  struct TErrorBox {
    std::string Title;
    std::string Text;
  };
  const std::vector<TErrorBox>& ErrorBoxes() const { return errorBoxes_; }

 private:
  struct TScriptEntry {
    TWindowEvent Event;
    std::int64_t Remaining;  // events still to come from this entry
    bool Click;              // alternates press and release, starting with the press
  };
  std::deque<TScriptEntry> script_;
  TWindowSettings window_;
  std::vector<TErrorBox> errorBoxes_;
};

}  // namespace draw2d
