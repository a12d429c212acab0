#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "picture/OutputFile.hpp"

namespace draw2d {

// Runs `produce` and hands what it writes to `writeAll` (which writes all it
// is given, or throws) in pieces of up to 64 KiB: libpng writes many small
// pieces, and each system call costs more than copying them together.
template <typename TWriteAll>
void ProduceBuffered(const std::function<void(const TByteSink&)>& produce, TWriteAll writeAll) {
  constexpr std::size_t kCapacity = std::size_t{64} * 1024;
  std::vector<std::uint8_t> buffer;
  buffer.reserve(kCapacity);
  const auto flush = [&] {
    writeAll(std::span<const std::uint8_t>(buffer));
    buffer.clear();
  };
  produce([&](std::span<const std::uint8_t> bytes) {
    if (buffer.size() + bytes.size() > kCapacity) flush();
    if (bytes.size() >= kCapacity)
      writeAll(bytes);
    else
      buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  });
  flush();
}

}  // namespace draw2d
