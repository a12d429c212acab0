#pragma once

// The standard library's parts the page's build lacks, each with its
// fallback, so that the rest of the code calls one function everywhere.
//
// Emscripten 3.1.6 (Debian 12's) ships libc++ 14, which lacks:
//   - std::bit_cast (the compiler has the built-in it is made of): BitCast;
//   - floating-point std::from_chars: ParseDouble falls back on strtod, musl's,
//     which rounds correctly as well;
//   - floating-point std::to_chars: ShortestDecimal falls back on printf;
//   - operator<=> for std::pair: plot/Extended.cpp compares its pairs field
//     by field instead.
// Every other build (libstdc++ 12, natively and across) has them all. This
// header needs nothing but the standard library, so every layer may use it.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <version>

#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

// Whether the compiler has the built-in std::bit_cast is made of (g++ 11 and
// clang++ 9 on).
#if defined(__has_builtin)
#if __has_builtin(__builtin_bit_cast)
#define DRAW2D_HAS_BUILTIN_BIT_CAST 1
#endif
#endif
#ifndef DRAW2D_HAS_BUILTIN_BIT_CAST
#define DRAW2D_HAS_BUILTIN_BIT_CAST 0
#endif

namespace draw2d {

// The object representation of `from` read as a `To`: std::bit_cast where the
// library has it; else the built-in the standard one is made of, which keeps
// it usable in constant expressions; else a copy of the bytes, which is exact
// but not constexpr.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                    std::is_trivially_copyable_v<From>,
                "BitCast reads one trivially copyable object as another of its size");
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#elif DRAW2D_HAS_BUILTIN_BIT_CAST
  return __builtin_bit_cast(To, from);
#else
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
#endif
}

// The whole of `text` as std::from_chars reads a double (no blank, no '+', no
// hexadecimal), correctly rounded, subnormals included; nothing for text that
// is not such a number, or one whose magnitude rounds to infinity or to 0.
inline std::optional<double> ParseDouble(std::string_view text) {
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
  // strtod, held to the same forms; it reports an underflow to a subnormal
  // as a range error too, which from_chars does not.
  const std::string copy(text);
  if (copy.empty() || copy.find_first_of(" \t\n\v\f\r+xX") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
#endif
  return value;
}

// The shortest decimal that reads back as `value`, as std::to_chars writes it;
// without it, the fewest significant digits printf needs to read back the
// same, which may differ in form only ("1e+02" for "100").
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

}  // namespace draw2d
