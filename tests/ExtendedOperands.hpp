#pragma once

// Operands for comparing the software extended arithmetic with the hardware:
// random bit patterns weighted toward where rounding and range are hard.
#include <array>
#include <cstdint>
#include <random>

#include "plot/Extended.hpp"

namespace draw2d::testing_support {

using F = ExtendedFormat;

constexpr std::uint16_t kMaxFiniteExponent = F::kExponentMask - 1;

constexpr TExtended Bits(std::uint64_t significand, int signAndExponent) {
  return TExtended::FromBits(significand, static_cast<std::uint16_t>(signAndExponent));
}

// Values every operation meets at its edges.
constexpr std::array kSpecialOperands{
    Bits(0, 0),                                                        // +0
    Bits(0, F::kSignMask),                                             // -0
    Bits(1, 0),                                                        // smallest subnormal
    Bits(0x7FFFFFFFFFFFFFFF, 0),                                       // largest subnormal
    Bits(F::kLeadingBit, 1),                                           // smallest normal
    Bits(~std::uint64_t{0}, kMaxFiniteExponent),                       // largest finite
    Bits(F::kLeadingBit, F::kExponentBias),                            // 1
    Bits(~std::uint64_t{0}, F::kExponentBias - 1),                     // 1 - 2^-64
    Bits(F::kLeadingBit | 1, F::kExponentBias),                        // 1 + 2^-63
    Bits(F::kLeadingBit, F::kExponentMask),                            // +infinity
    Bits(F::kLeadingBit, F::kSignMask | F::kExponentMask),             // -infinity
    Bits(F::kDefaultNaNSignificand, F::kSignMask | F::kExponentMask),  // the default NaN
    Bits(F::kLeadingBit | F::kQuietBit | 0x1234, F::kExponentMask),    // a quiet NaN
    Bits(F::kLeadingBit | 0x1234, F::kExponentMask),                   // a signalling NaN
    Bits(F::kLeadingBit | 0x5678, F::kSignMask | F::kExponentMask),    // another one
};

// The encodings the hardware never produces: arithmetic rejects all but the
// pseudo-denormal, which it reads as the normal of the same value.
constexpr std::array kOddOperands{
    Bits(0x4000000000000000, F::kExponentBias),  // unnormal
    Bits(0, F::kExponentBias),                   // unnormal zero
    Bits(F::kLeadingBit | 0x42, 0),              // pseudo-denormal
    Bits(0, F::kExponentMask),                   // pseudo-infinity
    Bits(0x4000000000000001, F::kExponentMask),  // pseudo-NaN
};

class TOperandSource {
 public:
  explicit TOperandSource(std::uint64_t seed) : random_(seed) {}

  // An operand, sometimes chosen against `other` for cancellation, ties and
  // results at the ends of the range.
  TExtended Next(TExtended other) {
    const std::uint64_t r = random_();
    const int sign = (r & 1) != 0 ? F::kSignMask : 0;
    switch ((r >> 1) % 16) {
      case 0:
        return OneOf(kSpecialOperands);
      case 1:  // subnormal
        return Bits(random_() >> Below(64), sign);
      case 2:  // near the top of the range
        return Bits(Normal(), sign | (kMaxFiniteExponent - static_cast<int>(Below(70))));
      case 3:  // near the bottom
        return Bits(Normal(), sign | (1 + static_cast<int>(Below(70))));
      case 4:  // a few ulps from the other operand: cancellation
        return Bits(other.Significand() + Below(5) - 2, sign | other.BiasedExponent());
      case 5:  // a short significand a little below the other: ties and carries
        return Bits(F::kLeadingBit | (random_() & ShortMask()),
                    sign | Clamped(other.BiasedExponent() - static_cast<int>(Below(70))));
      case 6:  // a partner whose product or quotient lands at an end of the range
        return Bits(Normal(), sign | Clamped(Partner(other.BiasedExponent())));
      case 7:  // all ones or a lone bit: the carries
        return Bits((r & 2) != 0 ? ~std::uint64_t{0} : F::kLeadingBit | (1ULL << Below(63)),
                    sign | Clamped(F::kExponentBias + static_cast<int>(Below(130)) - 65));
      case 8:  // rarely: they all end in the same few results
        if (Below(4) == 0) return OneOf(kOddOperands);
        return Bits(Normal(), sign | (1 + static_cast<int>(Below(kMaxFiniteExponent))));
      case 9:
      case 10:  // short significands near 1: exact results, ties at the last place
        return Bits(F::kLeadingBit | (random_() & ShortMask()),
                    sign | (F::kExponentBias + static_cast<int>(Below(130)) - 65));
      default:  // anything finite
        return Bits(Normal(), sign | (1 + static_cast<int>(Below(kMaxFiniteExponent))));
    }
  }

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  // An index below the table's size fits its size_type, 32 bits wide on a
  // 32-bit target.
  template <typename Table>
  const typename Table::value_type& OneOf(const Table& table) {
    return table[static_cast<typename Table::size_type>(Below(table.size()))];
  }
  std::uint64_t Normal() { return random_() | F::kLeadingBit; }
  // Keeps only the top few bits of a significand.
  std::uint64_t ShortMask() { return ~std::uint64_t{0} << (1 + Below(63)); }

  static int Clamped(int exponent) {
    return exponent < 0 ? 0 : (exponent > kMaxFiniteExponent ? kMaxFiniteExponent : exponent);
  }

  // An exponent that puts a product or a quotient with `exponent` near overflow
  // or near the subnormals.
  int Partner(int exponent) {
    const int jitter = static_cast<int>(Below(70)) - 3;
    switch (Below(4)) {
      case 0:
        return kMaxFiniteExponent + F::kExponentBias - exponent - jitter;  // product overflows
      case 1:
        return F::kExponentBias - exponent - jitter;  // product underflows
      case 2:
        return exponent + F::kExponentBias - kMaxFiniteExponent + jitter;  // quotient overflows
      default:
        return exponent + F::kExponentBias + jitter;  // quotient underflows
    }
  }

  std::mt19937_64 random_;
};

}  // namespace draw2d::testing_support
