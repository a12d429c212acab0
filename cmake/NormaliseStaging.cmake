# Run by cpack on the installed files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS).
include(${CMAKE_CURRENT_LIST_DIR}/NormaliseTree.cmake)
draw2d_normalise_tree(${CPACK_TEMPORARY_DIRECTORY})
