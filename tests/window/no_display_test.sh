#!/usr/bin/env bash
# Without a display draw2d says why on one line of standard error and exits 1.
set -uo pipefail
draw2d=$1
stderr=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$draw2d" 2>&1 >/dev/null)
status=$?
echo "stderr: $stderr"
[[ $status -eq 1 ]] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
[[ $(printf '%s\n' "$stderr" | wc -l) -eq 1 && "$stderr" == "draw2d: "* ]] ||
  { echo "FAIL: expected one line starting 'draw2d: '"; exit 1; }
echo "no-display test passed"
