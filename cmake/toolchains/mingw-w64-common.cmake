# What the Windows toolchain files share: Debian's MinGW-w64 compilers for
# DRAW2D_MINGW_TARGET (x86_64-w64-mingw32, i686-w64-mingw32) in their posix
# threads flavour (GoogleTest needs std::thread and std::mutex, which the
# win32 flavour lacks), its libraries, and the static SDL2, FreeType and
# libpng that `scripts/build-windows-deps TARGET` builds from Debian's sources.
# The including file names the target, the processor and the wine loader.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${DRAW2D_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRAW2D_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${DRAW2D_MINGW_TARGET}-windres)

# Debian's MinGW-w64 libraries (zlib among them), and the dependencies' prefix.
set(DRAW2D_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/windows-deps/${DRAW2D_MINGW_TARGET}"
    CACHE PATH "Prefix holding the static Windows builds of SDL2, FreeType and libpng")
set(CMAKE_FIND_ROOT_PATH /usr/${DRAW2D_MINGW_TARGET} ${DRAW2D_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: wine then needs none of the compiler's DLLs on its path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
