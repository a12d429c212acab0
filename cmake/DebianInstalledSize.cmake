# Run by cpack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
# CPack's Installed-Size adds up the sizes the file system reports for the
# package's folders as well as its files: a folder is 4096 bytes on ext4 and
# a few dozen on tmpfs, so the same package built on two file systems states
# two sizes. The size is worked out again as dpkg-gencontrol does, from the
# files alone: each file's started kibibytes, and one for each folder. Then
# dpkg-deb packs the package anew, its files in sorted order, owned by root,
# with SOURCE_DATE_EPOCH as every time.
include(${CMAKE_CURRENT_LIST_DIR}/NormaliseTree.cmake)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
  set(kibibytes 0)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${tree}/${entry})
      math(EXPR kibibytes "${kibibytes} + 1")
    else()
      file(SIZE ${tree}/${entry} bytes)
      math(EXPR kibibytes "${kibibytes} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kibibytes}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")

  # What the extraction made of times and modes, made the package's again.
  draw2d_normalise_tree(${tree})
  # One compression thread: xz's multi-threaded format differs from its single one.
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --threads-max=1 --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
