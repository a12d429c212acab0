# What the Linux toolchain files with Debian's multiarch libraries share:
# Debian's cross compilers for DRAW2D_LINUX_TARGET (aarch64-linux-gnu,
# arm-linux-gnueabihf, i686-linux-gnu), and the libraries, CMake packages and
# pkg-config files of DRAW2D_MULTIARCH (the folder name under /usr/lib:
# i386-linux-gnu for i686), which live there beside the host's own. The
# including file names the target, the processor and how the tests run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DRAW2D_LINUX_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${DRAW2D_LINUX_TARGET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DRAW2D_MULTIARCH})
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${DRAW2D_MULTIARCH}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
