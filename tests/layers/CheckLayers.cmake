# Checks that each layer of the program's own code reaches, through its
# #include lines followed transitively, only the layers below it.
#
#   cmake -DROOT=<source dir> -P CheckLayers.cmake
#
# Prints one line per file that reaches what its layer must not, with the
# chain of includes that gets there, and fails when there is any.
cmake_minimum_required(VERSION 3.25)

# Rules: the files a rule covers, the files it leaves out, the headers those
# files must not reach (project headers by path, others in <>), and why.
# Below everything: the standard library's fallbacks, which every layer uses.
set(base_files "^base/")
set(base_except "^$")
set(base_forbidden "^(plot|ui|app|scene|png|tools)/|^<.*[./]")
set(base_why "the standard library's fallbacks need the standard library only")

set(pure_files "^plot/")
set(pure_except "^plot/Draw2DOperations\\.cpp$")
# Standard C++ headers are the only ones named without a dot or a slash.
set(pure_forbidden "^(ui|app|scene|png|tools)/|^<.*[./]")
set(pure_why "the plotting arithmetic needs only plot/ and the standard library")

# The main window's plotting operations and scene draw on its canvas, and stay
# out of the message loop, the backends and SDL.
set(drawing_files "^plot/Draw2DOperations\\.cpp$|^scene/|^app/Taviro_U\\.")
set(drawing_except "^$")
set(drawing_forbidden "^ui/(Application|WindowBackend)\\.hpp$|^ui/(sdl|headless|web)/|^(png|tools)/|^<(SDL|X11/|png|emscripten)")
set(drawing_why "the main window's drawing knows nothing of the message loop, backends or SDL")

set(canvas_files "^ui/(Bitmap|Canvas|Color|FontEngine|EmbeddedFont)\\.")
set(canvas_except "^$")
set(canvas_forbidden "^ui/(Controls|Application|WindowBackend)\\.hpp$|^ui/(sdl|headless|web)/|^(plot|app|scene|png|tools)/|^<(SDL|X11/|png|emscripten)")
set(canvas_why "the canvas knows nothing of windows")

set(framework_files "^ui/")
set(framework_except "^ui/(sdl|headless|web)/")
set(framework_forbidden "^ui/(sdl|headless|web)/|^(plot|app|scene|png|tools)/|^<(SDL|X11/|emscripten)")
set(framework_why "the window framework knows no window system and nothing of what it shows")

set(sdl_files ".")
set(sdl_except "^ui/sdl/")
set(sdl_forbidden "^<(SDL|X11/)")
set(sdl_why "only the SDL backend touches SDL")

set(web_files ".")
set(web_except "^ui/web/")
set(web_forbidden "^<emscripten")
set(web_why "only the web backend touches emscripten")

set(rules base pure drawing canvas framework sdl web)

if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "CheckLayers: ROOT '${ROOT}' is not a directory")
endif()
file(GLOB_RECURSE files RELATIVE "${ROOT}"
  "${ROOT}/base/*.[ch]pp" "${ROOT}/plot/*.[ch]pp" "${ROOT}/scene/*.[ch]pp" "${ROOT}/app/*.[ch]pp"
  "${ROOT}/ui/*.[ch]pp" "${ROOT}/png/*.[ch]pp" "${ROOT}/tools/*.[ch]pp")
if(NOT files)
  message(FATAL_ERROR "CheckLayers: no sources under '${ROOT}'")
endif()

# Direct includes of a file: project headers as paths from ROOT, the rest as
# <name>. Includes through macros (FreeType's FT_FREETYPE_H) need <ft2build.h>
# first, which is what the rules look for.
function(direct_includes file out)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" name "${line}")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND EXISTS "${ROOT}/${name}")
      list(APPEND found "${name}")
    else()
      list(APPEND found "<${name}>")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Everything a file reaches, each with the chain that reaches it first
# (breadth first, so the chain is a shortest one).
function(reached file out_names out_chains)
  set(names "")
  set(chains "")
  set(queue "${file}")
  set(queue_chains "${file}")
  set(seen "${file}")
  while(queue)
    list(POP_FRONT queue current)
    list(POP_FRONT queue_chains chain)
    if(current MATCHES "^<")
      continue()
    endif()
    direct_includes("${current}" includes)
    foreach(include IN LISTS includes)
      if(include IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${include}")
      list(APPEND names "${include}")
      list(APPEND chains "${chain} -> ${include}")
      list(APPEND queue "${include}")
      list(APPEND queue_chains "${chain} -> ${include}")
    endforeach()
  endwhile()
  set(${out_names} "${names}" PARENT_SCOPE)
  set(${out_chains} "${chains}" PARENT_SCOPE)
endfunction()

set(violations 0)
foreach(file IN LISTS files)
  reached("${file}" names chains)
  foreach(rule IN LISTS rules)
    if(NOT file MATCHES "${${rule}_files}" OR file MATCHES "${${rule}_except}")
      continue()
    endif()
    foreach(name chain IN ZIP_LISTS names chains)
      if(name MATCHES "${${rule}_forbidden}")
        message("${chain}: ${${rule}_why}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH files count)
if(violations GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${violations} include(s) cross a layer")
endif()
message("CheckLayers: ${count} files, each within its layer")
