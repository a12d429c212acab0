#pragma once

#include <string>

#include "base/StandardLibrary.hpp"

namespace draw2d::testing_support {

using draw2d::ShortestDecimal;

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
