# What `cmake --install` puts where, and the Debian packages CPack makes of it
# (`make package`): the programs and their data (component "program", package
# draw2d), and the library for programs of others to build with (component
# "development", package libdraw2d-dev). For Windows, which gets the programs
# alone, cmake/InstallWindows.cmake. The sources of the desktop entry,
# software-centre metadata, icon, manual pages, copyright, changelog, package
# descriptions and pkg-config file are in packaging/.

# A configuration without the window program (a cross build) has nothing to
# install or package.
if(NOT TARGET draw2d)
  return()
endif()
# Every package takes its times from SOURCE_DATE_EPOCH (cmake/Reproducible.cmake),
# and nothing else of the machine that packs it: the installed files' modes
# and times are set before packing, the archives' order, owners and sizes after.
set(CPACK_DRAW2D_SOURCE_DATE_EPOCH ${DRAW2D_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTimes.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormaliseStaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalisePackages.cmake)

# Windows has its own layout, installer and portable archive.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallWindows.cmake)
  return()
endif()

# Debian keeps libraries in the multiarch folder (lib/x86_64-linux-gnu), where
# its compilers, pkg-config and CMake look for them. GNUInstallDirs names that
# folder only when the build's own prefix is /usr, and otherwise lib; the
# package installs under /usr whatever the build's prefix, and an install
# into any other prefix has the package's layout. A build folder configured
# earlier holds GNUInstallDirs' lib in its cache, replaced here too; any
# other folder given as CMAKE_INSTALL_LIBDIR is kept.
if(CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version
   AND (NOT DEFINED CMAKE_INSTALL_LIBDIR OR CMAKE_INSTALL_LIBDIR STREQUAL "lib"))
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}
      CACHE PATH "Object code libraries (lib/${CMAKE_LIBRARY_ARCHITECTURE})" FORCE)
endif()
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(DRAW2D_MAINTAINER "Draw2D developers <developers@draw2d.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
# The packages' names, not the project's: documentation goes where dpkg and
# lintian look for it.
set(draw2d_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/draw2d)
set(library_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libdraw2d-dev)

# A changelog whose newest entry names another version would ship a package
# that contradicts itself.
file(STRINGS ${packaging_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^draw2d \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}'; "
                      "its newest entry must be for version ${PROJECT_VERSION}")
endif()

# Nor may the software centre's newest release differ from the package's.
file(STRINGS ${packaging_dir}/${DRAW2D_APP_ID}.metainfo.xml newest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT newest_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/${DRAW2D_APP_ID}.metainfo.xml's newest release is "
                      "'${newest_release}'; it must be version ${PROJECT_VERSION}")
endif()

# Nor may a manual page's header name another version than --version prints.
foreach(page IN ITEMS draw2d.1 draw2d-snapshot.1)
  file(STRINGS ${packaging_dir}/${page} page_header REGEX "^\\.TH " LIMIT_COUNT 1)
  if(NOT page_header MATCHES " \"Draw2D ${PROJECT_VERSION}\" ")
    message(FATAL_ERROR "packaging/${page}'s header is '${page_header}'; "
                        "it must name \"Draw2D ${PROJECT_VERSION}\"")
  endif()
endforeach()

# Manual pages and the changelog are installed compressed. gzip -n leaves the
# name and time out of the header, so the same sources give the same bytes.
# The shell's redirection needs the folder: Ninja makes an output's folder
# itself, the Makefile generators do not.
set(compressed_files)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
foreach(source IN ITEMS draw2d.1 draw2d-snapshot.1 changelog)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/packaging/${source}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9 -n -c ${packaging_dir}/${source} > ${output}
    DEPENDS ${packaging_dir}/${source}
    COMMENT "Compressing ${source}")
  list(APPEND compressed_files ${output})
endforeach()
add_custom_target(draw2d_packaging_files ALL DEPENDS ${compressed_files})

# --- The programs and their data ---------------------------------------------
install(TARGETS draw2d draw2d-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT program)
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT program)
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps COMPONENT program)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d-snapshot.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${packaging_dir}/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${draw2d_docdir} COMPONENT program)
# The README shows this picture by a relative link.
install(FILES ${PROJECT_SOURCE_DIR}/docs/triangle.png DESTINATION ${draw2d_docdir}/docs
        COMPONENT program)

# --- The library --------------------------------------------------------------
# The archive, its public headers (not their template), a CMake package and
# a pkg-config file. The package has a copyright file and changelog of its
# own, as every Debian package must; the copyright covers the face compiled
# into the archive too.
set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Draw2D)
install(TARGETS draw2d_library EXPORT Draw2DTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/draw2d
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
        FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/include/draw2d/Version.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/draw2d COMPONENT development)
# Stripped as Debian strips static libraries: the debug information goes,
# the symbols a program links against stay, and the archive's members keep
# no time, owner or mode of the build.
install(CODE "set(draw2d_archive \"${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:draw2d_library>\")
              set(draw2d_strip \"${CMAKE_STRIP}\")" COMPONENT development)
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "${draw2d_strip}" --strip-debug --remove-section=.comment --remove-section=.note
                            --enable-deterministic-archives
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${draw2d_archive}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]] COMPONENT development)

install(EXPORT Draw2DTargets NAMESPACE Draw2D:: DESTINATION ${cmake_package_dir}
        COMPONENT development)
include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/Draw2DConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/cmake/Draw2DConfig.cmake
                              INSTALL_DESTINATION ${cmake_package_dir})
# A program that asks for 1.0 takes any 1.x: the major version changes when
# the public headers stop being compatible.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/cmake/Draw2DConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cmake/Draw2DConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/cmake/Draw2DConfigVersion.cmake
        DESTINATION ${cmake_package_dir} COMPONENT development)

# The pkg-config file names its folders under the prefix it is installed
# into, known only when installing (`cmake --install --prefix`, or /usr for
# the package): all but the prefix are filled in now, the prefix then.
set(prefix @prefix@)
configure_file(${packaging_dir}/draw2d.pc.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d.pc.in @ONLY)
unset(prefix)
install(CODE "set(draw2d_pc_file \"${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d.pc\")"
        COMPONENT development)
install(CODE [[
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  configure_file("${draw2d_pc_file}.in" "${draw2d_pc_file}" @ONLY)
]] COMPONENT development)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

install(FILES ${packaging_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${library_docdir} COMPONENT development)

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
# One package for each component, named as Debian names a program's package
# and a library's development package.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)

# --- The Python module --------------------------------------------------------
# Where Debian's python3 finds modules of Debian's packages, the file named
# with the interpreter's ABI tag; with its type stub beside it. Built where
# the configuration asks for it (DRAW2D_PYTHON).
if(TARGET draw2d_python)
  set(python_dir lib/python3/dist-packages)
  install(TARGETS draw2d_python LIBRARY DESTINATION ${python_dir} COMPONENT python)
  install(FILES ${PROJECT_SOURCE_DIR}/python/draw2d.pyi DESTINATION ${python_dir} COMPONENT python)
  install(FILES ${packaging_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-draw2d COMPONENT python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-draw2d)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  file(READ ${packaging_dir}/python3-draw2d.description CPACK_DEBIAN_PYTHON_DESCRIPTION)
  # The module is for one version of the interpreter, whose ABI tag its name
  # carries; the libraries it links come from dpkg-shlibdeps.
  math(EXPR next_minor "${DRAW2D_PYTHON_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${DRAW2D_PYTHON_VERSION_MAJOR}.${DRAW2D_PYTHON_VERSION_MINOR}~), python3 (<< ${DRAW2D_PYTHON_VERSION_MAJOR}.${next_minor})")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-numpy)
endif()
set(CPACK_PACKAGE_NAME draw2d)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME draw2d)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdraw2d-dev)
set(CPACK_PACKAGE_VENDOR "Draw2D developers")
# Each description's first line is its package's summary. They are read here
# rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes for
# XML: quotes would reach the control file as &quot;. No summary is set for
# the whole project: CPack would put it before both descriptions.
file(READ ${packaging_dir}/description program_description)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "labelled triangle in a coordinate system, drawn pixel-exact\n${program_description}")
file(READ ${packaging_dir}/libdraw2d-dev.description CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed into a staging folder under DESTDIR, so that what is filled in
# at install time (the pkg-config file's prefix) sees the package's prefix,
# /usr, rather than the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRAW2D_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The programs' Depends: from the shared libraries they actually link, by
# dpkg-shlibdeps.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# SDL draws its X11 message boxes, the error box among them, with the X
# server's core fonts; without any it can show none, and the text goes to
# standard error instead.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS xfonts-base)
# The archive links nothing itself: a program built with it links FreeType
# and libpng, whose development packages bring their headers, libraries,
# pkg-config files and what CMake's Find modules look for. It needs nothing
# of the programs' package.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libfreetype-dev, libpng-dev")
# Folders 0755 and control files 0644, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
