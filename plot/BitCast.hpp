#pragma once

#include <cstring>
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

// The object representation of `from` read as a `To`: std::bit_cast, for the
// standard libraries that lack it (emscripten 3.1.6's libc++ has the compiler's
// built-in but not the library function). The standard one where the library
// has it; else the built-in the standard one is made of, which keeps it
// usable in constant expressions; else a copy of the bytes, which is exact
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

}  // namespace draw2d
