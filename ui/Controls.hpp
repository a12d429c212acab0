#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw2d/Canvas.hpp"
#include "draw2d/Picture.hpp"
#include "ui/Bitmap.hpp"

namespace draw2d {

enum class TAlign { None, Client };

// An image control: a picture shown in a rectangle of its form.
class TImage {
 public:
  TImage(int left, int top, int width, int height)
      : Left(left), Top(top), Width(width), Height(height) {}
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  int Left;
  int Top;
  int Width;
  int Height;
  TAlign Align = TAlign::None;
  bool Stretch = false;
  std::function<void()> OnClick;

  // The picture drawn on, its image area the control's size as it is now. The
  // first request, while the control has no picture, creates a white one as
  // large as the control is at that moment; the picture keeps that size for
  // good.
  TPicture& Drawing();
  // The canvas of the picture, created as Drawing() creates it.
  TCanvas& Canvas() { return Drawing().Canvas(); }
  // The picture's pixels, if it has been created.
  const TBitmap* Picture() const;
  // Hands the picture over without a copy, leaving the control as before its
  // first drawing: the next Canvas() creates a new one.
  TBitmap TakePicture();
  // Whether PaintOnto would copy the picture unchanged over the whole of a
  // client area of this size.
  bool PicturesClientAsIs(int clientWidth, int clientHeight) const;

  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
  // Draws the picture into the control's rectangle of the client image:
  // stretched over it when Stretch is on, at its own size otherwise.
  void PaintOnto(TBitmap& client) const;

 private:
  std::optional<TPicture> picture_;
};

// A top-level window: its settings, its controls, and the routing of mouse
// events to them. What the window looks like on screen is the backend's
// business; the form only knows its client area.
class TForm {
 public:
  TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm() = default;

  std::string Caption;
  int Left = 0;
  int Top = 0;
  TColor BackgroundColor = clWhite;

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // Resizing realigns the client-aligned controls.
  void SetClientSize(int width, int height);

  // A click is the left button pressed and released on the same control.
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);

  // The client area as it appears: the form's colour under its controls.
  void PaintClient(TBitmap& client) const;
  // The same, for a caller done with the form: where the topmost control's
  // picture makes up the whole client area as it is, that picture itself,
  // taken from the control, so that an image the size of the window is not
  // copied; painted otherwise.
  TBitmap TakeClientImage();

 protected:
  TImage& AddImage(int left, int top, int width, int height);

 private:
  TImage* ControlAt(int x, int y) const;
  void Realign();

  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::vector<std::unique_ptr<TImage>> controls_;
  TImage* pressed_ = nullptr;
};

}  // namespace draw2d
