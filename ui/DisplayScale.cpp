/*
 * Turns a screen density or an override text into a whole display scale from 1 to kLargestScale;
 * unusable input gives 1 or an explanation.
 */
#include "ui/DisplayScale.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "base/StandardLibrary.hpp"

namespace draw2d {

int ScaleForDpi(double dpi) {
  // The negated comparison also catches NaN.
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  // 144 / 96 + 0.5 is 2.0 and gives 2; 143 gives 1.
  const double scale = std::floor(dpi / kDesignedDpi + 0.5);
  if (scale < 1) return 1;
  return scale > kLargestScale ? kLargestScale : static_cast<int>(scale);
}

std::optional<double> ParseDpi(std::string_view text) {
  return ParseDouble(text);
}

TScaleOverride ParseScaleOverride(std::string_view text) {
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  // Parsing stops at the first character that is no digit: "2x" yields 2 but leaves end short.
  const bool whole = error == std::errc{} && end == text.data() + text.size() && !text.empty() &&
                     text.front() != '-';
  if (!whole || scale < 1 || scale > kLargestScale) {
    return {std::nullopt, "DRAW2D_SCALE=\"" + std::string(text) +
                              "\" ignored: the scale must be a whole number from 1 to " +
                              std::to_string(kLargestScale)};
  }
  return {scale, ""};
}

}  // namespace draw2d
