#pragma once

#include <cstdint>

namespace draw2d {

// A 24-bit colour, 0xRRGGBB, the top byte zero. A picture stores its pixels in
// this form (draw2d/Picture.hpp), which is also the layout of an XRGB8888
// window surface.
using TColor = std::uint32_t;

// The colour of red, green and blue parts from 0 to 255. Windows' <windows.h>
// defines a macro of this name with another byte order: where both are
// needed, include it after this header and write draw2d::(RGB)(r, g, b).
constexpr TColor(RGB)(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (TColor{r} << 16) | (TColor{g} << 8) | TColor{b};
}

constexpr TColor clBlack = (RGB)(0, 0, 0);
constexpr TColor clWhite = (RGB)(255, 255, 255);
constexpr TColor clBlue = (RGB)(0, 0, 255);
constexpr TColor clRed = (RGB)(255, 0, 0);
constexpr TColor clWindowText = clBlack;  // a new canvas's font colour

}  // namespace draw2d
