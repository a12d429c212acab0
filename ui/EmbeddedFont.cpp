#include "ui/EmbeddedFont.hpp"

// The build passes the face's path as DRAW2D_FONT_FILE; the assembler copies the
// file into read-only data, so no converter runs at build time and nothing is
// read at run time. The labels are global (though hidden, where the object
// format knows hidden symbols): a reference to a local label becomes "section
// plus offset", and on aarch64 the GOT relocation drops the offset, which put
// the end on the beginning. Windows' object format names its read-only data
// .rdata, has no symbol visibility and no section stack: the compiler is in
// .text where a file's first statement starts, so that is where it goes back.
// The labels carry the prefix the compiler gives C names (an underscore on
// 32-bit Windows, none elsewhere), so that the declarations below find them.
#define DRAW2D_STRINGIFY_(text) #text
#define DRAW2D_STRINGIFY(text) DRAW2D_STRINGIFY_(text)
#define DRAW2D_LABEL(name) DRAW2D_STRINGIFY(__USER_LABEL_PREFIX__) name
#ifdef _WIN32
#define DRAW2D_READ_ONLY_SECTION ".section .rdata,\"dr\"\n"
#define DRAW2D_PREVIOUS_SECTION ".text\n"
#define DRAW2D_HIDE(symbol) ""
#define DRAW2D_HIDDEN
#else
#define DRAW2D_READ_ONLY_SECTION ".pushsection .rodata\n"
#define DRAW2D_PREVIOUS_SECTION ".popsection\n"
#define DRAW2D_HIDE(symbol) ".hidden " symbol "\n"
#define DRAW2D_HIDDEN __attribute__((visibility("hidden")))
#endif

#define DRAW2D_BEGIN DRAW2D_LABEL("draw2d_embedded_font_begin")
#define DRAW2D_END DRAW2D_LABEL("draw2d_embedded_font_end")
__asm__(DRAW2D_READ_ONLY_SECTION
        ".balign 16\n"
        ".globl " DRAW2D_BEGIN "\n" DRAW2D_HIDE(DRAW2D_BEGIN) DRAW2D_BEGIN
        ":\n"
        ".incbin \"" DRAW2D_FONT_FILE
        "\"\n"
        ".globl " DRAW2D_END "\n" DRAW2D_HIDE(DRAW2D_END) DRAW2D_END ":\n" DRAW2D_PREVIOUS_SECTION);

extern "C" DRAW2D_HIDDEN const unsigned char draw2d_embedded_font_begin[];
extern "C" DRAW2D_HIDDEN const unsigned char draw2d_embedded_font_end[];

namespace draw2d {

std::span<const unsigned char> EmbeddedFontData() {
  return {draw2d_embedded_font_begin, draw2d_embedded_font_end};
}

}  // namespace draw2d
