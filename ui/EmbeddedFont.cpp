#include "ui/EmbeddedFont.hpp"

// The build passes the face's path as DRAW2D_FONT_FILE; the assembler copies the
// file into read-only data, so no converter runs at build time and nothing is
// read at run time. The labels are global (though hidden): a reference to a
// local label becomes "section plus offset", and on aarch64 the GOT relocation
// drops the offset, which put the end on the beginning.
__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl draw2d_embedded_font_begin\n"
    ".hidden draw2d_embedded_font_begin\n"
    "draw2d_embedded_font_begin:\n"
    ".incbin \"" DRAW2D_FONT_FILE
    "\"\n"
    ".globl draw2d_embedded_font_end\n"
    ".hidden draw2d_embedded_font_end\n"
    "draw2d_embedded_font_end:\n"
    ".popsection\n");

extern "C" __attribute__((visibility("hidden"))) const unsigned char draw2d_embedded_font_begin[];
extern "C" __attribute__((visibility("hidden"))) const unsigned char draw2d_embedded_font_end[];

namespace draw2d {

std::span<const unsigned char> EmbeddedFontData() {
  return {draw2d_embedded_font_begin, draw2d_embedded_font_end};
}

}  // namespace draw2d
