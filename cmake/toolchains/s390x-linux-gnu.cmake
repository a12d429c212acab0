# Cross-builds for IBM Z Linux (s390x), the big-endian processor Debian
# builds for: wherever the code reads or writes memory as bytes, the order
# shows here. Debian's cross compiler and s390x GoogleTest come from
# `scripts/install-deps s390x`; ctest runs the results under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)

# FreeType, libpng and zlib cannot be installed for s390x beside the host's:
# the security archive carries no s390x, so they stay a security update
# behind the host's, and dpkg installs a second architecture's library only at
# the host's very version. They are unpacked from Debian's s390x packages into
# the build folder instead (scripts/unpack-debs), once, and found there.
get_filename_component(draw2d_s390x_libs "${CMAKE_CURRENT_LIST_DIR}/../../build/s390x-libs" ABSOLUTE)
if(NOT CMAKE_IN_TRY_COMPILE)
  execute_process(
    COMMAND "${CMAKE_CURRENT_LIST_DIR}/../../scripts/unpack-debs" "${draw2d_s390x_libs}" s390x
            libfreetype-dev libfreetype6 libpng-dev libpng16-16 zlib1g-dev zlib1g
            libbrotli-dev libbrotli1
    RESULT_VARIABLE draw2d_unpacked)
  if(NOT draw2d_unpacked EQUAL 0)
    message(FATAL_ERROR "could not unpack the s390x libraries into ${draw2d_s390x_libs}")
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH "${draw2d_s390x_libs}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${draw2d_s390x_libs}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${draw2d_s390x_libs}/usr/lib/s390x-linux-gnu/pkgconfig:${draw2d_s390x_libs}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(draw2d_s390x_lib_dirs
    "${draw2d_s390x_libs}/usr/lib/s390x-linux-gnu:${draw2d_s390x_libs}/lib/s390x-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${draw2d_s390x_lib_dirs}")

# -L gives the emulated programs the cross toolchain's loader and C library,
# -E the unpacked libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L /usr/s390x-linux-gnu
    -E "LD_LIBRARY_PATH=${draw2d_s390x_lib_dirs}")
