#pragma once

#include <string>

#include "ui/Bitmap.hpp"

namespace draw2d {

// Writes an 8-bit RGB PNG. The file appears whole or not at all: it is written
// next to the path under a temporary name and renamed over it. Throws
// std::runtime_error naming the path on failure.
void WritePng(const TBitmap& image, const std::string& path);

// Reads any PNG libpng understands, as opaque RGB. Throws std::runtime_error.
TBitmap ReadPng(const std::string& path);

}  // namespace draw2d
