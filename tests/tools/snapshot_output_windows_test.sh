#!/usr/bin/env bash
# Where draw2d-snapshot.exe's picture lands under Windows rules, run under
# wine, and what is left on disk when it cannot land or the run is cut short.
# usage: snapshot_output_windows_test.sh SNAPSHOT_EXE FOLDER [REFERENCE_SNAPSHOT]
#   SNAPSHOT_EXE        the Windows program
#   FOLDER              for the wine prefix (kept between runs: making one
#                       takes a while) and the rows (made afresh)
#   REFERENCE_SNAPSHOT  a host draw2d-snapshot whose pictures the program's
#                       must equal; without it the program's own file is the
#                       reference for its other rows
# Under ctest the suite's shared wine session (WINEPREFIX and HOME set by the
# test preset, its wineserver kept running) is used as it is. Run by hand,
# without WINEPREFIX, the script makes a prefix and a home under FOLDER and
# starts and stops a wineserver of its own; either way nothing is written into
# the caller's home.
set -uo pipefail
exe=$(realpath "$1") folder=$(realpath -m "$2") reference_snapshot=${3:-}
# The loader of the program's kind, by the machine in its PE header: where
# Debian's wine64 and wine32 packages put them.
machine=$(od -An -tu2 -j $(($(od -An -tu4 -j 60 -N4 "$exe") + 4)) -N2 "$exe" 2>/dev/null | tr -d ' ')
case $machine in
  $((0x8664))) wine=/usr/lib/wine/wine64 ;;
  $((0x14c))) wine=/usr/lib/wine/wine ;;
  *) echo "$exe is neither an x86-64 nor an i386 Windows program (machine '$machine')"; exit 1 ;;
esac
wineserver=/usr/lib/wine/wineserver
[[ -x $wine && -x $wineserver ]] || { echo "no $wine or $wineserver (scripts/install-deps windows)"; exit 1; }

work=$folder/snapshot_output_windows
rm -rf "$work" && mkdir -p "$work" || exit 1
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
if [[ -n ${WINEPREFIX:-} ]]; then
  trap 'rm -rf "$work"' EXIT
else
  mkdir -p "$folder/home" "$folder/wine-prefix" || exit 1
  export WINEPREFIX=$folder/wine-prefix HOME=$folder/home
  export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
  "$wineserver" -p || { echo "cannot start a wineserver for $WINEPREFIX"; exit 1; }
  trap '"$wineserver" -k 2>/dev/null; "$wineserver" -w; rm -rf "$work"' EXIT
fi

source "$(dirname "$0")/../scripts/failures.sh"
skip() { echo "SKIPPED: $*"; }

snapshot() { "$wine" "$exe" "$@"; }
# A new prefix is made by the first run, which says so on stderr.
snapshot --help >/dev/null 2>&1 || { echo "$exe does not run under wine"; exit 1; }

# reference ARGS... FILE: the picture the rows must hold.
reference() {
  if [[ -n $reference_snapshot ]]; then "$reference_snapshot" "$@"; else snapshot "$@"; fi
}

# listing DIR: the names in DIR, one line, sorted.
listing() { (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ' | sed 's/ $//'); }

# Runs the snapshot with ARGS from inside ROW's folder, so a stray file would
# show up there. Sets $status, $stderr (without the CRs of Windows line
# ends) and $stdout_file.
run_in() {
  local row=$1
  shift
  stdout_file=$work/$(basename "$row").stdout
  stderr=$(cd "$row" && snapshot "$@" 2>&1 >"$stdout_file")
  status=$?
  stderr=${stderr//$'\r'/}
}

# expect WHAT STATUS STDERR LISTING ROW: after run_in. A STDERR ending in ": "
# names the path and the step; the system's reason must follow it.
expect() {
  local what=$1 want_status=$2 want_stderr=$3 want_listing=$4 row=$5
  [[ $status -eq $want_status ]] || fail "$what: exit status $status instead of $want_status"
  if [[ -z "$want_stderr" ]]; then
    [[ -z "$stderr" ]] || fail "$what: unexpected stderr: $stderr"
  elif [[ "$want_stderr" == *": " ]]; then
    [[ "$stderr" == "draw2d-snapshot: $want_stderr"[A-Za-z]* && "$stderr" != *"system error"* ]] ||
      fail "$what: stderr '$stderr' is not '$want_stderr' and the system's reason"
  else
    [[ "$stderr" == "draw2d-snapshot: $want_stderr" ]] ||
      fail "$what: stderr '$stderr' instead of '$want_stderr'"
  fi
  [[ "$(listing "$row")" == "$want_listing" ]] ||
    fail "$what: left '$(listing "$row")' instead of '$want_listing'"
  echo "checked: $what: exit status $status${stderr:+, \"$stderr\"}"
}

same_as_reference() { cmp -s "$1" "$work/reference.png"; }

new_row() {
  local row=$work/$1
  mkdir -p "$row"
  echo "$row"
}

# attributes ROW NAME: the file's attribute letters as Windows shows them.
attributes() {
  (cd "$1" && "$wine" cmd.exe /c attrib "$2" 2>/dev/null) | tr -d '\r' | sed 's/ *[A-Z]:\\.*//'
}

kinds() {
  reference "$work/reference.png" || { fail "the reference snapshot failed"; return; }
  local row name

  row=$(new_row new)
  run_in "$row" out.png
  expect "new file" 0 "" "out.png" "$row"
  same_as_reference "$row/out.png" || fail "new file: not the picture"

  row=$(new_row existing)
  echo old >"$row/out.png"
  run_in "$row" out.png
  expect "existing file" 0 "" "out.png" "$row"
  same_as_reference "$row/out.png" || fail "existing file: not the picture"

  # An attribute the replaced file had stays; wine keeps it in an extended
  # attribute, which not every file system under the row holds.
  row=$(new_row system-attribute)
  echo old >"$row/out.png"
  (cd "$row" && "$wine" cmd.exe /c attrib +s out.png >/dev/null 2>&1)
  if [[ "$(attributes "$row" out.png)" != *S* ]]; then
    skip "existing file's attributes: the file system here keeps no Windows attributes"
  else
    run_in "$row" out.png
    expect "existing file with the system attribute" 0 "" "out.png" "$row"
    same_as_reference "$row/out.png" || fail "system attribute: not the picture"
    [[ "$(attributes "$row" out.png)" == *S* ]] ||
      fail "system attribute: lost, now '$(attributes "$row" out.png)'"
  fi

  # wine shows a file without write permission as read-only, even to root.
  row=$(new_row read-only)
  echo old >"$row/out.png" && chmod 444 "$row/out.png"
  run_in "$row" out.png
  expect "read-only file" 2 "out.png: cannot replace the file: " "out.png" "$row"
  [[ "$(cat "$row/out.png")" == old && "$(stat -c %a "$row/out.png")" == 444 ]] ||
    fail "read-only file: changed"

  # Device names, plain, in a folder that does not exist, and in the device
  # namespace: nothing appears beside them.
  row=$(new_row devices)
  for name in NUL 'missing\NUL' '\\.\NUL'; do
    run_in "$row" "$name"
    expect "device $name" 0 "" "" "$row"
  done

  row=$(new_row stdout)
  run_in "$row" -
  expect "standard output to a file" 0 "" "" "$row"
  same_as_reference "$stdout_file" || fail "standard output to a file: not the picture"
  (cd "$row" && snapshot - 2>"$work/pipe.stderr" | cat >"$work/piped.png")
  status=${PIPESTATUS[0]}
  stderr=$(tr -d '\r' <"$work/pipe.stderr")
  expect "standard output to a pipe" 0 "" "" "$row"
  same_as_reference "$work/piped.png" || fail "standard output to a pipe: not the picture"

  row=$(new_row unicode)
  name="bild-ü-π.png"
  run_in "$row" "$name"
  expect "non-ASCII name" 0 "" "$name" "$row"
  same_as_reference "$row/$name" || fail "non-ASCII name: not the picture"

  # The message names the path as given, in UTF-8.
  row=$(new_row missing-folder)
  name="fehlt-ü/bild-π.png"
  run_in "$row" "$name"
  expect "missing folder" 2 "$name: cannot create a file in its folder: " "" "$row"

  row=$(new_row folder)
  mkdir "$row/sub"
  run_in "$row" sub
  expect "folder" 2 "sub: cannot write: it is a folder" "sub" "$row"

  # A 254-character name: with its folder, longer than the 260 characters
  # Windows allows a path without the \\?\ prefix.
  row=$(new_row long-name)
  name=$(printf 'n%.0s' $(seq 250)).png
  run_in "$row" "$name"
  expect "254-character name" 0 "" "$name" "$row"
  same_as_reference "$row/$name" || fail "254-character name: not the picture"
}

# wait_for_file PID DIR CHECK: waits while the run PID lives until a
# temporary file in DIR passes CHECK (-e: it is there; -s: it holds bytes).
# Bash's own globbing and tests, so the look starts no process.
wait_for_file() {
  local pid=$1 dir=$2 check=$3 file
  while kill -0 "$pid" 2>/dev/null; do
    for file in "$dir"/.draw2d-*; do
      test "$check" "$file" && return 0
    done
  done
  return 1
}

# wait_until_only DIR NAME: the wineserver closes a killed run's handles, and
# so removes its marked file, a moment after the run has gone: well under a
# second natively, several seconds in an emulated machine that is busy.
wait_until_only() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    [[ "$(listing "$1")" == "$2" ]] && return 0
    sleep 0.05
  done
  return 1
}

# cut_short SIGNAL CHECK: a large write to an existing out.png, sent SIGNAL
# once its temporary file passes CHECK; then only out.png may be left, old or
# new and whole. Succeeds when the run was cut short, leaving the old file.
cut_short() {
  local signal=$1 check=$2 row=$work/signals pid status
  echo old >"$row/out.png"
  # A shell starts background jobs with SIGINT ignored; the run must see the
  # signal as it would from a terminal.
  (cd "$row" && exec env --default-signal "$wine" "$exe" --size 4096x4096 out.png) \
    2>"$work/signal.stderr" &
  pid=$!
  wait_for_file "$pid" "$row" "$check" || {
    wait "$pid"
    echo "note: $signal: the run ended before its file was seen"
    return 1
  }
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null  # not the shell's report of a killed job
  status=$?
  wait_until_only "$row" out.png || fail "$signal: left '$(listing "$row")'"
  rm -f "$row"/.draw2d-*  # so that one stray does not fail every later try
  if cmp -s "$row/out.png" "$work/large.png"; then
    echo "note: $signal: exit status $status, the run had finished: out.png is the new picture"
    return 1
  fi
  cmp -s "$row/out.png" <(echo old) ||
    fail "$signal: out.png is neither the old file nor the whole picture"
  # Ended by the event, not by a failure it caused.
  [[ ! -s $work/signal.stderr ]] || fail "$signal: stderr '$(tr -d '\r' <"$work/signal.stderr")'"
  echo "checked: $signal while writing: exit status $status, left out.png as it was"
}

# wine turns SIGINT into the console's Ctrl+C event; its handler knows the
# file's name from before the file is made, so the event may come at once.
# SIGTERM and SIGKILL end the run at once, and leave nothing only once the
# file is marked for deletion, a moment after it is made: they wait for the
# first bytes. Each must cut a run short in one of five tries.
signals() {
  mkdir "$work/signals"
  reference --size 4096x4096 "$work/large.png" || { fail "the reference snapshot failed"; return; }
  local signal check
  for signal in INT:-e TERM:-s KILL:-s; do
    check=${signal#*:} signal=${signal%:*}
    for _ in 1 2 3 4 5; do
      cut_short "$signal" "$check" && continue 2
    done
    fail "$signal: no run cut short while writing in 5 tries"
  done
}

concurrent() {
  local row=$work/concurrent rounds=20
  mkdir "$row"
  if ! reference --size 600x600 --clicks 0 "$work/prompt.png" ||
    ! reference --size 600x600 --clicks 1 "$work/picture.png"; then
    fail "the reference snapshots failed"
    return
  fi
  local round first second status_first status_second
  for round in $(seq $rounds); do
    (cd "$row" && snapshot --size 600x600 --clicks 0 out.png) &
    first=$!
    (cd "$row" && snapshot --size 600x600 --clicks 1 out.png) &
    second=$!
    wait "$first"
    status_first=$?
    wait "$second"
    status_second=$?
    [[ $status_first -eq 0 && $status_second -eq 0 ]] ||
      fail "round $round: exit statuses $status_first and $status_second"
    cmp -s "$row/out.png" "$work/prompt.png" || cmp -s "$row/out.png" "$work/picture.png" ||
      fail "round $round: out.png is neither run's whole picture"
    [[ "$(listing "$row")" == out.png ]] || fail "round $round: left '$(listing "$row")'"
  done
  echo "checked: $rounds rounds of two writers"
}

kinds
signals
concurrent
((failures == 0)) || exit 1
echo "snapshot output test under wine passed"
