#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plot/Extended.hpp"

namespace draw2d::fuzzing {

// Reads fixed-size values off the fuzzer's bytes; past the end it yields zeros,
// so every input is usable.
class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Take() {
    T value{};
    const std::size_t n = sizeof(T) < size_ ? sizeof(T) : size_;
    if (n > 0) std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }

  // The 10 meaningful bytes of an x87 extended value, as raw bits: NaNs,
  // infinities, pseudo-denormals and unnormals included.
  TExtended TakeExtended() {
    const auto significand = Take<std::uint64_t>();
    return TExtended::FromBits(significand, Take<std::uint16_t>());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace draw2d::fuzzing
