#include "plot/Real6.hpp"

#include "plot/RunError.hpp"

namespace draw2d {

namespace {

constexpr int kExponentOffset = Real6Format::kExtendedExponentOffset;
constexpr int kDroppedBits = Real6Format::kDroppedBits;
constexpr std::uint64_t kFractionMask = Real6Format::kFractionMask;

}  // namespace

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
