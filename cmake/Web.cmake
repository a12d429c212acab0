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
    # emscripten 3.1.6 calls its HTML minifier wrongly (a list in the command
    # line); the shell is small and written by hand.
    -sMINIFY_HTML=0
    --shell-file ${draw2d_page_shell}
    --js-library ${draw2d_page_library})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${draw2d_page_shell}
    ${draw2d_page_library})
endfunction()

draw2d_add_page(draw2d app/Draw2DWeb.cpp)

if(BUILD_TESTING)
  draw2d_add_page(error-box-probe tests/web/ErrorBoxProbe.cpp)
  target_link_libraries(error-box-probe PRIVATE draw2d_plot)
  set_target_properties(error-box-probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
endif()

# The pages in Debian's headless chromium, through the DevTools protocol:
# the picture pixel for pixel against the golden ones at device pixel ratios
# 1 and 2, and the error dialog. Python from Debian, for its websocket module.
include(CTest)
if(BUILD_TESTING)
  set(page_test ${PROJECT_SOURCE_DIR}/tests/web/page_test.py)
  add_test(NAME web.picture
    COMMAND /usr/bin/python3 ${page_test} picture $<TARGET_FILE:draw2d>
            ${PROJECT_SOURCE_DIR}/tests/golden ${PROJECT_BINARY_DIR}/tests/picture)
  add_test(NAME web.error_box
    COMMAND /usr/bin/python3 ${page_test} error-box $<TARGET_FILE:error-box-probe>
            ${PROJECT_BINARY_DIR}/tests/error-box)
  set_tests_properties(web.picture web.error_box PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
