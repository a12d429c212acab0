#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "ui/Bitmap.hpp"
#include "ui/Controls.hpp"

namespace draw2d {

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
  virtual void ShowError(std::string_view title, std::string_view text) = 0;
};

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

  // Opens the form's window and dispatches events until it is closed.
  void Run(TForm& mainForm);

 private:
  // Returns false when the window was closed.
  bool Dispatch(TForm& form, const TWindowEvent& event);
  void Present(const TForm& form);
  void ShowException(const std::exception& error);

  TWindowBackend* backend_;
  std::string title_;
  TBitmap frame_;  // reused for every repaint
};

}  // namespace draw2d
