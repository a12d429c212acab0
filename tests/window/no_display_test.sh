#!/usr/bin/env bash
# Without a display draw2d says why on exactly one line of standard error,
# naming the display it was given, and exits 1; asked for --version it needs
# none, prints its name and the project's version on one line and exits 0.
# usage: no_display_test.sh DRAW2D VERSION
set -uo pipefail
draw2d=$1 version=$2

# A display number no X server listens on here.
number=90
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
silent=":$number"

failures=0
# expect NAME PATTERN ENV-ARGS...: draw2d run under `env ENV-ARGS` must exit 1
# with one line on standard error that matches PATTERN.
expect() {
  local name=$1 pattern=$2
  shift 2
  local stderr status
  # XDG_RUNTIME_DIR unset: a Wayland probe would complain about it on a line
  # of its own.
  stderr=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$@" \
    timeout 20 "$draw2d" 2>&1 >/dev/null)
  status=$?
  if [[ $status -ne 1 || $(printf '%s\n' "$stderr" | wc -l) -ne 1 || ! "$stderr" =~ $pattern ]]; then
    echo "FAIL $name: exit $status, expected 1 and one line matching '$pattern'; stderr:"
    printf '%s\n' "$stderr"
    failures=$((failures + 1))
  fi
}

expect "nothing set" '^draw2d: .*DISPLAY is not set'
expect "DISPLAY names no server" "^draw2d: cannot open a window on display \"$silent\" \\(SDL_Init: .+\\)$" \
  DISPLAY="$silent"

# Among other arguments too, which draw2d ignores.
for arguments in "--version" "--version extra" "extra --version"; do
  # shellcheck disable=SC2086 # each case is a list of words
  printed=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$draw2d" $arguments 2>&1)
  status=$?
  if [[ $status -ne 0 || "$printed" != "draw2d (Draw2D) $version" ]]; then
    echo "FAIL $arguments: exit $status and '$printed', expected 0 and 'draw2d (Draw2D) $version'"
    failures=$((failures + 1))
  fi
done
if [[ -w /dev/full ]]; then
  stderr=$(timeout 20 "$draw2d" --version 2>&1 >/dev/full)
  status=$?
  if [[ $status -ne 1 || "$stderr" != "draw2d: cannot write to standard output" ]]; then
    echo "FAIL --version into a full device: exit $status, '$stderr'"
    failures=$((failures + 1))
  fi
fi

[[ $failures -eq 0 ]] && echo "no-display test passed"
exit $((failures > 0))
