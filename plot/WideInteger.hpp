#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>

namespace draw2d {

// An unsigned 128-bit integer made of two 64-bit halves, for the extended
// arithmetic's wide products, quotients and sticky shifts. Standard C++ has no
// 128-bit type, and the compilers' own exists only on 64-bit targets; composed
// from halves, the same code runs on every processor, 32-bit ones included.
// Arithmetic wraps modulo 2^128, as unsigned arithmetic does.
class TUInt128 {
 public:
  constexpr TUInt128() = default;
  // Explicit: converted silently, `TUInt128 x = -1` would be 2^64 - 1, not all
  // ones.
  explicit constexpr TUInt128(std::uint64_t low) noexcept : low_(low) {}
  constexpr TUInt128(std::uint64_t high, std::uint64_t low) noexcept : high_(high), low_(low) {}

  constexpr std::uint64_t High() const noexcept { return high_; }
  constexpr std::uint64_t Low() const noexcept { return low_; }
  // The low 64 bits, as a cast to a narrower unsigned type keeps them.
  explicit constexpr operator std::uint64_t() const noexcept { return low_; }

  friend constexpr bool operator==(TUInt128 a, TUInt128 b) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(TUInt128 a, TUInt128 b) noexcept {
    if (a.high_ != b.high_) return a.high_ <=> b.high_;
    return a.low_ <=> b.low_;
  }

  friend constexpr TUInt128 operator+(TUInt128 a, TUInt128 b) noexcept {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1U : 0U), low};
  }
  friend constexpr TUInt128 operator-(TUInt128 a, TUInt128 b) noexcept {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1U : 0U), a.low_ - b.low_};
  }
  friend constexpr TUInt128 operator|(TUInt128 a, TUInt128 b) noexcept {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }

  // Shifts by 0 to 127 bits. A negative count is undefined, as for the
  // built-in shifts (asserted in debug builds); one of 128 or more gives an
  // unspecified value, the masks keeping the built-in shifts below defined.
  friend constexpr TUInt128 operator<<(TUInt128 a, int shift) noexcept {
    assert(shift >= 0);
    if (shift == 0) return a;
    if (shift >= 64) return {a.low_ << ((shift - 64) & 63), 0};
    return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
  }
  friend constexpr TUInt128 operator>>(TUInt128 a, int shift) noexcept {
    assert(shift >= 0);
    if (shift == 0) return a;
    if (shift >= 64) return {0, a.high_ >> ((shift - 64) & 63)};
    return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
  }
  constexpr TUInt128& operator<<=(int shift) noexcept { return *this = *this << shift; }
  constexpr TUInt128& operator-=(TUInt128 b) noexcept { return *this = *this - b; }
  constexpr TUInt128& operator|=(TUInt128 b) noexcept { return *this = *this | b; }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

// Leading zero bits of a non-zero value, 0 to 127; 127 for zero too, so that a
// shift by the result stays defined regardless.
constexpr int LeadingZeros(TUInt128 m) noexcept {
  return m.High() != 0 ? std::countl_zero(m.High()) : 64 + std::countl_zero(m.Low() | 1);
}

// a * b exactly, from four 32 × 32-bit products (schoolbook on 32-bit digits).
constexpr TUInt128 WideProduct(std::uint64_t a, std::uint64_t b) noexcept {
  constexpr std::uint64_t kDigit = 0xFFFFFFFF;
  const std::uint64_t aLow = a & kDigit;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & kDigit;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  // The middle column: three terms below 2^32 each, plus at most 2^33 - 2.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & kDigit) + (lowHigh & kDigit);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kDigit)};
}

struct TWideDivision {
  std::uint64_t Quotient;
  std::uint64_t Remainder;
};

// n / d and n % d for d != 0 and n.High() < d, which makes the quotient fit 64
// bits (asserted in debug builds). Long division on 32-bit digits after
// shifting d's leading bit to the top, where each estimated quotient digit is
// at most two too large (Knuth's algorithm D, as in Hacker's Delight's divlu).
constexpr TWideDivision WideQuotient(TUInt128 n, std::uint64_t d) noexcept {
  assert(d != 0);
  assert(n.High() < d);
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kDigit = kBase - 1;
  const int shift = std::countl_zero(d);
  d <<= shift;
  const TUInt128 normalized = n << shift;  // n.High() < d: nothing is lost
  const std::uint64_t top = normalized.High();
  const std::uint64_t dHigh = d >> 32;
  const std::uint64_t dLow = d & kDigit;
  const std::uint64_t nHigh = normalized.Low() >> 32;
  const std::uint64_t nLow = normalized.Low() & kDigit;

  // One quotient digit of (upper * base + next) / d, with upper < d.
  const auto digit = [&](std::uint64_t upper, std::uint64_t next) {
    std::uint64_t q = upper / dHigh;
    std::uint64_t rest = upper - q * dHigh;
    while (q >= kBase || q * dLow > ((rest << 32) | next)) {
      --q;
      rest += dHigh;
      if (rest >= kBase) break;
    }
    return q;
  };
  const std::uint64_t qHigh = digit(top, nHigh);
  const std::uint64_t upper = ((top << 32) | nHigh) - qHigh * d;  // below d, exact modulo 2^64
  const std::uint64_t qLow = digit(upper, nLow);
  const std::uint64_t remainder = ((upper << 32) | nLow) - qLow * d;
  return {(qHigh << 32) | qLow, remainder >> shift};
}

}  // namespace draw2d
