# Cross-builds for 64-bit ARM Linux with Debian's cross compiler and the arm64
# libraries of Debian's multiarch packages; ctest runs the results under
# qemu-user. Both come from `scripts/install-deps aarch64`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries, their CMake packages and their pkg-config
# files live under /usr/lib/aarch64-linux-gnu, beside the host's own.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -L gives the emulated programs the cross toolchain's loader and C library.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)
