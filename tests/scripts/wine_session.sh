#!/usr/bin/env bash
# Starts or stops the wine session the Windows build's tests share: one prefix
# (WINEPREFIX, under the build folder), made on the first start and kept, and
# one persistent wineserver for it, so that each test's program starts in a
# second or two instead of bringing a server up and down. The prefix is a
# 64-bit one with its 32-bit side, as a 64-bit Windows is; both the 64-bit and
# the 32-bit build's tests run in such a prefix.
# usage: wine_session.sh start|stop   (WINEPREFIX and HOME set by the test preset)
set -euo pipefail
# Where Debian's wine64 and wine32 packages put the loaders.
wine=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
: "${WINEPREFIX:?WINEPREFIX must name the prefix (run the tests with ctest --preset windows)}"
[[ -x $wine && -x $wine32 && -x $wineserver ]] ||
  { echo "no $wine, $wine32 or $wineserver: wine and its 32-bit side come from scripts/install-deps windows"; exit 1; }
# Wine must neither write menu entries into the user's desktop nor offer to
# download its .NET and HTML engines.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="

case ${1:-} in
  start)
    started=$(date +%s)
    mkdir -p "$HOME"
    # Wine makes the prefix's 32-bit side (syswow64, the 32-bit registry
    # view) only where its 32-bit loader runs. A prefix without one (kept
    # from a machine that had none) is made afresh, from the template
    # DRAW2D_WINE_TEMPLATE names where there is one (scripts/wine-prefix).
    # Where neither is possible (no template, and a kernel that runs no
    # 32-bit x86 code) the 64-bit programs are tested in a prefix without
    # it, and that is said, not hidden.
    status=0
    "$wine32" --version >/dev/null 2>&1 || status=$?
    can_make_side=true
    [[ -z ${DRAW2D_WINE_TEMPLATE:-} ]] && ((status == 126)) && can_make_side=false
    if [[ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" && $can_make_side == true ]]; then
      echo "wine session: making $WINEPREFIX afresh"
      "$wineserver" -k 2>/dev/null || true
      "$wineserver" -w
      "$(dirname "$0")/../../scripts/wine-prefix" copy "$WINEPREFIX"
    fi
    mkdir -p "$WINEPREFIX"
    # The server and the services wineboot leaves running must not hold the
    # test's output open, or ctest would wait for them. A server already
    # running for the prefix refuses to start a second one, and serves.
    "$wineserver" -p </dev/null >/dev/null 2>&1 || true
    "$wine" wineboot --init </dev/null >"$WINEPREFIX/../wineboot.log" 2>&1 ||
      { cat "$WINEPREFIX/../wineboot.log"; exit 1; }
    if [[ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
      side="with its 32-bit side"
    elif [[ $can_make_side == false ]]; then
      side="WITHOUT a 32-bit side: this machine's kernel runs no 32-bit x86 code (it cannot execute $wine32), and no template prefix was given"
    else
      echo "wine session: wine made no 32-bit side in $WINEPREFIX"
      exit 1
    fi
    echo "wine session: prefix $WINEPREFIX ready, $side, in $(($(date +%s) - started)) s"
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
