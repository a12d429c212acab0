#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ui/Application.hpp"
#include "ui/Controls.hpp"
#include "ui/WindowBackend.hpp"

namespace draw2d {

// The window as a page in a browser: a canvas of the client area's size,
// which the page (ui/web/Page.html) holds with the error dialog, and the
// caption as the page's <title>. A browser cannot block waiting for the next
// event, so the page hands each one over as it comes (ServeInPage) instead of
// a loop asking for it. On a high-density screen the canvas is shown at the
// whole scale ui/DisplayScale.hpp chooses for the device pixel ratio, each
// picture pixel a sharp block; the application sees picture pixels only.
// One window per page.
class TWebBackend : public TWindowBackend {
 public:
  TWebBackend();
  ~TWebBackend() override;
  TWebBackend(const TWebBackend&) = delete;
  TWebBackend& operator=(const TWebBackend&) = delete;

  void OpenWindow(const TWindowSettings& settings) override;
  // Never returns: a page cannot wait. Throws std::logic_error.
  TWindowEvent WaitEvent() override;
  void Present(const TBitmap& client) override;
  // A modal dialog in the page, dismissed by its button or Enter; returns at
  // once, and the page takes no clicks until it is dismissed.
  void ShowError(std::string_view title, std::string_view text) override;

  // Names the canvas for assistive technology: what it shows and what a
  // click on it does. Until then its name is the caption.
  void Describe(std::string_view text);

  // Hands each event the page reports from now on to `handler`.
  void OnEvent(std::function<void(const TWindowEvent&)> handler);
  // Called by the page with an event; ignored without a handler.
  void Deliver(const TWindowEvent& event);

 private:
  std::function<void(const TWindowEvent&)> handler_;
  std::vector<unsigned char> rgba_;  // the frame as the canvas takes it, reused
};

// Opens `form` in the page and dispatches each event the page reports through
// `application`, after the caller has returned: call it last in main, with
// all three outliving main (static storage).
void ServeInPage(TWebBackend& backend, TApplication& application, TForm& form);

}  // namespace draw2d
