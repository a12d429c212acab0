# Cross-builds for 32-bit Windows; ctest runs the results under wine's 32-bit
# loader, in the same 64-bit prefix as the 64-bit build, as a 32-bit program
# runs on today's Windows. They come from `scripts/install-deps windows
# windows32`. The top-level CMakeLists.txt selects SSE2 doubles for i686.
set(DRAW2D_MINGW_TARGET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Debian's wine32 package puts the 32-bit loader here, not on PATH.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
