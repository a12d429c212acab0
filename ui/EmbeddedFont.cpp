#include "ui/EmbeddedFont.hpp"

// The build passes the face's path as DRAW2D_FONT_FILE; the assembler copies the
// file into read-only data, so no converter runs at build time and nothing is
// read at run time.
__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".hidden draw2d_embedded_font_begin\n"
    "draw2d_embedded_font_begin:\n"
    ".incbin \"" DRAW2D_FONT_FILE
    "\"\n"
    ".hidden draw2d_embedded_font_end\n"
    "draw2d_embedded_font_end:\n"
    ".popsection\n");

extern "C" const unsigned char draw2d_embedded_font_begin[];
extern "C" const unsigned char draw2d_embedded_font_end[];

namespace draw2d {

std::span<const unsigned char> EmbeddedFontData() {
  return {draw2d_embedded_font_begin, draw2d_embedded_font_end};
}

}  // namespace draw2d
