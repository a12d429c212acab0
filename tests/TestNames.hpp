#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace draw2d::testing_support {

// The shortest decimal that reads back as `value`. libc++ 14 (emscripten's)
// has no floating-point to_chars: there the fewest significant digits printf
// needs to read back the same, which may differ from to_chars in form only.
inline std::string ShortestDecimal(double value) {
  char digits[32];
#if defined(__cpp_lib_to_chars)
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return {digits, end};
#else
  for (int precision = 1;; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, value);
    if (precision >= 17 || std::strtod(digits, nullptr) == value) return digits;
  }
#endif
}

// A number as it may appear in a parameterised test's name, which allows only
// letters, digits and '_': the shortest decimal, with "minus" for '-', 'p' for
// the decimal point and no '+' in the exponent. -6.5 gives "minus6p5",
// 2.05e31 "2p05e31".
inline std::string NameOf(double value) {
  std::string name;
  for (const char c : ShortestDecimal(value)) {
    switch (c) {
      case '-':
        name += "minus";
        break;
      case '.':
        name += 'p';
        break;
      case '+':
        break;
      default:
        name += c;
    }
  }
  return name;
}

}  // namespace draw2d::testing_support
