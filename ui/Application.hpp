#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "ui/Bitmap.hpp"
#include "ui/Controls.hpp"
#include "ui/WindowBackend.hpp"

namespace draw2d {

// The text of the error box: the message, with a full stop added when its last
// character sorts after '.' (a letter or a digit, for instance).
std::string ErrorBoxText(std::string_view message);

// Runs the main form's message loop. An exception escaping an event handler
// ends that handler only: its text is shown in an error box under the
// application's title and the loop goes on.
class TApplication {
 public:
  TApplication(TWindowBackend& backend, std::string title)
      : backend_(&backend), title_(std::move(title)) {}

  const std::string& Title() const { return title_; }

  // Opens the form's window and dispatches events until it is closed: Open,
  // then Dispatch for each event the backend waits for.
  void Run(TForm& mainForm);

  // The loop in steps, for a host that hands events over one at a time and
  // cannot block waiting for the next (a browser). Open shows the form's
  // window with its first picture; Dispatch handles one event and shows the
  // result, returning false when the window was closed.
  void Open(TForm& mainForm);
  bool Dispatch(TForm& form, const TWindowEvent& event);

  // The client image last presented: what the window shows. For a backend
  // that does not show each frame it is composed here, from the form last
  // presented, which must still exist.
  const TBitmap& Frame() const;
  // Hands that image over without a copy, for a caller done with the loop: a
  // frame can be a gigabyte.
  TBitmap TakeFrame();

 private:
  void Present(const TForm& form);
  void ShowException(const std::exception& error);

  TWindowBackend* backend_;
  std::string title_;
  // Reused for every repaint. Composed late for a backend that does not show
  // each frame: until then unpainted_ names the form it is to show.
  mutable TBitmap frame_;
  mutable const TForm* unpainted_ = nullptr;
};

}  // namespace draw2d
