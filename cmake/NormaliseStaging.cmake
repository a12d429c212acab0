# Run by cpack on the installed files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS).
include(${CMAKE_CURRENT_LIST_DIR}/NormaliseTree.cmake)
draw2d_normalise_tree(${CPACK_TEMPORARY_DIRECTORY})

# The NSIS uninstaller removes the installed files, then their folders. CPack
# lists both in the order the file system gives them, which differs between
# file systems (on ext4, even between two of them). Given here, sorted, CPack
# keeps them: folders deepest first, so that each is empty when removed.
if(CPACK_GENERATOR STREQUAL "NSIS")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
       ${CPACK_TEMPORARY_DIRECTORY}/*)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
       ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(REMOVE_ITEM folders ${files})
  list(SORT files)
  list(SORT folders)
  list(REVERSE folders)
  set(CPACK_NSIS_DELETE_FILES "")
  foreach(file IN LISTS files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${file}\"\n")
  endforeach()
  set(CPACK_NSIS_DELETE_DIRECTORIES "")
  foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${folder}\"\n")
  endforeach()
endif()
