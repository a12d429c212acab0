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
# itself: then there is no emulator, and the tests, the real window's and the
# comparison with the x87 included, run natively. Some virtual machines'
# kernels are built without it and refuse them ("Exec format error"). There
# `make test-i386` runs the suite in the machine scripts/x86-vm starts, whose
# kernel runs them: to the build they are native programs all the same. With
# DRAW2D_I386_QEMU_USER on, they run under qemu-user instead, quicker but
# without the real window and the comparison with the x87, as qemu-user's
# x87 is a model, not the processor. i386's own loader tells whether the
# kernel runs them; X86_VM_ALWAYS=1 (scripts/x86-vm) takes the machine all
# the same.
option(DRAW2D_I386_QEMU_USER "Run the tests under qemu-user where the kernel refuses i386 programs" OFF)
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE draw2d_i386_loader
                OUTPUT_QUIET ERROR_QUIET)
if(NOT draw2d_i386_loader EQUAL 0 OR EXISTS /proc/sys/fs/binfmt_misc/qemu-i386
   OR "$ENV{X86_VM_ALWAYS}" STREQUAL "1")
  if(DRAW2D_I386_QEMU_USER)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static -L /usr/i686-linux-gnu)
  else()
    # Native to the build, but emulated all the same: the tests' time limits
    # and sizes are those of an emulator's.
    set(DRAW2D_TESTS_EMULATED ON)
  endif()
endif()
