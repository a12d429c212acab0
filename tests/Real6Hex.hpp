#pragma once

#include <string>

#include "plot/Real6.hpp"

namespace draw2d::testing_support {

// The six stored bytes in hexadecimal, byte 0 first: "85 00 00 00 00 A0" for -20.
inline std::string Hex(const Real6& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const auto byte : value.Bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace draw2d::testing_support
