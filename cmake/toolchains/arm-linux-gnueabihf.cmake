# Cross-builds for 32-bit ARM Linux (Debian's armhf: ARMv7 with hardware
# floating point) with Debian's cross compiler and the armhf libraries of
# Debian's multiarch packages; ctest runs the results under qemu-user. Both
# come from `scripts/install-deps armhf`.
set(DRAW2D_LINUX_TARGET arm-linux-gnueabihf)
set(DRAW2D_MULTIARCH arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-multiarch-common.cmake)

# -L gives the emulated programs the cross toolchain's loader, and -E its C
# library: the loader alone would take the multiarch C library, a later
# build of the same version, whose private interface to the loader differs
# (threads then hang or crash as they start).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /usr/arm-linux-gnueabihf
    -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib)
