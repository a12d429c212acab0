// A picture as PNG bytes and as a file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "draw2d/Picture.hpp"
#include "picture/OutputFile.hpp"
#include "picture/PictureState.hpp"
#include "png/PngFile.hpp"

namespace draw2d {

std::vector<std::uint8_t> TPicture::Png() const {
  std::vector<std::uint8_t> bytes;
  WritePng(state_->Surface, [&bytes](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

void TPicture::SavePng(const std::string& Path) const {
  // A program's path is always a file's, and its signals are its own.
  constexpr TOutputOptions kForPrograms{.DashIsStandardOutput = false, .CleanUpOnInterrupt = false};
  WriteOutput(
      Path, [this](const TByteSink& sink) { WritePng(state_->Surface, sink); }, kForPrograms);
}

}  // namespace draw2d
