#include "plot/Real6.hpp"

#include <cstring>

#include "plot/RunError.hpp"

namespace draw2d {

namespace {

// The x87 extended format as it lies in memory: 64-bit significand with its
// leading bit stored explicitly, then 15 exponent bits (bias 16383) and the sign.
struct ExtendedFormat {
  static constexpr int kExponentBias = 16383;
  static constexpr int kSignificandBits = 64;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint16_t kSignMask = 0x8000;
};

constexpr int kExponentOffset =
    ExtendedFormat::kExponentBias - Real6Format::kExponentBias;  // 16254
constexpr int kDroppedBits = ExtendedFormat::kSignificandBits - Real6Format::kSignificandBits;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << Real6Format::kFractionBits) - 1;

struct DecodedExtended {
  std::uint64_t Significand;  // leading bit included
  int BiasedExponent;         // 0..32767
  bool Negative;
};

DecodedExtended Decode(TExtended value) {
  std::array<std::uint8_t, sizeof(TExtended)> raw{};
  std::memcpy(raw.data(), &value, sizeof value);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, raw.data(), sizeof significand);
  std::memcpy(&signAndExponent, raw.data() + sizeof significand, sizeof signAndExponent);
  return {significand, signAndExponent & ExtendedFormat::kExponentMask,
          (signAndExponent & ExtendedFormat::kSignMask) != 0};
}

TExtended Encode(DecodedExtended parts) {
  const auto signAndExponent = static_cast<std::uint16_t>(
      parts.BiasedExponent | (parts.Negative ? ExtendedFormat::kSignMask : 0));
  std::array<std::uint8_t, sizeof(TExtended)> raw{};
  std::memcpy(raw.data(), &parts.Significand, sizeof parts.Significand);
  std::memcpy(raw.data() + sizeof parts.Significand, &signAndExponent, sizeof signAndExponent);
  TExtended value = 0;
  std::memcpy(&value, raw.data(), sizeof value);
  return value;
}

}  // namespace

TExtended ToExtended(Real6 value) {
  const auto& b = value.Bytes;
  if (b[0] == 0) return 0.0L;
  std::uint64_t fraction = b[5] & static_cast<std::uint8_t>(~Real6Format::kSignBit);
  for (int i = 4; i >= 1; --i)
    fraction = (fraction << 8) | b[static_cast<std::size_t>(i)];
  return Encode({ExtendedFormat::kLeadingBit | (fraction << kDroppedBits), b[0] + kExponentOffset,
                 (b[5] & Real6Format::kSignBit) != 0});
}

Real6 ToReal6(TExtended value) {
  const DecodedExtended parts = Decode(value);
  std::uint64_t kept = parts.Significand >> kDroppedBits;
  int exponent = parts.BiasedExponent - kExponentOffset;
  const bool firstDroppedBitSet = ((parts.Significand >> (kDroppedBits - 1)) & 1U) != 0;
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
  if (parts.Negative) result.Bytes[5] |= Real6Format::kSignBit;
  return result;
}

}  // namespace draw2d
