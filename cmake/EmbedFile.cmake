# Writes a C++ source defining draw2d::EmbeddedFontData() over the bytes of a
# file, for compilers whose assembler has no .incbin (emscripten's):
#
#   cmake -DINPUT=<face.ttf> -DOUTPUT=<source.cpp> -P EmbedFile.cmake
#
# The source is written aside and renamed, so an interrupted run leaves none.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "EmbedFile: no file '${INPUT}'")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "EmbedFile: '${INPUT}' is empty")
endif()
# Sixteen bytes a line (CMake's expressions have no counted repetition).
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.part" "// Generated from ${name} by cmake/EmbedFile.cmake; do not edit.
#include \"ui/EmbeddedFont.hpp\"

namespace draw2d {
namespace {
alignas(16) constexpr unsigned char kFace[] = {
${bytes}};
}  // namespace

std::span<const unsigned char> EmbeddedFontData() { return kFace; }

}  // namespace draw2d
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
