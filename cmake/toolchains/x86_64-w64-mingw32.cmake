# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler in its posix
# threads flavour (GoogleTest needs std::thread and std::mutex, which the win32
# flavour lacks); ctest runs the results under wine64. Both come from
# `scripts/install-deps windows`.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Debian's MinGW-w64 libraries (zlib among them), and the static SDL2,
# FreeType and libpng that scripts/build-windows-deps builds from Debian's
# sources into the build folder.
set(DRAW2D_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/windows-deps/prefix"
    CACHE PATH "Prefix holding the static Windows builds of SDL2, FreeType and libpng")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${DRAW2D_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: wine then needs none of the compiler's DLLs on its path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts the loader here, not on PATH.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
