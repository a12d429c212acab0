#pragma once

#include <cstdint>

namespace draw2d {

// A 24-bit colour, 0xRRGGBB. Bitmaps store pixels in the same form (the top
// byte zero), which is also the layout of an XRGB8888 window surface.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (TColor{r} << 16) | (TColor{g} << 8) | TColor{b};
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clWindowText = clBlack;

}  // namespace draw2d
