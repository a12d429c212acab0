# The page (build/web/draw2d.html) and, for its tests, the error box probe's
# page: one HTML file each, with the script and the WebAssembly inside it, so
# that it opens from a file as well as from any static web server.
# Included by the top-level CMakeLists.txt for emscripten builds only.

set(draw2d_page_shell ${PROJECT_SOURCE_DIR}/ui/web/Page.html)
set(draw2d_page_library ${PROJECT_SOURCE_DIR}/ui/web/WebBackend.js)

# TARGET: a page from SOURCE on the main window's or a probe's form.
function(draw2d_add_page target source)
  add_executable(${target} ${source})
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  target_link_libraries(${target} PRIVATE draw2d_form draw2d_ui_web)
  target_link_options(${target} PRIVATE
    # The script and the WebAssembly in the HTML file: a page opened from a
    # file may not fetch a file beside it.
    -sSINGLE_FILE=1
    -sENVIRONMENT=web
    # main returns at once; the runtime stays for the events that follow.
    -sEXIT_RUNTIME=0
    -sALLOW_MEMORY_GROWTH=1
    # No files: the font is in the code and nothing is read or written. Left
    # in, emscripten's file system is a sixth of the page, parsed before the
    # first frame (bench/page_first_frame.py).
    -sFILESYSTEM=0
    # emscripten 3.1.6 calls its HTML minifier wrongly (a list in the command
    # line); the shell is small and written by hand.
    -sMINIFY_HTML=0
    --shell-file ${draw2d_page_shell}
    --js-library ${draw2d_page_library})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${draw2d_page_shell}
    ${draw2d_page_library})
endfunction()

draw2d_add_page(draw2d app/Draw2DWeb.cpp)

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
  draw2d_add_page(error-box-probe tests/web/ErrorBoxProbe.cpp)
  target_link_libraries(error-box-probe PRIVATE draw2d_plot)
  set_target_properties(error-box-probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
endif()

# The pages in three browser engines (Debian's chromium, firefox-esr and
# WebKitGTK), each through its own remote protocol: the picture pixel for
# pixel against the golden ones at several device pixel ratios, the error
# dialog, the keyboard with the accessibility audit, and in chromium touch
# input and the installable web app. Python from Debian, for its websocket
# module; WebKitGTK needs the X server make test-web starts. The audit's script comes from the packages
# make test-web installs into test-deps/ as tests/web/package-lock.json pins.
include(CTest)
if(BUILD_TESTING)
  set(page_test ${PROJECT_SOURCE_DIR}/tests/web/page_test.py)
  set(golden ${PROJECT_SOURCE_DIR}/tests/golden)
  set(axe_script ${PROJECT_BINARY_DIR}/test-deps/node_modules/axe-core/axe.min.js)
  foreach(engine chromium firefox webkit)
    set(out ${PROJECT_BINARY_DIR}/tests/${engine})
    add_test(NAME web.${engine}.picture
      COMMAND /usr/bin/python3 ${page_test} ${engine} picture $<TARGET_FILE:draw2d> ${golden}
              ${out}/picture)
    add_test(NAME web.${engine}.error_box
      COMMAND /usr/bin/python3 ${page_test} ${engine} error-box $<TARGET_FILE:error-box-probe>
              ${out}/error-box)
    add_test(NAME web.${engine}.keyboard
      COMMAND /usr/bin/python3 ${page_test} ${engine} keyboard $<TARGET_FILE:draw2d> ${golden}
              ${out}/keyboard ${axe_script})
    set_tests_properties(web.${engine}.picture web.${engine}.error_box web.${engine}.keyboard
      PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
  foreach(test touch installable)
    add_test(NAME web.chromium.${test}
      COMMAND /usr/bin/python3 ${page_test} chromium ${test} $<TARGET_FILE:draw2d> ${golden}
              ${PROJECT_BINARY_DIR}/tests/chromium/${test})
    set_tests_properties(web.chromium.${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
endif()
