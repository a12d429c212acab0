# CheckLayers.cmake on a small tree that crosses its layers on purpose: each
# crossing must be reported, with its chain, and the allowed includes not.
#
#   cmake -DCHECKER=<CheckLayers.cmake> -DWORK=<scratch dir> -P CheckLayersCatches.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK}/layers-fixture")
file(REMOVE_RECURSE "${tree}")
function(source path)
  set(text "")
  foreach(include IN LISTS ARGN)
    string(APPEND text "#include ${include}\n")
  endforeach()
  file(WRITE "${tree}/${path}" "${text}")
endfunction()

source(plot/Pure.cpp "\"plot/Helper.hpp\"" "<cmath>")
source(plot/Helper.hpp "\"ui/Canvas.hpp\"" "<png.h>")  # arithmetic reaching the canvas, libpng
source(plot/Draw2DOperations.cpp "\"ui/Canvas.hpp\"")  # drawing on the canvas: allowed
source(ui/Canvas.hpp "\"ui/Controls.hpp\"")           # the canvas reaching a window
source(ui/Controls.hpp)
source(ui/Application.hpp "\"ui/Controls.hpp\"")
source(ui/sdl/Backend.cpp "<SDL.h>")                  # allowed
source(scene/Triangle.cpp "\"ui/Application.hpp\"" "\"draw2d/Picture.hpp\"")  # the scene reaching the loop
source(include/draw2d/Picture.hpp "\"ui/Controls.hpp\"" "<vector>")  # an installed header reaching a private one
source(app/Main.cpp "\"ui/Application.hpp\"" "<SDL.h>")  # SDL outside the backend
source(ui/web/Backend.cpp "<emscripten/emscripten.h>" "\"ui/Application.hpp\"")  # allowed
source(app/Page.cpp "<emscripten.h>")                 # emscripten outside the backend
source(ui/Controls.cpp "\"ui/web/Backend.hpp\"")       # the framework reaching a backend
source(ui/web/Backend.hpp)

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CHECKER}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

set(failures "")
if(status EQUAL 0)
  list(APPEND failures "the checker passed a tree that crosses its layers")
endif()
foreach(expected IN ITEMS
    "plot/Pure.cpp -> plot/Helper.hpp -> ui/Canvas.hpp: the plotting arithmetic needs"
    "plot/Pure.cpp -> plot/Helper.hpp -> ui/Canvas.hpp -> ui/Controls.hpp: the plotting arithmetic needs"
    "plot/Helper.hpp -> ui/Canvas.hpp: the plotting arithmetic needs"
    "plot/Helper.hpp -> <png.h>: the plotting arithmetic needs"
    "ui/Canvas.hpp -> ui/Controls.hpp: the canvas knows nothing of windows"
    "scene/Triangle.cpp -> ui/Application.hpp: the scene uses only what the library's users have"
    "include/draw2d/Picture.hpp -> ui/Controls.hpp: the installed headers include only"
    "app/Main.cpp -> <SDL.h>: only the SDL backend touches SDL"
    "app/Page.cpp -> <emscripten.h>: only the web backend touches emscripten"
    "ui/Controls.cpp -> ui/web/Backend.hpp: the window framework knows no window system")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "not reported: ${expected}")
  endif()
endforeach()
foreach(allowed IN ITEMS "plot/Draw2DOperations.cpp" "ui/sdl/Backend.cpp" "ui/web/Backend.cpp"
    "<cmath>")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "reported although allowed: ${allowed}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
