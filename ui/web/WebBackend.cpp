#include "ui/web/WebBackend.hpp"

#include <emscripten/emscripten.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "ui/DisplayScale.hpp"

// The page's side, in ui/web/WebBackend.js.
extern "C" {
void draw2d_page_open(const char* caption, int width, int height);
void draw2d_page_present(const unsigned char* rgba, int width, int height);
void draw2d_page_set_scale(int scale);
void draw2d_page_show_error(const char* title, const char* text);
void draw2d_page_describe(const char* text);
}

namespace draw2d {

namespace {

TWebBackend* current = nullptr;  // the page's one window

// The page's numbers for the events it reports (ui/web/WebBackend.js).
enum TPageEvent { kPageMouseDown = 1, kPageMouseUp = 2 };

}  // namespace

TWebBackend::TWebBackend() {
  if (current != nullptr) throw std::logic_error("a page shows one window");
  current = this;
}

TWebBackend::~TWebBackend() {
  current = nullptr;
}

void TWebBackend::OpenWindow(const TWindowSettings& settings) {
  // The position has no meaning in a page: the canvas is where the page puts it.
  draw2d_page_open(settings.Caption.c_str(), settings.ClientWidth, settings.ClientHeight);
}

TWindowEvent TWebBackend::WaitEvent() {
  throw std::logic_error("a page cannot wait for an event; it hands them over (ServeInPage)");
}

void TWebBackend::Present(const TBitmap& client) {
  rgba_.resize(static_cast<std::size_t>(client.Width()) *
               static_cast<std::size_t>(client.Height()) * 4);
  auto* out = rgba_.data();
  for (int y = 0; y < client.Height(); ++y) {
    const TColor* row = client.Row(y);
    for (int x = 0; x < client.Width(); ++x) {
      const TColor color = row[x];
      *out++ = static_cast<unsigned char>(color >> 16);
      *out++ = static_cast<unsigned char>(color >> 8);
      *out++ = static_cast<unsigned char>(color);
      *out++ = 255;  // opaque: the canvas would blend a transparent pixel with the page
    }
  }
  draw2d_page_present(rgba_.data(), client.Width(), client.Height());
}

// The page's dialog needs no canvas behind it, so a failed start shows the
// same dialog as an error while the window is open.
void TWebBackend::ShowError(std::string_view title, std::string_view text) {
  ShowStartupError(title, text);
}

void TWebBackend::Describe(std::string_view text) {
  draw2d_page_describe(std::string(text).c_str());
}

void TWebBackend::OnEvent(std::function<void(const TWindowEvent&)> handler) {
  handler_ = std::move(handler);
}

void TWebBackend::Deliver(const TWindowEvent& event) {
  if (handler_) handler_(event);
}

void ServeInPage(TWebBackend& backend, TApplication& application, TForm& form) {
  application.Open(form);
  // A page is closed by the browser, which runs nothing of ours then: no
  // Close event comes, and Dispatch's answer has nothing to end.
  backend.OnEvent(
      [&application, &form](const TWindowEvent& event) { application.Dispatch(form, event); });
}

void ShowStartupError(std::string_view title, std::string_view text) {
  draw2d_page_show_error(std::string(title).c_str(), std::string(text).c_str());
}

}  // namespace draw2d

// Called by the page (ui/web/WebBackend.js).
extern "C" {

// A press or release of the left button at picture pixel (x, y).
EMSCRIPTEN_KEEPALIVE void draw2d_web_mouse(int kind, int x, int y) {
  using draw2d::TWindowEvent;
  if (draw2d::current == nullptr) return;
  switch (kind) {
    case draw2d::kPageMouseDown:
      draw2d::current->Deliver({TWindowEvent::TKind::MouseDown, x, y});
      break;
    case draw2d::kPageMouseUp:
      draw2d::current->Deliver({TWindowEvent::TKind::MouseUp, x, y});
      break;
    default:
      break;
  }
}

// The screen's device pixel ratio, at start and whenever it changes (a zoom,
// a move to another monitor): the canvas is shown at the scale the desktop
// would choose for that density.
EMSCRIPTEN_KEEPALIVE void draw2d_web_density(double devicePixelRatio) {
  draw2d_page_set_scale(draw2d::ScaleForDpi(devicePixelRatio * draw2d::kDesignedDpi));
}

}  // extern "C"
