# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).
# CPack and the tools it runs (strip, the archive writers) take the times they
# write into a package from SOURCE_DATE_EPOCH when it is set: the configured
# one, so a package states the same time as the programs in it.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_DRAW2D_SOURCE_DATE_EPOCH}")
