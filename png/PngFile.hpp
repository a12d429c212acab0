#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ui/Bitmap.hpp"

namespace draw2d {

// Takes the encoded bytes in order. An exception it throws ends the writing
// and reaches WritePng's caller unchanged.
using TPngSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// Encodes an 8-bit PNG: one palette index per pixel when the image has at most
// 256 colours (ours have three), RGB otherwise. Rows are converted one at a
// time from the bitmap, so the only memory added is a row. Throws
// std::runtime_error for an empty image or an error inside libpng.
void WritePng(const TBitmap& image, const TPngSink& sink);

// Creates or truncates `path` and writes the image into it in place: for
// scratch files such as a test's output, where no reader can see it half done.
// Throws std::runtime_error naming the path and the system's reason.
void WritePng(const TBitmap& image, const std::string& path);

// Reads any PNG libpng understands, as opaque RGB. Throws std::runtime_error.
TBitmap ReadPng(const std::string& path);

}  // namespace draw2d
