#!/usr/bin/env bash
# A start that fails, as a Windows user sees it: the program cannot open its
# window (its video driver is one SDL does not have), so it shows the reason
# in an error box titled with the application's title, waits until the box is
# dismissed, and ends with status 1, having printed the same reason on
# standard error.
#
# usage: startup_error_test.sh OUTPUT_DIR DRAW2D_COMMAND...
#   DRAW2D_COMMAND  how to start draw2d.exe: the wrapper that runs it under wine
set -uo pipefail

out=$1
shift
draw2d=("$@")
if [[ -z "${DISPLAY:-}" ]]; then
  echo "startup_error_test: no DISPLAY; run it through 'make test-windows', which starts Xvfb"
  exit 77
fi
rm -rf "$out" && mkdir -p "$out"
title="Draw2D"
expected="draw2d: cannot open a window (SDL_Init: nonexistent not available)"
source "$(dirname "$0")/../scripts/failures.sh"

source "$(dirname "$0")/top_levels.sh"
source "$(dirname "$0")/wait_for_exit.sh"

# The viewable top-level windows named NAME.
windows_named() {
  top_levels | awk -v name="$1" 'substr($0, index($0, " ") + 1) == name { print $1 }'
}

SDL_VIDEODRIVER=nonexistent "${draw2d[@]}" 2>"$out/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

box=""
for _ in $(seq 300); do
  box=$(windows_named "$title" | head -n 1)
  [[ -n "$box" ]] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$box" ]]; then
  fail "no box titled '$title' appeared; the program said: $(cat "$out/stderr")"
else
  echo "ok: a box titled '$title' appeared"
  import -window "$box" "$out/box.png" 2>/dev/null
  # The program waits for the user: still running while the box is up.
  sleep 1
  kill -0 $pid 2>/dev/null || fail "the program ended with its box still up"
  xdotool mousemove --window "$box" 3 3 windowfocus "$box" key Return
fi

wait_for_exit $pid 10
trap - EXIT
[[ -n "$exit_status" ]] || { kill $pid; fail "the program did not end after its box was dismissed"; }
[[ -z "$exit_status" || "$exit_status" == 1 ]] || fail "exit status $exit_status, not 1"
[[ -n "$(windows_named "$title")" ]] && fail "the box is still up"
line=$(tr -d '\r' <"$out/stderr" | grep -v '^[0-9a-f]*:err:' || true)
[[ "$line" == "$expected" ]] || fail "standard error holds '$line', not '$expected'"

(( failures == 0 )) || { echo "$failures failure(s); files in $out"; exit 1; }
echo "start-up error test passed"
