# Cross-builds for 32-bit ARM Linux (Debian's armhf: ARMv7 with hardware
# floating point) with Debian's cross compiler and the armhf libraries of
# Debian's multiarch packages; ctest runs the results under qemu-user. Both
# come from `scripts/install-deps armhf`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Multiarch: the armhf libraries, their CMake packages and their pkg-config
# files live under /usr/lib/arm-linux-gnueabihf, beside the host's own.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -L gives the emulated programs the cross toolchain's loader and C library.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /usr/arm-linux-gnueabihf)
