/*
 * Keeps each control's picture and composes the pictures, in the order the controls were added,
 * over the form's colour into one client bitmap. Resizing the form updates client-aligned controls
 * at once, and mouse events are hit-tested against those same rectangles. Pictures are created on
 * first drawing, so a control never drawn on paints nothing.
 */
#include "ui/Controls.hpp"

#include <algorithm>
#include <utility>

#include "picture/PictureAccess.hpp"

namespace draw2d {

TPicture& TImage::Drawing() {
  if (!picture_) picture_.emplace(TPictureAccess::Unchecked(Width, Height));
  picture_->SetImageArea(std::max(Width, 0), std::max(Height, 0));
  return *picture_;
}

const TBitmap* TImage::Picture() const {
  return picture_ ? &TPictureAccess::Surface(*picture_) : nullptr;
}

TBitmap TImage::TakePicture() {
  TBitmap picture = picture_ ? TPictureAccess::TakeSurface(*picture_) : TBitmap();
  picture_.reset();
  return picture;
}

bool TImage::PicturesClientAsIs(int clientWidth, int clientHeight) const {
  if (!picture_ || Left != 0 || Top != 0) return false;
  const bool ownSize = picture_->Width() == clientWidth && picture_->Height() == clientHeight;
  // With Stretch on, the control must match too: a 200-wide picture stretched to 400 would show
  // only its left half in a 200-wide client.
  return ownSize && (!Stretch || (Width == clientWidth && Height == clientHeight));
}

void TImage::PaintOnto(TBitmap& client) const {
  if (!picture_) return;
  const int width = Stretch ? Width : picture_->Width();
  const int height = Stretch ? Height : picture_->Height();
  // The far edges are summed in 64 bits, since Left + width can exceed int.
  StretchNearest(TPictureAccess::Surface(*picture_), client,
                 {Left, Top, std::int64_t{Left} + width, std::int64_t{Top} + height});
}

TImage& TForm::AddImage(int left, int top, int width, int height) {
  controls_.push_back(std::make_unique<TImage>(left, top, width, height));
  return *controls_.back();
}

void TForm::SetClientSize(int width, int height) {
  clientWidth_ = std::max(width, 0);
  clientHeight_ = std::max(height, 0);
  Realign();
}

// Runs only from SetClientSize, so a later change to Align waits for the next resize.
void TForm::Realign() {
  for (const auto& control : controls_) {
    if (control->Align != TAlign::Client) continue;
    control->Left = 0;
    control->Top = 0;
    control->Width = clientWidth_;
    control->Height = clientHeight_;
  }
}

TImage* TForm::ControlAt(int x, int y) const {
  // Later controls lie on top.
  const auto hit = std::find_if(controls_.rbegin(), controls_.rend(),
                                [&](const auto& control) { return control->Contains(x, y); });
  return hit == controls_.rend() ? nullptr : hit->get();
}

void TForm::MouseDown(int x, int y) {
  pressed_ = ControlAt(x, y);
}

void TForm::MouseUp(int x, int y) {
  // Cleared before OnClick runs, so each press yields at most one click; releasing over another
  // control yields none.
  TImage* pressed = std::exchange(pressed_, nullptr);
  if (pressed != nullptr && pressed == ControlAt(x, y) && pressed->OnClick) pressed->OnClick();
}

TBitmap TForm::TakeClientImage() {
  // Checking the last control suffices: it is painted last and would cover everything beneath.
  if (!controls_.empty() && controls_.back()->PicturesClientAsIs(clientWidth_, clientHeight_))
    return controls_.back()->TakePicture();
  TBitmap client;
  PaintClient(client);
  return client;
}

void TForm::PaintClient(TBitmap& client) const {
  client.Reset(clientWidth_, clientHeight_, BackgroundColor);
  for (const auto& control : controls_)
    control->PaintOnto(client);
}

}  // namespace draw2d
