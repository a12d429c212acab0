#pragma once

#include <array>
#include <cstdint>

namespace draw2d {

// The six-byte real in which every stored world value is kept: a 40-bit
// significand and an 8-bit exponent, from 2^-128 to about 1.7e38 in
// magnitude, with no infinities or NaNs. Which pixel a world value lands on
// depends on this rounding, so points are stored in it.
//
//   byte 0     biased exponent e (bias 129); e = 0 means zero, whatever follows
//   bytes 1-4  fraction bits 0..31, least significant byte first
//   byte 5     bits 0-6: fraction bits 32..38; bit 7: sign (1 = negative)
struct Real6 {
  std::array<std::uint8_t, 6> Bytes{};  // all zero: the value 0

  friend bool operator==(const Real6& a, const Real6& b) { return a.Bytes == b.Bytes; }
  friend bool operator!=(const Real6& a, const Real6& b) { return !(a == b); }
};

// Rounds to the 40-bit significand, halves away from zero; magnitudes below
// 2^-128 become 0. Throws TRunError "Floating point overflow" from 2^127 up,
// and for infinities and NaNs.
Real6 ToReal6(double value);

// Exact: every Real6 is a double.
double ToDouble(Real6 value) noexcept;

// A world point, stored as two six-byte reals and passed by value.
struct TRealPoint {
  Real6 X;
  Real6 Y;
};

// The point (x, y), each coordinate stored as by ToReal6, which may throw.
TRealPoint RealPoint(double x, double y);

}  // namespace draw2d
