/*
 * Replays posted events in first-in, first-out order and records what the application shows, with
 * a resize reaching the stored window settings only when it is taken from the queue.
 */
#include "ui/HeadlessBackend.hpp"

namespace draw2d {

void THeadlessBackend::PostClick(int x, int y) {
  events_.push_back({TWindowEvent::TKind::MouseDown, x, y});
  events_.push_back({TWindowEvent::TKind::MouseUp, x, y});
}

void THeadlessBackend::PostResize(int width, int height) {
  events_.push_back({TWindowEvent::TKind::Resized, width, height});
}

void THeadlessBackend::OpenWindow(const TWindowSettings& settings) {
  window_ = settings;
}

TWindowEvent THeadlessBackend::WaitEvent() {
  if (events_.empty()) return {TWindowEvent::TKind::Close};
  // Copied because pop_front destroys the element that front refers to.
  const TWindowEvent event = events_.front();
  events_.pop_front();
  if (event.Kind == TWindowEvent::TKind::Resized) {
    window_.ClientWidth = event.X;
    window_.ClientHeight = event.Y;
  }
  return event;
}

void THeadlessBackend::Present(const TBitmap& client) {
  // Keeps a copy of the latest frame only; earlier ones survive just in the count.
  lastFrame_ = client;
  ++framesPresented_;
}

void THeadlessBackend::ShowError(std::string_view title, std::string_view text) {
  errorBoxes_.push_back({std::string(title), std::string(text)});
}

}  // namespace draw2d
