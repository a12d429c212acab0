#!/usr/bin/env bash
# Drives the real draw2d window under X as a person would and compares what it
# shows, pixel for pixel, with draw2d-snapshot's rendering of the same steps.
# usage: window_test.sh DRAW2D SNAPSHOT CLOSE_WINDOW OUTPUT_DIR [WINDOW_RECT]
#   WINDOW_RECT, for a Windows build under wine: a command that prints the
#   window's outer left and top and its client width and height as Windows
#   sees them. Wine's X window is the client area alone, placed wherever the
#   frame leaves it, so there the frame's place can only be asked of Windows.
set -uo pipefail

draw2d=$1 snapshot=$2 close_window=$3 out=$4 window_rect=${5:-}
if [[ -z "${DISPLAY:-}" ]]; then
  echo "window_test: no DISPLAY; run it through 'make test', which starts Xvfb"
  exit 77
fi
rm -rf "$out" && mkdir -p "$out"
source "$(dirname "$0")/../scripts/failures.sh"

"$draw2d" 2>"$out/draw2d.stderr" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

source "$(dirname "$0")/find_window.sh"
source "$(dirname "$0")/shows_picture.sh"
source "$(dirname "$0")/wait_for_exit.sh"
window=$(find_window) || { echo "FAIL: no window captioned 'Triangle ' appeared"; exit 1; }
name=$(xdotool getwindowname "$window")
[[ "$name" == "Triangle " ]] || fail "caption is '$name'"

geometry() { xdotool getwindowgeometry --shell "$window"; }
eval "$(geometry)"
[[ "${WIDTH}x${HEIGHT}" == "270x275" ]] || fail "client area ${WIDTH}x${HEIGHT} instead of 270x275"
if [[ -z "$window_rect" ]]; then
  [[ "$X,$Y" == "156,42" ]] || fail "window at $X,$Y instead of 156,42"
else
  rect=$("$window_rect" | tr -d "\r") || fail "$window_rect failed"
  [[ "$rect" == "156 42 270 275" ]] ||
    fail "Windows puts the frame's top-left and sizes the client area at '$rect', not '156 42 270 275'"
  echo "ok: Windows says frame at 156,42 and client area 270x275; X window at $X,$Y"
fi

# Waits (briefly) until the window shows the snapshot's picture, then keeps
# the capture, and a diff image when they never match.
expect_picture() {
  local step=$1; shift
  "$snapshot" "$@" "$out/$step.expected.png" || { fail "$step: snapshot failed"; return; }
  shows_picture "$window" "$out" "$step" || failures=$((failures + 1))
}

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

resize() {
  xdotool windowsize "$window" "$1" "$2"
  for _ in $(seq 40); do
    eval "$(geometry)"
    [[ "${WIDTH}x${HEIGHT}" == "$1x$2" ]] && return
    sleep 0.05
  done
  fail "resize to $1x$2 left ${WIDTH}x${HEIGHT}"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

expect_picture prompt --clicks 0

# Resizing stretches the picture already on the surface; a click after it maps
# onto the new size while drawing into the surface of the first size.
resize 540 550
expect_picture resized-prompt --clicks 0 --size 540x550
click 270 275
expect_picture resized-click --clicks 1 --size 540x550

# Back at the designed size a click wipes the whole surface again.
resize 270 275
click 135 137
expect_picture one-click --clicks 1
click 20 250
expect_picture two-clicks --clicks 2

# Idle means idle: no more than 2 clock ticks (20 ms) of CPU over two seconds.
# In scripts/x86-vm's emulated machine, where code runs tens of times slower,
# wine's own few wake-ups cost more: there the limit is 20 ticks. A window
# that polled would use all 200.
idle_limit=2
[[ -n ${X86_VM_GUEST:-} ]] && idle_limit=20
before=$(cpu_ticks); sleep 2; after=$(cpu_ticks)
if (( after - before <= idle_limit )); then
  echo "ok: idle ($((after - before)) ticks in 2 s, at most $idle_limit)"
else
  fail "idle window used $((after - before)) CPU ticks in 2 s (at most $idle_limit)"
fi

"$close_window" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit $pid 5
trap - EXIT
if [[ -z "$exit_status" ]]; then
  kill $pid; fail "draw2d did not exit after WM_DELETE_WINDOW"
elif [[ "$exit_status" != 0 ]]; then
  fail "draw2d exited with status $exit_status: $(cat "$out/draw2d.stderr")"
else
  echo "ok: closed, exit status 0"
fi

(( failures == 0 )) || { echo "$failures failure(s); files in $out"; exit 1; }
echo "window test passed"
