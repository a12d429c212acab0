# WebAssembly for the browser, with Debian's emscripten. FreeType comes from
# build/web-deps/prefix, which scripts/build-web-deps builds from Debian's
# source package; emscripten's own ports would be downloaded at build time.
# The processor is named as what it is: emscripten's default, x86, would make
# the project add the 32-bit x86 compilers' SSE2 flags.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript steps run under node and need Debian's modules (acorn);
# a node that is not Debian's own does not look in their folder by itself.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

get_filename_component(DRAW2D_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${DRAW2D_WEB_DEPS}")

# C++ exceptions carry the handlers' errors to the error box; emscripten
# leaves catching them out unless asked. Its JavaScript-based way, which runs
# in every browser with WebAssembly, rather than WebAssembly's own exception
# instructions, which older browsers lack.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
