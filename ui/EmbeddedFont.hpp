#pragma once

#include <span>

namespace draw2d {

// The TrueType face linked into the program at build time.
std::span<const unsigned char> EmbeddedFontData();

}  // namespace draw2d
