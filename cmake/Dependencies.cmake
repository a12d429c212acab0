# The libraries under the canvas and the window, as targets the layers link:
# draw2d::freetype, draw2d::sdl2 (with DRAW2D_WINDOW) and PNG::PNG (not for
# the browser).
#
# On Linux they are Debian's shared libraries, found by pkg-config. For Windows
# Debian ships none: scripts/build-windows-deps builds them as static libraries
# from Debian's source packages into one prefix, which the toolchain file puts
# on the search path, and each is found through its own CMake package. Static
# libraries carry no list of what they need; the packages' targets do.

# The page: FreeType from scripts/build-web-deps' prefix, which the toolchain
# file puts on the search path; the page writes no PNG and opens no window.
if(EMSCRIPTEN)
  find_package(freetype REQUIRED CONFIG)
  add_library(draw2d::freetype ALIAS freetype)
  return()
endif()

if(WIN32)
  # zlib comes from Debian's MinGW build, whose import library would otherwise
  # win and make the programs import zlib1.dll.
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(PNG REQUIRED)
  find_package(freetype REQUIRED CONFIG)
  add_library(draw2d::freetype ALIAS freetype)
  if(DRAW2D_WINDOW)
    find_package(SDL2 REQUIRED CONFIG)
    add_library(draw2d::sdl2 ALIAS SDL2::SDL2-static)
  endif()
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(draw2d::freetype ALIAS PkgConfig::FREETYPE)
if(DRAW2D_WINDOW)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_library(draw2d::sdl2 ALIAS PkgConfig::SDL2)
endif()
find_package(PNG REQUIRED)
