#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Canvas.hpp"
#include "draw2d/Color.hpp"
#include "draw2d/Real6.hpp"

namespace draw2d {

class TPictureState;  // the library's own

// A picture of its own: a white surface of Width x Height pixels, its canvas,
// and the scale state that fits a world window onto it. The same picture
// gives the same bytes on every processor and system.
//
// World coordinates are doubles when passed, stored as Real6; x grows to the
// right, y upwards. Pixels are 32-bit columns and rows, (0, 0) at the top-left
// corner, rows growing downwards; drawing outside the surface is clipped.
//
// Errors: the world operations throw TRunError (draw2d/RunError.hpp) with
// "Floating point overflow", "Floating point division by zero" or "Invalid
// floating point operation"; what was drawn before stays drawn.
//
// Threads: a picture is used by one thread at a time. Pictures share nothing,
// so different pictures may be drawn on different threads at once.
class TPicture {
 public:
  // The largest width and height a picture may have: a picture of
  // kMaxSide x kMaxSide pixels takes 1 GiB.
  static constexpr int kMaxSide = 16384;

  // A white picture. Throws std::invalid_argument, naming the size, for a
  // width or height below 1 or above kMaxSide, before allocating anything.
  TPicture(int Width, int Height);
  TPicture(TPicture&& other) noexcept;
  TPicture& operator=(TPicture&& other) noexcept;
  ~TPicture();
  // A moved-from picture may only be assigned to or destroyed.

  int Width() const noexcept;
  int Height() const noexcept;

  // The pen, the brush, the font and the drawing primitives. The world
  // operations below draw through it, setting only what each one says.
  TCanvas& Canvas() noexcept;
  const TCanvas& Canvas() const noexcept;

  // The size of the image area FitWorld fits the world window onto: the
  // picture's own size, unless set. A window that shows its picture stretched
  // over an area of another size sets it, as the image area changes. Throws
  // std::invalid_argument for a negative side.
  void SetImageArea(int Width, int Height);
  int ImageAreaWidth() const noexcept;
  int ImageAreaHeight() const noexcept;

  // Fits the world window XMin..XMax by YMin..YMax onto the image area: KX =
  // W / (XMax - XMin), KY = H / (YMax - YMin), X0 = KX * -XMin, Y0 = KY * YMax,
  // each stored as a Real6 as soon as it is known. A reversed window mirrors
  // the picture. XMax = XMin (or YMax = YMin) throws "Floating point division
  // by zero", or "Invalid floating point operation" where the side is 0 too; a
  // scale beyond the Real6 range throws "Floating point overflow".
  void FitWorld(double XMin, double XMax, double YMin, double YMax);
  // The column of world x: X0 + KX * x in 80-bit extended precision,
  // truncated toward zero. Throws "Invalid floating point operation" outside
  // the 32-bit range. Before any FitWorld every point maps to 0.
  std::int32_t ScreenX(double x) const;
  // The row of world y: Y0 - KY * y, as ScreenX.
  std::int32_t ScreenY(double y) const;

  // Sets the pen colour to Color, keeping its width, and draws the line from
  // P1's pixel to P2's, leaving out P2's pixel.
  void DrawSegment(TRealPoint P1, TRealPoint P2, TColor Color);
  // DrawSegment from world (X1, Y) to (X2, Y).
  void AxisX(TColor Color, double X1, double X2, double Y);
  // DrawSegment from world (X, Y1) to (X, Y2).
  void AxisY(TColor Color, double Y1, double Y2, double X);

  // Tick marks for world x from From to To on the horizontal line at world Y:
  // the step S is the largest power of ten 10^n not above To - From (n at most
  // 30); the ticks are at d * S for d from From / S truncated (never 0) while
  // d * S <= To, each a six-pixel mark across the axis in the pen as set,
  // labelled with d in the font with Color as its colour; then the legend
  // "*10" with n beside it, raised, placed by To. To <= From throws
  // "Floating point division by zero" (To < From) or "Invalid floating point
  // operation" (To = From) and draws nothing.
  void TicksX(TColor Color, double From, double To, double Y);
  // The same for world y on the vertical line at world X.
  void TicksY(TColor Color, double From, double To, double X);

  // The picture as a PNG file's bytes: 8 bits a channel, a palette where the
  // picture has at most 256 colours, RGB otherwise.
  std::vector<std::uint8_t> Png() const;
  // Writes Png() to the file at Path (UTF-8), replacing an existing file in
  // one step: on failure the old file is left as it was. A path that names a
  // device or a FIFO is written into. Throws std::runtime_error naming the
  // path and the system's reason.
  void SavePng(const std::string& Path) const;

  // The pixels, without a copy: Height rows from the top, each of Width
  // pixels, Stride() pixels apart. A pixel is a TColor, 0x00RRGGBB, in the
  // processor's byte order: on a little-endian processor its bytes are blue,
  // green, red, 0. Valid until the picture is moved from or destroyed.
  const std::uint32_t* Pixels() const noexcept;
  std::size_t Stride() const noexcept;

 private:
  explicit TPicture(std::unique_ptr<TPictureState> state) noexcept;
  std::unique_ptr<TPictureState> state_;
  // The library's own window shows a picture it draws through this.
  friend struct TPictureAccess;
};

}  // namespace draw2d
