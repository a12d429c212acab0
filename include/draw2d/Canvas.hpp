#pragma once

#include <cstdint>
#include <string_view>

#include "draw2d/Color.hpp"

namespace draw2d {

class TBitmap;
class TFontEngine;

// What lines and outlines are drawn with.
struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // pixels; below 1 counts as 1
};

// What areas are filled with: rectangles and the cells behind text.
struct TBrush {
  TColor Color = clWhite;  // always solid
};

// What text is drawn in. One face, compiled into the library, draws all text,
// so text looks the same on every system.
//
//   height  A positive height is the height of the character cell in pixels;
//           a negative height -c asks for characters c pixels high (an em of c
//           pixels), the cell then being as high as the face's ascent and
//           descent at that size. 0 means the default, -11.
//   cell    The box a line of text occupies: as wide as the sum of its
//           characters' advances, as high as ascent + descent.
//   ascent  Rows from the cell's top to the baseline.
//   text    Bytes, each a Latin-1 character; the face has every printable one.
struct TFont {
  TColor Color = clWindowText;
  int Height = -11;  // 8 points at 96 pixels per inch
};

// A pixel: column X from the left, row Y from the top.
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
  friend bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }
};

// Drawing on a bitmap with a pen, a brush, a font and a current position. Every
// change to Pen, Brush or Font applies to what is drawn afterwards. Drawing
// outside the bitmap is clipped; coordinates may be any 32-bit values.
//
// Pixel rules:
// - LineTo does not set its end pixel. A one-pixel line sets, for each step
//   i = 0 .. n-1 along its major axis (n = the larger of |dx| and |dy|), the
//   pixel whose minor coordinate is the start's plus i * minor / n rounded half
//   away from the start. A line whose ends coincide sets nothing.
// - A pen w > 1 pixels wide stamps a w x w square on every pixel of that line:
//   columns x - w/2 .. x - w/2 + w - 1 (w/2 rounded down), rows likewise. So a
//   two-pixel pen adds the column to the left of and the row above each pixel.
// - Rectangle's right and bottom edges are exclusive: (x1, y1, x2, y2) fills
//   columns x1..x2-1 and rows y1..y2-1 with the brush, then outlines their
//   border pixels with the pen (stamped as above). Swapped corners are put in
//   order; an empty rectangle draws nothing.
// - TextOut fills the text's cell with the brush colour, then sets the glyphs'
//   pixels in the font colour, and leaves the current position at the cell's
//   top-right corner (x + width, y).
//
// Programs get the canvas of a picture from TPicture::Canvas(); a new one has
// a black pen one pixel wide, a white brush and the default font.
class TCanvas {
 public:
  // Draws on `target` with faces from `fonts`, which must outlive the canvas:
  // the library's own, as a picture makes its canvas.
  TCanvas(TBitmap& target, TFontEngine& fonts) : target_(&target), fonts_(&fonts) {}
  // A copy would draw on the same pixels with state of its own.
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // The current position, where LineTo starts.
  TPoint PenPos() const { return penPos_; }
  // Sets the current position.
  void MoveTo(std::int32_t x, std::int32_t y);
  // Draws with the pen from the current position to (x, y), leaving out (x, y)
  // itself, and moves the current position there.
  void LineTo(std::int32_t x, std::int32_t y);
  // Fills the rectangle with the brush and outlines it with the pen.
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // Draws text in the font with its cell's top-left corner at (x, y).
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);

  // The cell TextOut would fill, measured without drawing.
  std::int64_t TextWidth(std::string_view text) const;
  int TextHeight() const;

 private:
  TBitmap* target_;
  TFontEngine* fonts_;
  TPoint penPos_;
};

}  // namespace draw2d
