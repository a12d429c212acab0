#!/usr/bin/env bash
# Soak: many clicks, headless and real; memory must not grow and the window
# must keep answering. Run through `make soak` (it provides the X server).
# usage: soak.sh BUILD_DIR
set -uo pipefail
build=$1
probe=$build/bench/process_probe
snapshot=$build/tools/draw2d-snapshot
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null' EXIT
source "$(dirname "$0")/../tests/scripts/failures.sh"

# Headless: peak memory after 1,000 and after 100,000 clicks, the least of
# three runs each: the same run's peak moves by up to 200 kB from run to run
# with the pages the loader and the libraries happen to touch, while memory a
# click kept would show in every run.
peak_kb() {
  for _ in 1 2 3; do
    $probe --runs 1 -- "$snapshot" --clicks "$1" "$work/out.png" | tr ' =' '[\n*]' | sed -n 4p
  done | sort -n | head -1
}
read -r _ small < <(peak_kb 1000 | xargs echo x)
read -r _ large < <(peak_kb 100000 | xargs echo x)
echo "headless peak memory: ${small} kB after 1,000 clicks, ${large} kB after 100,000"
# An empty figure (a failed run) would count as 0 and pass.
if [[ ! "$small" =~ ^[0-9]+$ || ! "$large" =~ ^[0-9]+$ ]]; then
  fail "the headless runs gave no peak memory"
elif (( large > small + 256 )); then
  fail "memory grew by $((large - small)) kB"
fi

# Real: 1,000 clicks through the X server, checking after every 100 that the
# window still shows the right picture and answers.
"$snapshot" --clicks 1 "$work/expected.png"
"$build/draw2d" & pid=$!
source "$(dirname "$0")/../tests/window/find_window.sh"
window=$(find_window) || { echo "FAIL: no window"; exit 1; }
rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status"; }
xdotool mousemove --window "$window" 135 137 click 1
sleep 0.2
first_rss=$(rss_kb)
for batch in $(seq 10); do
  xdotool mousemove --window "$window" 135 137 click --repeat 100 --delay 1 1
  matched=""
  for _ in $(seq 40); do
    import -window "$window" "$work/window.png" 2>/dev/null
    if [[ $(compare -metric AE "$work/window.png" "$work/expected.png" null: 2>&1) == 0 ]]; then
      matched=yes; break
    fi
    sleep 0.05
  done
  [[ -n "$matched" ]] || fail "batch $batch: the window does not show the picture"
done
last_rss=$(rss_kb)
echo "window resident memory: ${first_rss} kB after 1 click, ${last_rss} kB after 1,001"
(( last_rss <= first_rss + 256 )) || fail "window memory grew by $((last_rss - first_rss)) kB"
kill -0 "$pid" || fail "draw2d died"

(( failures == 0 )) || exit 1
echo "soak passed"
