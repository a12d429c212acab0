#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/StandardLibrary.hpp"
#include "draw2d/Real6.hpp"
#include "plot/Extended.hpp"

namespace draw2d {

// The stored layout and the public conversions are in draw2d/Real6.hpp; here
// are the format's widths and the inline conversions the arithmetic uses.
struct Real6Format {
  static constexpr int kExponentBias = 129;
  static constexpr int kFractionBits = 39;
  static constexpr int kSignificandBits = kFractionBits + 1;  // with the implied leading bit
  static constexpr int kMaxBiasedExponent = 255;
  static constexpr std::uint8_t kSignBit = 0x80;  // in byte 5
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  // Between this format and the extended one: biases and significand widths.
  static constexpr int kExtendedExponentOffset = ExtendedFormat::kExponentBias - kExponentBias;
  static constexpr int kDroppedBits = ExtendedFormat::kSignificandBits - kSignificandBits;
};

namespace real6_detail {

// The six bytes as one little-endian integer, which compilers read with a
// single load, to be taken apart field by field.
constexpr std::uint64_t StoredBits(Real6 value) noexcept {
  const auto& b = value.Bytes;
  return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 | std::uint64_t{b[2]} << 16 |
         std::uint64_t{b[3]} << 24 | std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40;
}

}  // namespace real6_detail

// Exact: every Real6 is an extended value. A zero exponent byte gives +0.
// Inline: every world value read passes through here, most often in the
// mappings, where a call costs as much as the conversion.
constexpr TExtended ToExtended(Real6 value) noexcept {
  using R = Real6Format;
  const std::uint64_t bits = real6_detail::StoredBits(value);
  const auto exponent = static_cast<int>(bits & 0xFF);
  if (exponent == 0) return {};
  const std::uint64_t fraction = (bits >> 8) & R::kFractionMask;
  const auto sign = static_cast<std::uint16_t>((bits >> 47) << 15);
  return TExtended::FromBits(
      ExtendedFormat::kLeadingBit | (fraction << R::kDroppedBits),
      static_cast<std::uint16_t>(sign | (exponent + R::kExtendedExponentOffset)));
}

// Exact: a six-byte real's 40-bit significand and its exponent fit a double.
// Taken apart as ToExtended does, as the mappings read their scale through
// here; ToDouble is the same, out of line for programs.
constexpr double DoubleOf(Real6 value) noexcept {
  using R = Real6Format;
  constexpr int kDoubleFractionBits = 52;
  constexpr int kDoubleExponentOffset = 1023 - R::kExponentBias;
  const std::uint64_t bits = real6_detail::StoredBits(value);
  const std::uint64_t exponent = bits & 0xFF;
  if (exponent == 0) return 0;
  const std::uint64_t fraction = (bits >> 8) & R::kFractionMask;
  const std::uint64_t sign = (bits >> 47) << 63;
  return BitCast<double>(sign | (exponent + kDoubleExponentOffset) << kDoubleFractionBits |
                         fraction << (kDoubleFractionBits - R::kFractionBits));
}

namespace real6_detail {

[[noreturn]] void RaiseOverflow();

}  // namespace real6_detail

// Keeps the upper 40 bits of the 64-bit significand and adds one when the 41st
// bit is set, without looking at the bits below it: round to nearest with
// halves away from zero. A carry out of the 40 bits moves to the next power of
// two. Magnitudes below 2^-128 after rounding become six zero bytes (a negative
// input loses its sign); 2^127 and above, infinities and NaNs raise
// FloatOverflow. The conversion works on the stored bits, so the odd patterns
// arithmetic never produces (an unnormal, whose leading bit is clear) are
// converted as their bits stand.
//
// Inline: the mapping's scale is stored through here on every click, and the
// conversion costs less than the call; only the overflow is out of line.
constexpr Real6 ToReal6(TExtended value) {
  using R = Real6Format;
  // The stored bits as they stand: no classification, so odd patterns convert too.
  const std::uint64_t significand = value.Significand();
  const bool firstDroppedBitSet = ((significand >> (R::kDroppedBits - 1)) & 1U) != 0;
  std::uint64_t kept = (significand >> R::kDroppedBits) + (firstDroppedBitSet ? 1U : 0U);
  int exponent = value.BiasedExponent() - R::kExtendedExponentOffset;
  if (kept >> R::kSignificandBits != 0) {  // carried out: 1.0 of the next power
    kept >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return Real6{};
  if (exponent > R::kMaxBiasedExponent) real6_detail::RaiseOverflow();
  // The six bytes as one little-endian integer, stored byte by byte, which
  // compilers merge into one store.
  const std::uint64_t bits = static_cast<std::uint64_t>(exponent) | (kept & R::kFractionMask) << 8 |
                             (value.SignBit() ? std::uint64_t{R::kSignBit} << 40 : 0U);
  Real6 result;
  for (std::size_t i = 0; i < result.Bytes.size(); ++i) {
    result.Bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  return result;
}

}  // namespace draw2d
