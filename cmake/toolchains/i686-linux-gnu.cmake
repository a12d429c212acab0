# Cross-builds for 32-bit x86 Linux (Debian's i386) with Debian's i686 cross
# compiler and the i386 libraries of Debian's multiarch packages, SDL2 and X11
# included. All come from `scripts/install-deps i386`.
#
# A cross compiler rather than g++ -m32: Debian's g++-multilib, which -m32
# needs, conflicts with every other cross compiler (aarch64, armhf, s390x).
# The double arithmetic's SSE2 flags are the build's own, not this file's.
set(DRAW2D_LINUX_TARGET i686-linux-gnu)
set(DRAW2D_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-multiarch-common.cmake)

# An x86-64 kernel built with IA-32 emulation (Debian's is) runs i386 programs
# itself: then there is no emulator. Some virtual machines' kernels are built
# without it and refuse them ("Exec format error"); there the suite runs under
# qemu-user, whole: the real window's tests and the comparison with the x87
# included, though that x87 is qemu's model of it, not the processor. i386's
# own loader tells whether the kernel runs them; DRAW2D_KERNEL_WITHOUT_IA32=1
# takes the emulator all the same, to test or time that path.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE draw2d_i386_loader
                OUTPUT_QUIET ERROR_QUIET)
if(NOT draw2d_i386_loader EQUAL 0 OR EXISTS /proc/sys/fs/binfmt_misc/qemu-i386
   OR "$ENV{DRAW2D_KERNEL_WITHOUT_IA32}" STREQUAL "1")
  # As on the other qemu-user platforms: the cross loader with its own C
  # library (cmake/toolchains/aarch64-linux-gnu.cmake says why).
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static -L /usr/i686-linux-gnu
      -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib)
  set(DRAW2D_EMULATOR_RUNS_X86 ON)
endif()
