# What `cmake --install` puts where in a Windows build, and the installer and
# portable archive CPack makes of it (`make package-windows`): both programs at
# the top of the folder, beside the README, its picture and the licences.
# packaging/windows/check-package-windows.sh checks both under wine.

# What differs between the 64-bit and the 32-bit package: the name's platform,
# the MinGW-w64 runtime whose notice ships, NSIS's stub and the program folder.
# NSIS's $PROGRAMFILES is the 32-bit programs' folder, "Program Files (x86)" on
# a 64-bit Windows and "Program Files" on a 32-bit one; $PROGRAMFILES64 is
# "Program Files" on a 64-bit Windows.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_platform win64)
  set(mingw_runtime_package mingw-w64-x86-64-dev)
  set(nsis_target amd64-unicode)
  set(nsis_program_files "$PROGRAMFILES64")
else()
  set(windows_platform win32)
  set(mingw_runtime_package mingw-w64-i686-dev)
  set(nsis_target x86-unicode)
  set(nsis_program_files "$PROGRAMFILES")
endif()

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(windows_packaging_dir ${PROJECT_BINARY_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${windows_packaging_dir}/licenses)

# Text files for Windows users: CRLF line ends, and UTF-8 with a byte order
# mark, which both Notepad and the installer's licence page read as such.
function(draw2d_write_windows_text path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${path}.new "${bom}${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

# The programs link SDL2, FreeType, libpng, zlib and the MinGW-w64 runtime
# statically, so their notices travel with them: Debian's copyright file of
# each one's source package. For the three built from Debian's sources it is
# the one of the very version built, which scripts/build-windows-deps keeps in
# the dependencies' prefix; zlib and the runtime are Debian's MinGW-w64
# packages (which `scripts/install-deps windows` installs) as they are.
set(third_party_notices
    SDL2 ${DRAW2D_WINDOWS_DEPS}/share/doc/libsdl2
    FreeType ${DRAW2D_WINDOWS_DEPS}/share/doc/freetype
    libpng ${DRAW2D_WINDOWS_DEPS}/share/doc/libpng1.6
    zlib /usr/share/doc/libz-mingw-w64-dev
    MinGW-w64 /usr/share/doc/${mingw_runtime_package})
set(licence_files)
while(third_party_notices)
  list(POP_FRONT third_party_notices name folder)
  set(notice ${folder}/copyright)
  if(NOT EXISTS ${notice})
    message(FATAL_ERROR "${notice} is missing, and with it ${name}'s licence for the Windows "
                        "package: run scripts/install-deps windows and scripts/build-windows-deps")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notice})
  file(READ ${notice} text)
  draw2d_write_windows_text(${windows_packaging_dir}/licenses/${name}.txt "${text}")
  list(APPEND licence_files ${windows_packaging_dir}/licenses/${name}.txt)
  if(name STREQUAL "FreeType")
    # Its licence asks binary distributions to credit the project in their
    # documentation, with the year of the release.
    if(NOT text MATCHES "Copyright: 1996-([0-9][0-9][0-9][0-9]) David Turner")
      message(FATAL_ERROR "${notice} names no FreeType copyright years")
    endif()
    set(DRAW2D_FREETYPE_YEAR ${CMAKE_MATCH_1})
  endif()
endwhile()

# LICENSE.txt: which licence covers what, then our copyright file, the one
# the Debian package ships, with its paragraph marks (" .") as blank lines.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${packaging_dir}/copyright ${packaging_dir}/windows/LICENSE.txt.in)
file(READ ${packaging_dir}/copyright DRAW2D_COPYRIGHT)
string(REGEX REPLACE "^Format: [^\n]*\n" "" DRAW2D_COPYRIGHT "${DRAW2D_COPYRIGHT}")
# Twice: one pass leaves every other mark of a run of them.
string(REPLACE "\n .\n" "\n\n" DRAW2D_COPYRIGHT "${DRAW2D_COPYRIGHT}")
string(REPLACE "\n .\n" "\n\n" DRAW2D_COPYRIGHT "${DRAW2D_COPYRIGHT}")
file(READ ${packaging_dir}/windows/LICENSE.txt.in licence_template)
string(CONFIGURE "${licence_template}" licence_text @ONLY)
set(licence_file ${windows_packaging_dir}/LICENSE.txt)
draw2d_write_windows_text(${licence_file} "${licence_text}")

# strip writes the time it runs into each program's header, where the linker
# wrote the link time: the installer's and the archive's copies would differ
# from each other and from run to run. It writes SOURCE_DATE_EPOCH instead when
# that is set, so each program's link time is read from its header and kept.
foreach(program IN ITEMS draw2d draw2d-snapshot)
  install(CODE "set(program_file \"$<TARGET_FILE:${program}>\")")
  install(CODE [[
    file(READ "${program_file}" bytes HEX OFFSET 60 LIMIT 4)  # where the PE header starts
    string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" bytes "${bytes}")
    math(EXPR stamp_offset "${bytes} + 8")
    file(READ "${program_file}" bytes HEX OFFSET ${stamp_offset} LIMIT 4)
    string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" bytes "${bytes}")
    math(EXPR link_time "${bytes}")
    set(ENV{SOURCE_DATE_EPOCH} ${link_time})
  ]])
  install(TARGETS ${program} RUNTIME DESTINATION .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${licence_file} DESTINATION .)
# The README shows this picture by a relative link.
install(FILES ${PROJECT_SOURCE_DIR}/docs/triangle.png DESTINATION docs)
install(FILES ${licence_files} DESTINATION licenses)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME draw2d)
set(CPACK_PACKAGE_VENDOR "The Draw2D developers")  # as in the programs' version resources
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "labelled triangle in a coordinate system, drawn pixel-exact")
set(CPACK_PACKAGE_FILE_NAME draw2d-${PROJECT_VERSION}-${windows_platform})
# The programs carry debug information for the build folder; users get them
# without, stripped by the cross toolchain's strip.
set(CPACK_STRIP_FILES ON)

# The installer runs on NSIS's stub of the programs' own kind, so a 64-bit
# installer also starts on a 64-bit Windows without its 32-bit side. The
# target is given to makensis before the script: set inside the script, after
# the general settings (where CPack puts CPACK_NSIS_DEFINES), it still picks
# the 64-bit stub, but $PROGRAMFILES64 then reads the 32-bit programs' folder,
# and a 64-bit program would land in "Program Files (x86)". CPack joins the
# arguments into one command line and splits it again at spaces, keeping a
# space that a backslash escapes: makensis gets "-XTarget amd64-unicode".
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-XTarget\\ ${nsis_target}")
set(CPACK_NSIS_INSTALL_ROOT "${nsis_program_files}")
# NSIS keeps each file's time in the installer, to give it back on install.
# The installed files have SOURCE_DATE_EPOCH (cmake/NormaliseStaging.cmake),
# but the page description CPack writes as it runs, which the installer
# carries too (reserved ahead of them, extracted by code after them), has the
# time of that run: times are kept for the installed files alone.
set(CPACK_NSIS_DEFINES "SetDateSave off")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetDateSave on")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "SetDateSave off")
# One folder, uninstall entry and Start menu folder for every version: a newer
# installer replaces the older one, removing it first, silently too.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Draw2D)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Draw2D)
set(CPACK_NSIS_DISPLAY_NAME Draw2D)
set(CPACK_NSIS_PACKAGE_NAME Draw2D)  # also the Start menu folder
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# CPack's uninstaller removes our key under the vendor's but leaves the
# vendor's key, empty. These run before its own commands, and remove both.
set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
       "  DeleteRegKey SHCTX \"${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"\n"
       "  DeleteRegKey /ifempty SHCTX \"${vendor_key}\"")
set(CPACK_NSIS_CONTACT "developers@draw2d.org")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_RESOURCE_FILE_LICENSE ${licence_file})
set(CPACK_NSIS_MUI_ICON ${DRAW2D_ICON})
set(CPACK_NSIS_MUI_UNIICON ${DRAW2D_ICON})
# Add or remove programs shows the program's own icon.
set(CPACK_NSIS_INSTALLED_ICON_NAME draw2d.exe)
# The Start menu entry. Not through CPACK_PACKAGE_EXECUTABLES: that one
# assumes the programs in a bin folder.
set(CPACK_NSIS_MENU_LINKS draw2d.exe Draw2D)
include(CPack)
