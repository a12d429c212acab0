# The same sources give the same bytes, wherever they lie and whenever they
# are built: no folder of the build machine and no clock reading reaches a
# program or a package. `make check-reproducible` builds every release
# artefact twice, in two copies of the sources, and compares them.

# Paths. The compiler writes the source and build folders into the debug
# information, and __FILE__ into the code; the build id of a Linux program
# hashes both. The sources are named from their own top folder instead, "./ui/
# Canvas.cpp", and a build folder outside them as "build". Only one map may
# match a path: clang takes the first of several, g++ the last.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE binary_dir_in_sources)
if(NOT binary_dir_in_sources)
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

# Time. SOURCE_DATE_EPOCH, the convention the build tools share, as the
# environment gives it; otherwise the time of the commit the sources are
# checked out at; otherwise, in sources without git (an unpacked archive), the
# time of the changelog's newest entry, which a release updates.
# A commit, a checkout or a pull moves HEAD without touching a source, and
# `cmake --build` or `cpack` run by hand afterwards would stamp the previous
# commit's time: the files git moves HEAD with reconfigure the build. Those
# are HEAD itself, the branch it names, or that branch's folder while the
# branch lies only in packed-refs (the commit's new loose file changes the
# folder), and packed-refs. Only files that exist: a missing one would make
# every build reconfigure.
function(draw2d_reconfigure_on_commit)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(names HEAD packed-refs)
  if(branch)
    list(APPEND names ${branch})
  endif()
  set(depends)
  foreach(name IN LISTS names)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE path RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      continue()
    endif()
    if(EXISTS "${path}")
      list(APPEND depends "${path}")
    elseif(name STREQUAL branch)
      cmake_path(GET path PARENT_PATH folder)
      if(IS_DIRECTORY "${folder}")
        list(APPEND depends "${folder}")
      endif()
    endif()
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})
endfunction()

function(draw2d_source_date_epoch out_epoch out_origin)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out_epoch} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    set(${out_origin} "the environment" PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    # Only the sources' own repository: an unpacked archive may lie inside another.
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" sources)
    if(NOT failed AND EXISTS "${top}")
      file(REAL_PATH "${top}" top)
    endif()
    if(NOT failed AND top STREQUAL sources)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE epoch RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND epoch MATCHES "^[0-9]+$")
        draw2d_reconfigure_on_commit()
        set(${out_epoch} ${epoch} PARENT_SCOPE)
        set(${out_origin} "the last commit" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  # The trailer line: " -- Name <address>  Tue, 15 Dec 2026 09:30:00 +0000".
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ">  (.+)$")
    message(FATAL_ERROR "packaging/changelog's newest entry has no date line")
  endif()
  execute_process(
    COMMAND date --date=${CMAKE_MATCH_1} +%s
    OUTPUT_VARIABLE epoch RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "packaging/changelog's date '${CMAKE_MATCH_1}' cannot be read")
  endif()
  set(${out_epoch} ${epoch} PARENT_SCOPE)
  set(${out_origin} "the changelog's newest entry" PARENT_SCOPE)
endfunction()

draw2d_source_date_epoch(DRAW2D_SOURCE_DATE_EPOCH epoch_origin)
if(NOT DRAW2D_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not "
                      "'${DRAW2D_SOURCE_DATE_EPOCH}'")
endif()
message(STATUS "SOURCE_DATE_EPOCH: ${DRAW2D_SOURCE_DATE_EPOCH}, from ${epoch_origin}")

# A Windows program's header holds the time it was linked; the linker writes
# SOURCE_DATE_EPOCH there when that is set, so the link runs with it.
if(WIN32)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${DRAW2D_SOURCE_DATE_EPOCH})
endif()
