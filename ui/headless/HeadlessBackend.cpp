#include "ui/headless/HeadlessBackend.hpp"

namespace draw2d {

void THeadlessBackend::PostClick(int x, int y, std::int64_t count) {
  if (count > 0) script_.push_back({{TWindowEvent::TKind::MouseDown, x, y}, 2 * count, true});
}

void THeadlessBackend::PostResize(int width, int height) {
  PostEvent({TWindowEvent::TKind::Resized, width, height});
}

void THeadlessBackend::OpenWindow(const TWindowSettings& settings) {
  window_ = settings;
}

TWindowEvent THeadlessBackend::WaitEvent() {
  if (script_.empty()) return {TWindowEvent::TKind::Close};
  TScriptEntry& entry = script_.front();
  TWindowEvent event = entry.Event;
  if (entry.Click && entry.Remaining % 2 == 1) event.Kind = TWindowEvent::TKind::MouseUp;
  if (--entry.Remaining == 0) script_.pop_front();
  if (event.Kind == TWindowEvent::TKind::Resized) {
    window_.ClientWidth = event.X;
    window_.ClientHeight = event.Y;
  }
  return event;
}

// Nothing to show: the application keeps the frame.
void THeadlessBackend::Present(const TBitmap& /*client*/) {}

void THeadlessBackend::ShowError(std::string_view title, std::string_view text) {
  errorBoxes_.push_back({std::string(title), std::string(text)});
}

// Nobody looks at a window in memory: the line on standard error is the report.
void ShowStartupError(std::string_view /*title*/, std::string_view /*text*/) {}

}  // namespace draw2d
