#!/usr/bin/env bash
# The real window on a high-density desktop: at twice the designed density it
# opens at twice the designed place and size, and shows every picture pixel
# as a 2 × 2 block, the golden pictures scaled pixel for pixel; clicks land
# where they were made; a resize composes the stretch with the scale. At 1.5
# times the density the scale is 2 as well, DRAW2D_SCALE overrides the
# desktop, and a bad DRAW2D_SCALE is reported on one line and ignored.
#
# usage: high_density_test.sh MODE DRAW2D SNAPSHOT CLOSE_WINDOW OUTPUT_DIR [WINDOW_RECT]
#   MODE x11   the density is the desktop's Xft.dpi; the test starts an X
#              server of its own, whose resources it may change freely
#   MODE wine  the density is Windows' LogPixels, set in the wine prefix the
#              test runs in, under the suite's X server; WINDOW_RECT prints the
#              frame's place and client size as Windows sees them
set -uo pipefail

mode=$1 draw2d=$2 snapshot=$3 close_window=$4 out=$5 window_rect=${6:-}
rm -rf "$out" && mkdir -p "$out"
source "$(dirname "$0")/../scripts/failures.sh"
source "$(dirname "$0")/find_window.sh"
source "$(dirname "$0")/shows_picture.sh"
source "$(dirname "$0")/wait_for_exit.sh"

case $mode in
  x11)
    # A screen large enough for a scaled window and its resize, and -noreset:
    # otherwise the resources would go when the last client leaves.
    fifo=$(mktemp -u) && mkfifo "$fifo" && exec 3<>"$fifo" && rm -f "$fifo"
    Xvfb -displayfd 3 -screen 0 2600x2400x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 display <&3 || { kill $xvfb; echo "FAIL: Xvfb did not start"; exit 1; }
    exec 3<&-
    export DISPLAY=:$display
    # set_density DPI: the desktop's Xft.dpi, or none for "".
    set_density() {
      if [[ -n "$1" ]]; then echo "Xft.dpi: $1" | xrdb -load -; else xrdb -remove; fi
    }
    ;;
  wine)
    [[ -n "${DISPLAY:-}" ]] || { echo "high_density_test: no DISPLAY"; exit 77; }
    wine=${WINELOADER:-/usr/lib/wine/wine64}
    # Read by each program as it starts; put back to the designed density
    # however the test ends, for the tests that run after it.
    set_density() {
      "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${1:-96}" /f \
        >/dev/null 2>&1 || fail "could not set LogPixels to ${1:-96}"
    }
    xvfb=""
    ;;
  *)
    echo "usage: high_density_test.sh x11|wine DRAW2D SNAPSHOT CLOSE_WINDOW OUTPUT_DIR [WINDOW_RECT]" >&2
    exit 2
    ;;
esac

pid="" window=""
# However the test ends: no program left, the designed density back (for the
# wine prefix's next users), the server gone.
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  [[ $mode == wine ]] && set_density 96
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
# start LABEL [VAR=VALUE...]: starts draw2d with the variables and finds its window.
start() {
  local label=$1; shift
  env "$@" "$draw2d" 2>"$out/$label.stderr" &
  pid=$!
  window=$(find_window) || { fail "$label: no window captioned 'Triangle ' appeared"; return 1; }
}

# stop LABEL: closes the window as a window manager would; it must exit with 0.
stop() {
  "$close_window" "$window" || fail "$1: could not send WM_DELETE_WINDOW"
  wait_for_exit "$pid" 5
  [[ -z "$exit_status" ]] && { kill "$pid"; wait "$pid" 2>/dev/null; }
  [[ "$exit_status" == 0 ]] ||
    fail "$1: draw2d ended with status '${exit_status:-none}': $(cat "$out/$1.stderr")"
  pid=""
}

# expect_place LABEL LEFT TOP WIDTH HEIGHT: the client area's size, and the
# window's place (the frame's, as Windows reports it, under wine).
expect_place() {
  local label=$1 left=$2 top=$3 width=$4 height=$5 X Y WIDTH HEIGHT SCREEN
  for _ in $(seq 40); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ "${WIDTH}x${HEIGHT}" == "${width}x${height}" ]] && break
    sleep 0.05
  done
  [[ "${WIDTH}x${HEIGHT}" == "${width}x${height}" ]] ||
    fail "$label: client area ${WIDTH}x${HEIGHT} instead of ${width}x${height}"
  if [[ -n "$window_rect" ]]; then
    local rect
    rect=$(WINEDEBUG=-all "$window_rect" | tr -d '\r')
    [[ "$rect" == "$left $top $width $height" ]] ||
      fail "$label: Windows says '$rect', not '$left $top $width $height'"
  else
    [[ "$X,$Y" == "$left,$top" ]] || fail "$label: window at $X,$Y instead of $left,$top"
  fi
}

# expect_picture STEP SCALE WIDTH HEIGHT SNAPSHOT_ARGS...: the window shows the
# snapshot's picture with every pixel a SCALE × SCALE block, cut to the
# client area's WIDTH × HEIGHT.
expect_picture() {
  local step=$1 scale=$2 width=$3 height=$4
  shift 4
  "$snapshot" "$@" "$out/$step.picture.png" || { fail "$step: snapshot failed"; return; }
  convert "$out/$step.picture.png" -sample "$((scale * 100))%" -crop "${width}x${height}+0+0" \
    +repage "$out/$step.expected.png"
  shows_picture "$window" "$out" "$step" || failures=$((failures + 1))
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

resize() {
  # shellcheck disable=SC2034 # the geometry's eval sets SCREEN too; local keeps it here
  local WIDTH HEIGHT X Y SCREEN
  xdotool windowsize "$window" "$1" "$2"
  for _ in $(seq 40); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ "${WIDTH}x${HEIGHT}" == "$1x$2" ]] && return
    sleep 0.05
  done
  fail "resize to $1x$2 left ${WIDTH}x${HEIGHT}"
}

# Twice the designed density: the golden pictures, doubled.
set_density 192
if start dpi192; then
  expect_place dpi192 312 84 540 550
  expect_picture dpi192-prompt 2 540 550 --clicks 0
  click 401 333  # screen pixels: picture pixel (200, 166)
  expect_picture dpi192-click 2 540 550 --clicks 1
  click 20 520
  expect_picture dpi192-second-click 2 540 550 --clicks 2
  stop dpi192
fi

# 150 % rounds up to a scale of 2. A resize to an odd size stretches the
# picture over 451 × 426 picture pixels, whose last column and row of blocks
# the window's edge cuts; a click then fits the world onto that size.
set_density 144
if start dpi144; then
  expect_place dpi144 312 84 540 550
  resize 901 851
  expect_picture dpi144-resized 2 901 851 --clicks 0 --size 451x426
  click 700 700
  expect_picture dpi144-resized-click 2 901 851 --clicks 1 --size 451x426
  stop dpi144
fi

# DRAW2D_SCALE wins over the desktop.
if start override3 DRAW2D_SCALE=3; then
  expect_place override3 468 126 810 825
  expect_picture override3-prompt 3 810 825 --clicks 0
  stop override3
fi

# A bad DRAW2D_SCALE: one line saying so, and the desktop's density rules.
set_density ""
if start bad-override DRAW2D_SCALE=2x; then
  expect_place bad-override 156 42 270 275
  expect_picture bad-override-prompt 1 270 275 --clicks 0
  stop bad-override
  expected='DRAW2D_SCALE="2x" ignored: the scale must be a whole number from 1 to 16'
  [[ "$(tr -d '\r' <"$out/bad-override.stderr")" == "$expected" ]] ||
    fail "bad-override: standard error holds '$(cat "$out/bad-override.stderr")', not '$expected'"
fi

(( failures == 0 )) || { echo "$failures failure(s); files in $out"; exit 1; }
echo "high-density window test passed"
