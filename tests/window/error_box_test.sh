#!/usr/bin/env bash
# Clicks the error box probe's window under X and looks at the error box its
# failing handler raises: a new window titled with the application's title,
# showing the error's text with a full stop, dismissed with Return, after which
# the loop goes on and the window closes cleanly.
#
# usage: error_box_test.sh CLOSE_WINDOW OUTPUT_DIR PROBE_COMMAND...
#
# PROBE_COMMAND is how to start error-box-probe: the program itself, or a
# wrapper and the program (a Windows build under wine).
#
# The box carries its text in pixels only, so the probe also shows reference
# boxes, with the expected text given verbatim, through the same backend on the
# same server: identical pixels mean identical text. Boxes with the text
# without its full stop, or with a comma for it, must differ, or the comparison
# could not tell.
set -uo pipefail

close_window=$1 out=$2
shift 2
probe=("$@")
if [[ -z "${DISPLAY:-}" ]]; then
  echo "error_box_test: no DISPLAY; run it through 'make test', which starts Xvfb"
  exit 77
fi
rm -rf "$out" && mkdir -p "$out"

title="Draw2D"
text="Floating point division by zero."
source "$(dirname "$0")/../scripts/failures.sh"

# Attempts at 0.1 s while waiting for a window to come or go: generous, for a
# loaded machine and for wine's start-up.
patience=300

source "$(dirname "$0")/top_levels.sh"
source "$(dirname "$0")/wait_for_exit.sh"

# new_windows BEFORE: the viewable top-level windows whose ids are not among
# BEFORE's lines.
new_windows() {
  top_levels | awk -v before="$1" \
    'BEGIN { n = split(before, ids, "\n"); for (i = 1; i <= n; i++) old[ids[i]] } !($1 in old)'
}

pid="" window="" stderr=/dev/null
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null' EXIT

# start_probe LABEL ARGS...: starts the probe and waits for its window.
start_probe() {
  local label=$1 before; shift
  stderr="$out/$label.stderr"
  before=$(top_levels | cut -d' ' -f1)
  "${probe[@]}" "$@" 2>"$stderr" &
  pid=$!
  window=""
  for _ in $(seq "$patience"); do
    window=$(new_windows "$before" | awk '/ Error box probe$/ && !found { print $1; found = 1 }')
    [[ -n "$window" ]] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "$label: the probe's window did not appear: $(cat "$stderr")"
  kill "$pid" 2>/dev/null
  pid=""
  return 1
}

# open_box LABEL: clicks the probe's window and waits for the one new window,
# the box; checks its title and puts pointer and focus on it, as a user
# reaching for it would. Without a window manager nothing else focuses it.
box=""
open_box() {
  local label=$1 before new
  before=$(top_levels | cut -d' ' -f1)
  xdotool mousemove --window "$window" 20 20 click 1
  box=""
  for _ in $(seq "$patience"); do
    new=$(new_windows "$before")
    if [[ -n "$new" ]]; then
      if (($(wc -l <<<"$new") > 1)); then
        fail "$label: more than one window appeared: $new"
        return 1
      fi
      box=${new%% *}
      local name=${new#* }
      if [[ "$name" == "$title" ]]; then
        echo "ok: $label appeared, titled '$title'"
      else
        fail "$label: the box is titled '$name', not '$title'"
      fi
      xdotool mousemove --window "$box" 3 3 windowfocus "$box"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      fail "$label: the probe ended (status $?) instead of showing a box: $(cat "$stderr")"
      pid=""
      return 1
    fi
    grep -q "^$title: " "$stderr" && break  # the backend's fallback: no box will come
    sleep 0.1
  done
  fail "$label: no box appeared after the click; the probe said: $(cat "$stderr")"
  # The backend prints the text when SDL cannot show a box. Under X, SDL draws
  # its box with core fonts, which a bare Xvfb lacks without xfonts-base.
  grep -q "^$title: " "$stderr" &&
    echo "(SDL could not show a box: does the X server have xfonts-base's fonts?)"
  return 1
}

# capture LABEL: the box's picture once drawing has settled: three captures in
# a row alike, and more than one colour.
capture() {
  local label=$1 previous="" same=0 current
  for attempt in $(seq "$patience"); do
    current="$out/$label.$((attempt % 2)).png"
    import -window "$box" "png:$current" 2>/dev/null || { sleep 0.1; continue; }
    if [[ -n "$previous" ]] && compare -metric AE "$previous" "$current" null: 2>/dev/null &&
       (($(identify -format '%k' "$current") > 1)); then
      if ((++same == 2)); then
        mv "$current" "$out/$label.png" && rm -f "$previous"
        return 0
      fi
    else
      same=0
    fi
    previous=$current
    sleep 0.1
  done
  fail "$label: the box's picture never settled"
  return 1
}

# differing FIRST SECOND: 0 for identical pictures, else how they differ; the
# differing pixels are marked in FIRST's .diff.png.
differing() {
  local sizes count
  sizes=$(identify -format '%wx%h ' "$1" "$2" 2>&1)
  count=$({ compare -metric AE "$1" "$2" "$out/$(basename "$1" .png).diff.png" >/dev/null; } 2>&1)
  if [[ "$sizes" =~ ^([0-9x]+)\ ([0-9x]+)\ $ && "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ]]; then
    echo "${BASH_REMATCH[1]} pixels, not ${BASH_REMATCH[2]}"
  elif [[ "$count" == 0 ]]; then
    echo 0
  else
    echo "$count pixels differ"
  fi
}

# expect_box LABEL REFERENCE: waits (briefly) for the box to show the
# reference's picture.
expect_box() {
  local label=$1 reference=$2 result=""
  for _ in $(seq 40); do
    import -window "$box" "png:$out/$label.png" 2>/dev/null
    result=$(differing "$out/$label.png" "$reference")
    [[ "$result" == "0" ]] && { rm -f "$out/$label.diff.png"; echo "ok: $label shows '$text'"; return; }
    sleep 0.1
  done
  fail "$label: $result, against the box showing '$text'; see $out/$label.png," \
       "$reference and $out/$label.diff.png"
}

# dismiss LABEL: Return closes the box.
dismiss() {
  local label=$1
  xdotool key Return
  for _ in $(seq "$patience"); do
    # awk reads to the end: under pipefail a reader leaving early (grep -q)
    # would fail the pipeline and pass for "not found".
    top_levels | awk -v id="$box" '$1 == id { found = 1 } END { exit !found }' ||
      { echo "ok: $label dismissed with Return"; return 0; }
    sleep 0.1
  done
  fail "$label: the box stayed after Return"
  return 1
}

# close_probe LABEL: WM_DELETE_WINDOW ends the loop, with exit status 0.
close_probe() {
  local label=$1
  [[ -n "$pid" ]] || return 1
  "$close_window" "$window" || fail "$label: could not send WM_DELETE_WINDOW"
  wait_for_exit "$pid" $((patience / 10))
  if [[ -z "$exit_status" ]]; then
    kill "$pid"
    fail "$label: the probe did not exit after WM_DELETE_WINDOW"
  elif [[ "$exit_status" != 0 ]]; then
    fail "$label: the probe exited with status $exit_status: $(cat "$stderr")"
  fi
  pid=""
}

# reference LABEL TEXT: a box showing TEXT directly, captured.
reference() {
  local label=$1
  start_probe "$label" --show "$2" && open_box "$label" && capture "$label" && dismiss "$label"
  [[ -n "$window" ]] && close_probe "$label"
}

reference reference "$text"
# Boxes that must not pass for it: the text without its full stop, and a text
# as long whose last character is another, so that more than the box's size
# tells them apart.
for control in "without-full-stop=${text%.}" "comma-for-full-stop=${text%.},"; do
  label=${control%%=*} control_text=${control#*=}
  reference "$label" "$control_text"
  [[ -f "$out/reference.png" && -f "$out/$label.png" ]] || continue
  result=$(differing "$out/$label.png" "$out/reference.png")
  if [[ "$result" == "0" ]]; then
    fail "the box showing '$control_text' looks the same: the pixels cannot tell the texts apart"
  else
    echo "ok: the box showing '$control_text' differs: $result"
  fi
done
((failures == 0)) || { echo "$failures failure(s); files in $out"; exit 1; }

# The application's own box, twice: the loop goes on after the first.
if start_probe handler; then
  for click in first second; do
    open_box "$click-box" || break
    expect_box "$click-box" "$out/reference.png"
    dismiss "$click-box" || break
  done
  close_probe handler
fi

((failures == 0)) || { echo "$failures failure(s); files in $out"; exit 1; }
echo "error box test passed"
