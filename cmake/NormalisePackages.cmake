# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS): what
# CPack leaves to the machine that packs is made the package's own.
include(${CMAKE_CURRENT_LIST_DIR}/NormaliseTree.cmake)

# A ZIP: CPack adds the files in the order the file system lists them (on
# ext4 a hash order seeded per file system), names the packing user as each
# one's owner and writes its times in local time. strip-nondeterminism, made
# for this, sorts the members, makes root the owner, 0644 or 0755 the mode and
# SOURCE_DATE_EPOCH every time, read in UTC.
function(draw2d_normalise_zip package)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            strip-nondeterminism --type zip --timestamp ${CPACK_DRAW2D_SOURCE_DATE_EPOCH} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A Debian package: CPack's Installed-Size adds up the sizes the file system
# reports for the package's folders as well as its files: a folder is 4096
# bytes on ext4 and a few dozen on tmpfs, so the same package built on two
# file systems states two sizes. The size is worked out again as
# dpkg-gencontrol does, from the files alone: each file's started kibibytes,
# and one for each folder. Then dpkg-deb packs the package anew, its files in
# sorted order, owned by root, with SOURCE_DATE_EPOCH as every time.
function(draw2d_normalise_deb package)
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
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    draw2d_normalise_zip(${package})
  elseif(package MATCHES "\\.deb$")
    draw2d_normalise_deb(${package})
  endif()
endforeach()
