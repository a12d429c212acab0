# Windows programs carry their icon, manifest and version information as
# resources. The icon is rendered from packaging/'s scalable one at build time,
# at the sizes Explorer and the taskbar ask for; 256 pixels go in as PNG.

enable_language(RC)

set(DRAW2D_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
string(REPLACE "." "," DRAW2D_FILE_VERSION_COMMAS "${DRAW2D_FILE_VERSION}")
set(DRAW2D_MANIFEST ${PROJECT_BINARY_DIR}/packaging/windows/draw2d.manifest)
set(DRAW2D_ICON ${PROJECT_BINARY_DIR}/packaging/windows/draw2d.ico)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/draw2d.manifest ${DRAW2D_MANIFEST} @ONLY)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_source ${PROJECT_SOURCE_DIR}/packaging/${DRAW2D_APP_ID}.svg)
set(icon_pngs)
set(icon_arguments)
foreach(size IN ITEMS 16 24 32 48 64 256)
  set(png ${PROJECT_BINARY_DIR}/packaging/windows/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_source}
    DEPENDS ${icon_source}
    COMMENT "Rendering the ${size}-pixel icon")
  list(APPEND icon_pngs ${png})
  if(size EQUAL 256)
    list(APPEND icon_arguments --raw=${png})
  else()
    list(APPEND icon_arguments ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${DRAW2D_ICON}
  COMMAND ${ICOTOOL} --create --output=${DRAW2D_ICON} ${icon_arguments}
  DEPENDS ${icon_pngs}
  COMMENT "Packing the Windows icon")
add_custom_target(draw2d_windows_icon DEPENDS ${DRAW2D_ICON})

# Gives `target`, whose file is DRAW2D_PROGRAM.exe, its resources.
function(draw2d_windows_resources target description)
  set(DRAW2D_PROGRAM ${target})
  set(DRAW2D_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${DRAW2D_ICON};${DRAW2D_MANIFEST}")
  add_dependencies(${target} draw2d_windows_icon)
endfunction()
