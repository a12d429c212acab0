#include "ui/DisplayScale.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace draw2d {

int ScaleForDpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  const double scale = std::floor(dpi / kDesignedDpi + 0.5);
  if (scale < 1) return 1;
  return scale > kLargestScale ? kLargestScale : static_cast<int>(scale);
}

std::optional<double> ParseDpi(std::string_view text) {
  double dpi = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
  // libc++ 14 (emscripten's) has no floating-point from_chars: strtod, held
  // to the forms from_chars takes (no blank, no '+', no hexadecimal).
  const std::string copy(text);
  if (copy.empty() || copy.find_first_of(" \t\n\v\f\r+xX") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  dpi = std::strtod(copy.c_str(), &end);
  if (errno != 0 || end != copy.c_str() + copy.size()) return std::nullopt;
#endif
  return dpi;
}

TScaleOverride ParseScaleOverride(std::string_view text) {
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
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
