# The page (build/web/draw2d.html) and, for its tests, the error box probe's
# page: one HTML file each, with the script and the WebAssembly inside it, so
# that it opens from a file as well as from any static web server.
# Included by the top-level CMakeLists.txt for emscripten builds only.

set(draw2d_page_shell ${PROJECT_SOURCE_DIR}/ui/web/Page.html)
set(draw2d_page_library ${PROJECT_SOURCE_DIR}/ui/web/WebBackend.js)
set(draw2d_page_loader ${PROJECT_SOURCE_DIR}/ui/web/Loader.js)
set(draw2d_page_assembler ${PROJECT_SOURCE_DIR}/cmake/assemble_page.py)
find_program(PYTHON3 python3 REQUIRED)

# FOLDER/TARGET.html: a page from SOURCE on the main window's or a probe's
# form, linked with the libraries that follow. emscripten links the program
# as a script and its WebAssembly (the target TARGET-code, in page-code/);
# cmake/assemble_page.py puts both into the shell, the code as the text of a
# template element, where the script engine does not read it.
function(draw2d_add_page target source folder)
  set(code ${target}-code)
  add_executable(${code} ${source})
  set_target_properties(${code} PROPERTIES OUTPUT_NAME ${target} SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/page-code)
  target_link_libraries(${code} PRIVATE draw2d_form draw2d_ui_web ${ARGN})
  target_link_options(${code} PRIVATE
    -sENVIRONMENT=web
    # main returns at once; the runtime stays for the events that follow.
    -sEXIT_RUNTIME=0
    -sALLOW_MEMORY_GROWTH=1
    # No files: the font is in the code and nothing is read or written. Left
    # in, emscripten's file system is a sixth of the page, parsed before the
    # first frame (bench/page_first_frame.py).
    -sFILESYSTEM=0
    --pre-js ${draw2d_page_loader}
    --js-library ${draw2d_page_library})
  set_property(TARGET ${code} APPEND PROPERTY LINK_DEPENDS ${draw2d_page_loader}
    ${draw2d_page_library})
  set(page ${folder}/${target}.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${PYTHON3} ${draw2d_page_assembler} ${draw2d_page_shell} $<TARGET_FILE:${code}> ${page}
    DEPENDS ${code} ${draw2d_page_shell} ${draw2d_page_assembler}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${page})
endfunction()

draw2d_add_page(draw2d app/Draw2DWeb.cpp ${PROJECT_BINARY_DIR})

# Beside the page, for when it is served: what makes it an installable web
# app kept for offline use (a manifest, the program's icon in the sizes
# browsers ask for, a service worker). A page opened from a file loads none.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(draw2d_icon ${PROJECT_SOURCE_DIR}/packaging/org.draw2d.Draw2D.svg)
configure_file(ui/web/draw2d.webmanifest ${PROJECT_BINARY_DIR}/draw2d.webmanifest COPYONLY)
configure_file(ui/web/ServiceWorker.js ${PROJECT_BINARY_DIR}/draw2d-sw.js COPYONLY)
configure_file(${draw2d_icon} ${PROJECT_BINARY_DIR}/draw2d.svg COPYONLY)
set(draw2d_web_icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/draw2d-${size}.png
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output
            ${PROJECT_BINARY_DIR}/draw2d-${size}.png ${draw2d_icon}
    DEPENDS ${draw2d_icon} VERBATIM)
  list(APPEND draw2d_web_icons ${PROJECT_BINARY_DIR}/draw2d-${size}.png)
endforeach()
add_custom_target(draw2d-web-app-icons ALL DEPENDS ${draw2d_web_icons})

if(BUILD_TESTING)
  draw2d_add_page(error-box-probe tests/web/ErrorBoxProbe.cpp ${PROJECT_BINARY_DIR}/tests
                  draw2d_plot)
endif()

# The pages in three browser engines (Debian's chromium, firefox-esr and
# WebKitGTK), each through its own remote protocol: the picture pixel for
# pixel against the golden ones at several device pixel ratios, the error
# dialog, the keyboard with the accessibility audit, and in chromium touch
# input, the installable web app and the page's start in an older engine.
# Python from Debian, for its websocket module; WebKitGTK needs the X server
# make test-web starts. The audit's script comes from the packages make
# test-web installs into test-deps/ as tests/web/package-lock.json pins.
include(CTest)
if(BUILD_TESTING)
  set(page_test ${PROJECT_SOURCE_DIR}/tests/web/page_test.py)
  set(golden ${PROJECT_SOURCE_DIR}/tests/golden)
  set(axe_script ${PROJECT_BINARY_DIR}/test-deps/node_modules/axe-core/axe.min.js)
  set(page ${PROJECT_BINARY_DIR}/draw2d.html)
  set(probe ${PROJECT_BINARY_DIR}/tests/error-box-probe.html)
  foreach(engine chromium firefox webkit)
    set(out ${PROJECT_BINARY_DIR}/tests/${engine})
    add_test(NAME web.${engine}.picture
      COMMAND /usr/bin/python3 ${page_test} ${engine} picture ${page} ${golden}
              ${out}/picture)
    add_test(NAME web.${engine}.error_box
      COMMAND /usr/bin/python3 ${page_test} ${engine} error-box ${probe}
              ${out}/error-box)
    add_test(NAME web.${engine}.keyboard
      COMMAND /usr/bin/python3 ${page_test} ${engine} keyboard ${page} ${golden}
              ${out}/keyboard ${axe_script})
    set_tests_properties(web.${engine}.picture web.${engine}.error_box web.${engine}.keyboard
      PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
  foreach(test touch installable older-engines)
    add_test(NAME web.chromium.${test}
      COMMAND /usr/bin/python3 ${page_test} chromium ${test} ${page} ${golden}
              ${PROJECT_BINARY_DIR}/tests/chromium/${test})
    set_tests_properties(web.chromium.${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
endif()
