# Cross-builds for 64-bit ARM Linux with Debian's cross compiler and the arm64
# libraries of Debian's multiarch packages; ctest runs the results under
# qemu-user. Both come from `scripts/install-deps aarch64`.
set(DRAW2D_LINUX_TARGET aarch64-linux-gnu)
set(DRAW2D_MULTIARCH aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-multiarch-common.cmake)

# -L gives the emulated programs the cross toolchain's loader, and -E its C
# library: the loader alone would take the multiarch C library, a later
# build of the same version, whose private interface to the loader differs
# (threads then hang or crash as they start).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
