#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/Bitmap.hpp"
#include "ui/Color.hpp"

namespace draw2d {

class TFontEngine;

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // pixels; below 1 counts as 1
};

struct TBrush {
  TColor Color = clWhite;  // always solid
};

// Height as the text terms in ui/FontEngine.hpp define it.
struct TFont {
  std::string Name = "MS Sans Serif";  // kept for the record; one face draws all text
  TColor Color = clWindowText;
  int Height = -11;  // 8 points at 96 pixels per inch
};

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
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
class TCanvas {
 public:
  // Text is drawn with faces from `fonts`, which must outlive the canvas.
  TCanvas(TBitmap& target, TFontEngine& fonts) : target_(&target), fonts_(&fonts) {}

  TPen Pen;
  TBrush Brush;
  TFont Font;

  TPoint PenPos() const { return penPos_; }
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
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
