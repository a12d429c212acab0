# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`make package`); for Windows, cmake/InstallWindows.cmake. The sources of
# the desktop entry, software-centre metadata, icon, manual pages, copyright
# and changelog are in packaging/.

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

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(DRAW2D_MAINTAINER "Draw2D developers <developers@draw2d.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
# The package's name, not the project's: documentation goes where dpkg and
# lintian look for it.
set(draw2d_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/draw2d)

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

install(TARGETS draw2d draw2d-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${packaging_dir}/${DRAW2D_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/packaging/draw2d-snapshot.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${packaging_dir}/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${draw2d_docdir})
# The README shows this picture by a relative link.
install(FILES ${PROJECT_SOURCE_DIR}/docs/triangle.png DESTINATION ${draw2d_docdir}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME draw2d)
set(CPACK_PACKAGE_VENDOR "Draw2D developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "labelled triangle in a coordinate system, drawn pixel-exact")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# escapes for XML: quotes would reach the control file as &quot;.
file(READ ${packaging_dir}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRAW2D_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the shared libraries the programs actually link, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL draws its X11 message boxes, the error box among them, with the X
# server's core fonts; without any it can show none, and the text goes to
# standard error instead.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
# Folders 0755 and control files 0644, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
