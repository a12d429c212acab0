# Cross-builds for 64-bit Windows; ctest runs the results under wine's 64-bit
# loader. Both come from `scripts/install-deps windows`.
set(DRAW2D_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Debian's wine64 package puts the loader here, not on PATH.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
