// Six-byte reals from arbitrary extended bit patterns, against a reference that
// works on the integer significand instead of on the stored bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "draw2d/RunError.hpp"
#include "fuzz/FuzzInput.hpp"
#include "plot/Real6.hpp"

namespace {

struct Reference {
  int exponent;            // biased, 1..255
  std::uint64_t fraction;  // 39 bits
  bool negative;
};

// Rounds by adding half of the last kept place, then truncates: the same rule
// as keeping 40 bits and adding the 41st, said the other way round. The lowest
// bit is dropped first so that the sum fits 64 bits; being below the half
// added, it cannot change where the sum truncates.
std::optional<Reference> ReferenceConversion(const std::uint8_t raw[10], bool& overflow) {
  std::uint64_t significand = 0;
  std::memcpy(&significand, raw, 8);
  const int exponentField = (raw[8] | (raw[9] << 8)) & 0x7FFF;
  const bool negative = (raw[9] & 0x80) != 0;
  const std::uint64_t rounded = ((significand >> 1) + (std::uint64_t{1} << 22)) >> 23;
  int exponent = exponentField - (16383 - 129);
  std::uint64_t kept = rounded;
  if (rounded == (std::uint64_t{1} << 40)) {
    kept = std::uint64_t{1} << 39;
    ++exponent;
  }
  overflow = exponent >= 256;
  if (overflow || exponent <= 0) return std::nullopt;
  return Reference{exponent, kept & ((std::uint64_t{1} << 39) - 1), negative};
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace draw2d;
  fuzzing::TFuzzInput input(data, size);
  std::uint8_t raw[10];
  for (auto& byte : raw)
    byte = input.Take<std::uint8_t>();
  std::uint64_t significand = 0;
  std::memcpy(&significand, raw, sizeof significand);
  const TExtended value =
      TExtended::FromBits(significand, static_cast<std::uint16_t>(raw[8] | (raw[9] << 8)));

  bool referenceOverflows = false;
  const std::optional<Reference> expected = ReferenceConversion(raw, referenceOverflows);
  Real6 stored;
  try {
    stored = ToReal6(value);
  } catch (const TRunError& error) {
    Check(error.Kind() == TRunErrorKind::FloatOverflow && referenceOverflows);
    return 0;
  }
  Check(!referenceOverflows);
  if (!expected) {
    Check(stored == Real6{});
    Check(ToExtended(stored).Significand() == 0 && ToExtended(stored).SignAndExponent() == 0);
    return 0;
  }
  Check(stored.Bytes[0] == expected->exponent);
  std::uint64_t fraction = stored.Bytes[5] & 0x7F;
  for (std::size_t i = 4; i >= 1; --i)
    fraction = (fraction << 8) | stored.Bytes[i];
  Check(fraction == expected->fraction);
  Check(((stored.Bytes[5] & 0x80) != 0) == expected->negative);

  // Reading back gives the value the bytes describe, and storing it again the same bytes.
  const TExtended readBack = ToExtended(stored);
  Check(readBack.Significand() == ((std::uint64_t{1} << 63) | expected->fraction << 24));
  Check(readBack.BiasedExponent() == expected->exponent + 16383 - 129);
  Check(readBack.SignBit() == expected->negative);
  Check(ToReal6(readBack) == stored);
  // For an ordinary value the stored one is within half a place of it.
  if (IsFinite(value) && value.BiasedExponent() != 0) {
    Check(Abs(Difference(readBack, value)) <= Product(Abs(readBack), 0x1p-40));
  }
  return 0;
}
