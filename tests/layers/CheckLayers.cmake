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
set(base_forbidden "^(include|plot|ui|app|scene|png|tools|picture)/|^<.*[./]")
set(base_why "the standard library's fallbacks need the standard library only")

# The library's installed headers: what programs include, so nothing else.
set(public_files "^include/draw2d/")
set(public_except "^$")
set(public_forbidden "^(base|plot|ui|app|scene|png|tools|picture)/|^<.*[./]")
set(public_why "the installed headers include only each other and the standard library")

# The scene draws through the library's public operations alone, as any
# program of its users does.
set(scene_files "^scene/")
set(scene_except "^$")
set(scene_forbidden "^(base|plot|ui|app|png|tools|picture)/|^<.*[./]")
set(scene_why "the scene uses only what the library's users have")

set(pure_files "^plot/")
set(pure_except "^plot/Draw2DOperations\\.cpp$")
# Standard C++ headers are the only ones named without a dot or a slash.
set(pure_forbidden "^(ui|app|scene|png|tools|picture)/|^include/draw2d/(Canvas|Picture)\\.hpp$|^<.*[./]")
set(pure_why "the plotting arithmetic needs only plot/ and the standard library")

# A picture's world operations and the main window draw on a canvas, and stay
# out of the message loop, the backends and SDL.
set(drawing_files "^plot/Draw2DOperations\\.cpp$|^app/Taviro_U\\.")
set(drawing_except "^$")
set(drawing_forbidden "^ui/(Application|WindowBackend)\\.hpp$|^ui/(sdl|headless|web)/|^(png|tools)/|^<(SDL|X11/|png|emscripten)")
set(drawing_why "the main window's drawing knows nothing of the message loop, backends or SDL")

# The library: pictures with their canvas, arithmetic and PNG output, which
# programs use without any window.
set(library_files "^picture/")
set(library_except "^$")
set(library_forbidden "^ui/(Controls|Application|WindowBackend|DisplayScale)\\.hpp$|^ui/(sdl|headless|web)/|^(app|scene|tools)/|^<(SDL|X11/|emscripten)")
set(library_why "the library knows nothing of windows")

set(canvas_files "^ui/(Bitmap|Canvas|FontEngine|EmbeddedFont|TextCells)\\.|^include/draw2d/(Canvas|Color)\\.")
set(canvas_except "^$")
set(canvas_forbidden "^ui/(Controls|Application|WindowBackend)\\.hpp$|^ui/(sdl|headless|web)/|^(plot|app|scene|png|tools|picture)/|^<(SDL|X11/|png|emscripten)")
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

set(rules base public scene pure drawing library canvas framework sdl web)

if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "CheckLayers: ROOT '${ROOT}' is not a directory")
endif()
file(GLOB_RECURSE files RELATIVE "${ROOT}"
  "${ROOT}/base/*.[ch]pp" "${ROOT}/plot/*.[ch]pp" "${ROOT}/scene/*.[ch]pp" "${ROOT}/app/*.[ch]pp"
  "${ROOT}/ui/*.[ch]pp" "${ROOT}/png/*.[ch]pp" "${ROOT}/tools/*.[ch]pp" "${ROOT}/picture/*.[ch]pp"
  "${ROOT}/include/*.[ch]pp")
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
    # The installed headers are included as draw2d/..., from include/.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND name MATCHES "^draw2d/"
       AND EXISTS "${ROOT}/include/${name}")
      list(APPEND found "include/${name}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND name MATCHES "^draw2d/"
           AND EXISTS "${ROOT}/include/${name}.in")
      list(APPEND found "include/${name}.in")  # made by configure_file
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND EXISTS "${ROOT}/${name}")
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
