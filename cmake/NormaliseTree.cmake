# draw2d_normalise_tree(FOLDER): what a package records of a file besides its
# bytes, made independent of the build. Every time becomes SOURCE_DATE_EPOCH
# (NSIS keeps each file's time and sets it on install); every mode 0755 for
# folders and programs and 0644 for the rest, whatever the builder's umask.
function(draw2d_normalise_tree folder)
  foreach(command IN ITEMS
      "-exec;touch;--no-dereference;--date=@${CPACK_DRAW2D_SOURCE_DATE_EPOCH};{};+"
      "-type;d;-exec;chmod;0755;{};+"
      "-type;f;-perm;/0111;-exec;chmod;0755;{};+"
      "-type;f;!;-perm;/0111;-exec;chmod;0644;{};+")
    execute_process(COMMAND find ${folder} ${command} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()
