# Cross-builds for IBM Z Linux (s390x), the big-endian processor Debian
# builds for: wherever the code reads or writes memory as bytes, the order
# shows here. Debian's cross compiler and s390x GoogleTest; ctest runs the
# results under qemu-user. Both come from `scripts/install-deps s390x`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

# Multiarch: the s390x libraries, their CMake packages and their pkg-config
# files live under /usr/lib/s390x-linux-gnu, beside the host's own.
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/s390x-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -L gives the emulated programs the cross toolchain's loader and C library.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L /usr/s390x-linux-gnu)
