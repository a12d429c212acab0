#include "plot/Real6.hpp"

#include "plot/RunError.hpp"

namespace draw2d {

namespace {

constexpr int kExponentOffset =
    ExtendedFormat::kExponentBias - Real6Format::kExponentBias;  // 16254
constexpr int kDroppedBits = ExtendedFormat::kSignificandBits - Real6Format::kSignificandBits;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << Real6Format::kFractionBits) - 1;

}  // namespace

TExtended ToExtended(Real6 value) {
  const auto& b = value.Bytes;
  if (b[0] == 0) return {};
  std::uint64_t fraction = b[5] & static_cast<std::uint8_t>(~Real6Format::kSignBit);
  for (int i = 4; i >= 1; --i)
    fraction = (fraction << 8) | b[static_cast<std::size_t>(i)];
  const bool negative = (b[5] & Real6Format::kSignBit) != 0;
  return TExtended::FromBits(ExtendedFormat::kLeadingBit | (fraction << kDroppedBits),
                             static_cast<std::uint16_t>((negative ? ExtendedFormat::kSignMask : 0) |
                                                        (b[0] + kExponentOffset)));
}

Real6 ToReal6(TExtended value) {
  // The stored bits as they stand: no classification, so odd patterns convert too.
  const std::uint64_t significand = value.Significand();
  std::uint64_t kept = significand >> kDroppedBits;
  int exponent = value.BiasedExponent() - kExponentOffset;
  const bool firstDroppedBitSet = ((significand >> (kDroppedBits - 1)) & 1U) != 0;
  if (firstDroppedBitSet) ++kept;
  if (kept >> Real6Format::kSignificandBits != 0) {  // carried out: 1.0 of the next power
    kept >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return Real6{};
  if (exponent > Real6Format::kMaxBiasedExponent) throw TRunError(TRunErrorKind::FloatOverflow);

  const std::uint64_t fraction = kept & kFractionMask;
  Real6 result;
  result.Bytes[0] = static_cast<std::uint8_t>(exponent);
  for (std::size_t i = 1; i <= 5; ++i) {
    result.Bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (value.SignBit()) result.Bytes[5] |= Real6Format::kSignBit;
  return result;
}

}  // namespace draw2d
