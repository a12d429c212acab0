#include "ui/Application.hpp"

#include <utility>

namespace draw2d {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned: a last byte of a UTF-8 character sorts after '.' too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void TApplication::Run(TForm& mainForm) {
  Open(mainForm);
  while (Dispatch(mainForm, backend_->WaitEvent())) {
  }
}

void TApplication::Open(TForm& mainForm) {
  backend_->OpenWindow({mainForm.Caption, mainForm.Left, mainForm.Top, mainForm.ClientWidth(),
                        mainForm.ClientHeight()});
  Present(mainForm);
}

bool TApplication::Dispatch(TForm& form, const TWindowEvent& event) {
  using TKind = TWindowEvent::TKind;
  switch (event.Kind) {
    case TKind::Close:
      return false;
    case TKind::Resized:
      form.SetClientSize(event.X, event.Y);
      break;
    case TKind::Exposed:
      break;
    case TKind::MouseDown:
      form.MouseDown(event.X, event.Y);
      return true;  // nothing changes on screen
    case TKind::MouseUp:
      try {
        form.MouseUp(event.X, event.Y);
      } catch (const std::exception& error) {
        ShowException(error);  // what the handler drew stays, and is shown below
      }
      break;
  }
  Present(form);
  return true;
}

void TApplication::Present(const TForm& form) {
  if (!backend_->ShowsEachFrame()) {
    unpainted_ = &form;  // composing a frame nobody sees costs a frame's pages
    return;
  }
  form.PaintClient(frame_);
  backend_->Present(frame_);
}

const TBitmap& TApplication::Frame() const {
  if (unpainted_ != nullptr) std::exchange(unpainted_, nullptr)->PaintClient(frame_);
  return frame_;
}

TBitmap TApplication::TakeFrame() {
  Frame();
  return std::exchange(frame_, TBitmap());
}

void TApplication::ShowException(const std::exception& error) {
  backend_->ShowError(title_, ErrorBoxText(error.what()));
}

}  // namespace draw2d
