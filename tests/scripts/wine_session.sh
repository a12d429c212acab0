#!/usr/bin/env bash
# Starts or stops the wine session the Windows build's tests share: one prefix
# (WINEPREFIX, under the build folder), made on the first start and kept, and
# one persistent wineserver for it, so that each test's program starts in a
# second or two instead of bringing a server up and down.
# usage: wine_session.sh start|stop   (WINEPREFIX and HOME set by the test preset)
set -euo pipefail
wine=/usr/lib/wine/wine64  # where Debian's wine64 package puts the loader
wineserver=/usr/lib/wine/wineserver
: "${WINEPREFIX:?WINEPREFIX must name the prefix (run the tests with ctest --preset windows)}"
[[ -x $wine && -x $wineserver ]] || { echo "no $wine or $wineserver (scripts/install-deps windows)"; exit 1; }
# Wine must neither write menu entries into the user's desktop nor offer to
# download its .NET and HTML engines.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="

case ${1:-} in
  start)
    mkdir -p "$WINEPREFIX" "$HOME"
    # The server and the services wineboot leaves running must not hold the
    # test's output open, or ctest would wait for them. A server already
    # running for the prefix refuses to start a second one, and serves.
    "$wineserver" -p </dev/null >/dev/null 2>&1 || true
    started=$(date +%s)
    "$wine" wineboot --init </dev/null >"$WINEPREFIX/../wineboot.log" 2>&1 ||
      { cat "$WINEPREFIX/../wineboot.log"; exit 1; }
    echo "wine session: prefix $WINEPREFIX ready in $(($(date +%s) - started)) s"
    ;;
  stop)
    "$wineserver" -k 2>/dev/null || true  # none running is fine
    "$wineserver" -w
    echo "wine session: stopped"
    ;;
  *)
    echo "usage: wine_session.sh start|stop" >&2
    exit 2
    ;;
esac
