// FitWorld's arithmetic and the mapping for arbitrary windows, sizes and points:
// either the pixel a plain extended-precision computation gives, or one of the
// three floating-point errors, at the point that computation says. The plain
// computation is the unchecked arithmetic, which fuzz_extended holds to the
// hardware.
#include <cstdint>
#include <cstdlib>

#include "draw2d/RunError.hpp"
#include "fuzz/FuzzInput.hpp"
#include "plot/WorldMapping.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsFloatError(const draw2d::TRunError& error) {
  return error.Kind() != draw2d::TRunErrorKind::IntOverflow;
}

// The pixel of origin + scale * v (or origin - scale * v), when there is one.
bool ReferencePixel(draw2d::TExtended origin, draw2d::TExtended scale, double v, bool subtract,
                    std::int32_t& pixel) {
  using namespace draw2d;
  const TExtended product = Multiply(scale, v).Value;
  const TExtended sum = subtract ? Subtract(origin, product).Value : Add(origin, product).Value;
  const TExtended truncated = sum >= 0 ? Floor(sum) : -Floor(-sum);
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return false;
  pixel = static_cast<std::int32_t>(static_cast<double>(truncated));  // an exact integer
  return true;
}

void CheckPixel(const draw2d::TScaleState& scale, double v, bool vertical) {
  using namespace draw2d;
  std::int32_t expected = 0;
  const bool defined =
      vertical ? ReferencePixel(ToExtended(scale.Y0), ToExtended(scale.KY), v, true, expected)
               : ReferencePixel(ToExtended(scale.X0), ToExtended(scale.KX), v, false, expected);
  try {
    const std::int32_t pixel = vertical ? MapY(scale, v) : MapX(scale, v);
    Check(defined && pixel == expected);
  } catch (const TRunError& error) {
    // Every checked failure leaves a NaN or an infinity in the plain computation.
    Check(IsFloatError(error) && !defined);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace draw2d;
  fuzzing::TFuzzInput input(data, size);
  const int width = input.Take<std::int32_t>();
  const int height = input.Take<std::int32_t>();
  const auto xMin = input.Take<double>();
  const auto xMax = input.Take<double>();
  const auto yMin = input.Take<double>();
  const auto yMax = input.Take<double>();
  const auto x = input.Take<double>();
  const auto y = input.Take<double>();

  TScaleState scale;
  try {
    FitScale(scale, width, height, xMin, xMax, yMin, yMax);
  } catch (const TRunError& error) {
    Check(IsFloatError(error));
    return 0;
  }
  // Each stored value is the six-byte rounding of the plain computation.
  const TExtended kx = Divide(width, Subtract(xMax, xMin).Value).Value;
  const TExtended ky = Divide(height, Subtract(yMax, yMin).Value).Value;
  Check(scale.KX == ToReal6(kx));
  Check(scale.KY == ToReal6(ky));
  Check(scale.X0 == ToReal6(Multiply(ToExtended(scale.KX), -TExtended(xMin)).Value));
  Check(scale.Y0 == ToReal6(Multiply(ToExtended(scale.KY), yMax).Value));
  CheckPixel(scale, x, false);
  CheckPixel(scale, y, true);
  return 0;
}
