#!/usr/bin/env bash
# Where draw2d-snapshot's picture lands, and what is left on disk when it
# cannot land or the run is cut short.
# usage: snapshot_output_test.sh DRAW2D_SNAPSHOT kinds|signals|concurrent [SIZE]
#   kinds       one row per kind of OUTPUT: exit status, stderr, what is left, mode
#   signals     SIGKILL, SIGTERM, SIGINT and SIGHUP during a large write
#   concurrent  two runs to one OUTPUT at once, many times
#   SIZE        the large write's picture, 4096x4096 unless given: a run under
#               an emulator, ten or more times slower, needs a smaller one
#               for a write of the same length
set -uo pipefail
snapshot=$(realpath "$1") part=$2 large=${3:-4096x4096}
work=$(mktemp -d)
chmod 755 "$work"  # an ordinary user's run needs to reach its rows
trap 'rm -rf "$work"' EXIT
umask 022
source "$(dirname "$0")/../scripts/failures.sh"
skip() { echo "SKIPPED: $*"; }

# listing DIR: the names in DIR, one line, sorted.
listing() { (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ' | sed 's/ $//'); }
# describe FILE: its kind, mode and owner, as stat says them.
describe() { stat -c '%F %a %U' "$1"; }

# Runs the snapshot with ARGS from inside ROW's folder, so a stray file would
# show up there. Sets $status, $stderr and $stdout_file.
run_in() {
  local row=$1; shift
  stdout_file=$work/$(basename "$row").stdout
  stderr=$(cd "$row" && "$@" 2>&1 >"$stdout_file"); status=$?
}

# expect ROW WHAT STATUS STDERR_PATTERN LISTING: after run_in.
expect() {
  local what=$1 want_status=$2 want_stderr=$3 want_listing=$4 row=$5
  [[ $status -eq $want_status ]] || fail "$what: exit status $status instead of $want_status"
  if [[ -z "$want_stderr" ]]; then
    [[ -z "$stderr" ]] || fail "$what: unexpected stderr: $stderr"
  else
    [[ "$stderr" == *"$want_stderr"* ]] || fail "$what: stderr '$stderr' lacks '$want_stderr'"
  fi
  [[ "$(listing "$row")" == "$want_listing" ]] ||
    fail "$what: left '$(listing "$row")' instead of '$want_listing'"
  echo "checked: $what: exit status $status${stderr:+, \"$stderr\"}"
}

same_as_reference() { cmp -s "$1" "$work/reference.png"; }

new_row() {
  local row=$work/$1
  mkdir -p "$row" && chmod 777 "$row"
  echo "$row"
}

kinds() {
  "$snapshot" "$work/reference.png" || { fail "the reference snapshot failed"; return; }
  local row

  row=$(new_row new)
  run_in "$row" "$snapshot" out.png
  expect "new file" 0 "" "out.png" "$row"
  same_as_reference "$row/out.png" || fail "new file: not the picture"
  [[ "$(describe "$row/out.png")" == "regular file 644 $(id -un)" ]] ||
    fail "new file: $(describe "$row/out.png")"

  row=$(new_row mode600)
  echo old >"$row/out.png" && chmod 600 "$row/out.png"
  run_in "$row" "$snapshot" out.png
  expect "existing mode 600" 0 "" "out.png" "$row"
  same_as_reference "$row/out.png" || fail "existing mode 600: not the picture"
  [[ "$(stat -c '%F %a' "$row/out.png")" == "regular file 600" ]] ||
    fail "existing mode 600: now $(describe "$row/out.png")"

  # A crash just after the rename must not leave an empty file under the old
  # name: the new picture reaches the disk first. Only a crash could show it,
  # so the system calls are watched instead.
  row=$(new_row durable)
  echo old >"$row/out.png"
  if command -v strace >/dev/null; then
    local trace=$work/durable.trace
    # LeakSanitizer cannot run under a tracer; the other rows look for leaks.
    run_in "$row" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      strace -f -qq -o "$trace" -e 'trace=/^(f(data)?sync|rename(at2?)?)$' "$snapshot" out.png
    expect "replacing a file, traced" 0 "" "out.png" "$row"
    same_as_reference "$row/out.png" || fail "replacing a file, traced: not the picture"
    local synced renamed
    synced=$(grep -n -m1 -E '\bf(data)?sync\(.*= 0$' "$trace" | cut -d: -f1)
    renamed=$(grep -n -m1 -E '\brename(at2?)?\(.*out\.png.*= 0$' "$trace" | cut -d: -f1)
    [[ -n $renamed ]] || fail "replacing a file: no rename onto out.png in the trace"
    [[ -n $synced && -n $renamed && $synced -lt $renamed ]] ||
      fail "replacing a file: no fsync before the rename: $(tr '\n' ';' <"$trace")"
  else
    skip "fsync before the rename: strace is not installed"
  fi

  # Read-only to the user who runs it, in a folder that user may write.
  row=$(new_row readonly)
  echo old >"$row/out.png"
  local as_user=() cannot=""
  if [[ $(id -u) -eq 0 ]]; then
    if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
      chmod 644 "$row/out.png"  # root's file, which nobody may read but not write
      as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
      # A checkout in root's home (mode 700) is closed to nobody; so is a cross
      # build's emulator script in it, which would fail with a shell's error.
      "${as_user[@]}" "$snapshot" --help >/dev/null 2>&1 ||
        cannot="user 'nobody' cannot run $snapshot (a folder on its path is closed to others)"
    else
      cannot="running as root without setpriv or a user 'nobody'"
    fi
  else
    chmod 444 "$row/out.png"
  fi
  if [[ -n "$cannot" ]]; then
    skip "read-only existing file: $cannot"
  else
    local before
    before=$(describe "$row/out.png")
    run_in "$row" "${as_user[@]}" "$snapshot" out.png
    expect "read-only existing" 2 "out.png: cannot replace the file: Permission denied" \
      "out.png" "$row"
    [[ "$(cat "$row/out.png")" == old && "$(describe "$row/out.png")" == "$before" ]] ||
      fail "read-only existing: changed to $(describe "$row/out.png")"
  fi

  row=$(new_row symlink)
  echo old >"$row/target.png" && chmod 640 "$row/target.png"
  ln -s target.png "$row/link.png"
  run_in "$row" "$snapshot" link.png
  expect "symlink to a file" 0 "" "link.png target.png" "$row"
  [[ -L "$row/link.png" && "$(readlink "$row/link.png")" == target.png ]] ||
    fail "symlink to a file: the link is gone"
  same_as_reference "$row/target.png" || fail "symlink to a file: target not the picture"
  [[ "$(stat -c %a "$row/target.png")" == 640 ]] || fail "symlink: target mode changed"

  row=$(new_row dangling)
  ln -s missing.png "$row/link.png"
  run_in "$row" "$snapshot" link.png
  expect "dangling symlink" 2 "link.png: not writing through a dangling symbolic link" \
    "link.png" "$row"

  row=$(new_row fifo)
  mkfifo "$row/pipe"
  timeout 60 cat "$row/pipe" >"$work/from-fifo.png" &  # gives up if no writer comes
  local reader=$!
  run_in "$row" "$snapshot" pipe
  wait "$reader"
  expect "FIFO" 0 "" "pipe" "$row"
  [[ -p "$row/pipe" ]] || fail "FIFO: no longer a FIFO"
  same_as_reference "$work/from-fifo.png" || fail "FIFO: the reader did not get the picture"

  # Devices made here, so the row checks that the name stays a device.
  row=$(new_row devices)
  if mknod "$row/null" c 1 3 2>/dev/null && mknod "$row/full" c 1 7 2>/dev/null; then
    run_in "$row" "$snapshot" null
    expect "character device (null)" 0 "" "full null" "$row"
    [[ -c "$row/null" ]] || fail "character device: replaced by $(describe "$row/null")"
    run_in "$row" "$snapshot" full
    expect "full character device" 2 "full: cannot write: No space left on device" \
      "full null" "$row"
    [[ -c "$row/full" ]] || fail "full device: replaced by $(describe "$row/full")"
  else
    rm -f "$row/null" "$row/full"
    skip "devices made with mknod: not permitted here; using /dev/null and /dev/full"
    run_in "$row" "$snapshot" /dev/null
    expect "/dev/null" 0 "" "" "$row"
    [[ -c /dev/null ]] || fail "/dev/null is no longer a device"
    run_in "$row" "$snapshot" /dev/full
    expect "/dev/full" 2 "/dev/full: cannot write: No space left on device" "" "$row"
  fi

  # A listening Unix socket; Debian's python3 plays the reader.
  row=$(new_row socket)
  if [[ -x /usr/bin/python3 ]]; then
    /usr/bin/python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(1)
server.settimeout(60)
connection, _ = server.accept()
with open(sys.argv[2], "wb") as out:
    while chunk := connection.recv(65536):
        out.write(chunk)
' "$row/sock" "$work/from-socket.png" &
    local listener=$!
    for _ in $(seq 500); do [[ -S "$row/sock" ]] && break; sleep 0.01; done
    run_in "$row" "$snapshot" sock
    wait "$listener"
    expect "socket" 0 "" "sock" "$row"
    [[ -S "$row/sock" ]] || fail "socket: no longer a socket"
    same_as_reference "$work/from-socket.png" || fail "socket: the reader did not get the picture"
  else
    skip "socket: no /usr/bin/python3 to listen on it"
  fi

  row=$(new_row stdout)
  run_in "$row" "$snapshot" -
  expect "standard output" 0 "" "" "$row"
  same_as_reference "$stdout_file" || fail "standard output: not the picture"
  row=$(new_row stdout-full)
  stderr=$(cd "$row" && "$snapshot" - 2>&1 >/dev/full); status=$?
  expect "standard output full" 2 "standard output: cannot write: No space left on device" \
    "" "$row"

  full_file_system

  row=$(new_row long-name)
  local name
  name=$(printf 'n%.0s' $(seq 250)).png  # 254 bytes; the limit is 255
  run_in "$row" "$snapshot" "$name"
  expect "254-byte name" 0 "" "$name" "$row"
  same_as_reference "$row/$name" || fail "254-byte name: not the picture"
}

# A regular file on a file system with no room: the old file stays as it was
# and no temporary file is left. Needs a private mount namespace.
full_file_system() {
  local row
  row=$(new_row tmpfs)
  local report
  # shellcheck disable=SC2016 # the inner shell expands its own arguments, $1 and $2
  report=$(unshare --mount bash -c '
    mount -t tmpfs -o size=64k tmpfs "$2" || exit 99
    cd "$2" && echo old >out.png
    dd if=/dev/zero of=filler bs=4k 2>/dev/null
    stderr=$("$1" out.png 2>&1); status=$?
    echo "$status|$stderr|$(ls -A | sort | tr "\n" " ")|$(cat out.png)"
  ' bash "$snapshot" "$row" 2>/dev/null)
  if [[ $? -ne 0 || -z "$report" ]]; then
    skip "full file system: cannot mount a small tmpfs here (needs root and a mount namespace)"
    return
  fi
  IFS='|' read -r status stderr left content <<<"$report"
  [[ $status -eq 2 ]] || fail "full file system: exit status $status instead of 2"
  [[ "$stderr" == *"out.png: cannot write: No space left on device"* ]] ||
    fail "full file system: stderr '$stderr'"
  [[ "$left" == "filler out.png " && "$content" == old ]] ||
    fail "full file system: left '$left' with out.png holding '$content'"
  echo "ok: full file system: $stderr"
}

# Waits until the run has its output file open in DIR, that is, is writing
# it, stops the run there and prints what the descriptor shows: "DIR/#123
# (deleted)" for an unnamed file, the temporary name otherwise. The caller
# signals the stopped run and continues it. The write lasts under a tenth of a
# second, so a look starts no process: on a loaded machine a look that started
# one (find) came too late five times running. The shell reads /proc itself,
# for a regular file open for writing beyond the standard streams, and names
# that one only once the run is stopped.
wait_until_writing() {
  local pid=$1 dir=$2 fd info flags seen state=""
  # A run in a mount namespace of its own (the named rows) shows its files
  # from the root of the file system they lie on where that is a mount of
  # its own, as a tmpfs /tmp is: /tmp/tmp.X/signals/f reads /tmp.X/signals/f.
  # The last two parts of the folder name it all the same.
  local folder=${dir%/*}
  folder=/${folder##*/}/${dir##*/}/
  # Until it ends; an ended child stays a zombie (state Z) until waited for.
  while read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" && [[ $state != Z ]]; do
    for fd in /proc/"$pid"/fd/*; do
      [[ -f $fd && ${fd##*/} -gt 2 ]] || continue
      # The whole of fdinfo in one read: read line by line under Debian 12's
      # own kernel, the second line was at times another field ("mnt_id:").
      info=""
      read -r -d '' info 2>/dev/null <"/proc/$pid/fdinfo/${fd##*/}"
      flags=${info#*$'\n'flags:}
      [[ $flags != "$info" ]] || continue
      flags=${flags%%$'\n'*}
      flags=${flags//[[:space:]]/}
      # Open for writing: O_WRONLY or O_RDWR.
      if [[ ! $flags =~ ^[0-7]+$ ]] || (((8#$flags & 3) == 0)); then continue; fi
      kill -STOP "$pid" 2>/dev/null || return 1
      seen=$(readlink "$fd")
      [[ $seen == *"$folder"* ]] && { echo "$seen"; return 0; }
      kill -CONT "$pid"
    done
  done
  return 1
}

# cut_short SIGNAL MOMENT HOW: a large write to an existing out.png, sent
# SIGNAL at MOMENT; then only out.png may be left, old or new and whole.
# HOW "named" hides /proc from the run, so that it cannot name an unnamed
# file at the end and writes under a random name instead, which the signal
# handler must remove.
cut_short() {
  local signal=$1 moment=$2 how=$3 row=$work/signals size=$large pid status seen="" missed=""
  echo old >"$row/out.png"
  # A shell starts background jobs with SIGINT ignored; the run must see the
  # signal as it would from a terminal.
  if [[ $how == named ]]; then
    unshare --mount sh -c 'mount -t tmpfs none /proc && exec env --default-signal "$@"' \
      sh "$snapshot" --size "$size" "$row/out.png" &
  else
    env --default-signal "$snapshot" --size "$size" "$row/out.png" &
  fi
  pid=$!
  case $moment in
    writing)
      seen=$(wait_until_writing "$pid" "$row") || missed=yes
      if [[ $how == named && "$seen" == *"(deleted)" ]]; then
        fail "$signal $how: the run wrote an unnamed file ($seen)"
      elif [[ $how == unnamed && "$seen" != *"(deleted)" ]]; then
        no_tmpfile=yes
      fi
      ;;
    early) sleep 0.0$((RANDOM % 10)) ;;
    late) sleep "$(printf '0.%02d' $((10 + RANDOM % 30)))" ;;
  esac
  kill -s "$signal" "$pid" 2>/dev/null  # unless it has finished already
  kill -CONT "$pid" 2>/dev/null         # stopped while writing; the signal comes first
  wait "$pid"; status=$?
  if [[ $status -ne $((128 + $(kill -l "$signal"))) && $status -ne 0 ]]; then
    fail "$signal $moment $how: exit status $status"
  fi
  if [[ $signal == KILL && ${no_tmpfile:-} == yes ]]; then
    skip "KILL $moment: this file system has no O_TMPFILE, so a named file may stay"
  else
    [[ "$(listing "$row")" == out.png ]] || fail "$signal $moment $how: left '$(listing "$row")'"
  fi
  cmp -s "$row/out.png" <(echo old) || same_as_reference "$row/out.png" ||
    fail "$signal $moment $how: out.png is neither the old file nor the whole picture"
  echo "checked: $signal $moment $how: exit status $status, left $(listing "$row")${seen:+, wrote $seen}"
  rm -f "$row"/.draw2d-*  # so that one stray does not fail every later row
  [[ -z "$missed" ]]
}

# cut_short_while_writing SIGNAL HOW: cut_short at the moment of writing. On
# a loaded machine the poll can miss the write; the run is then simply whole,
# which cut_short has checked, and the row is tried again.
cut_short_while_writing() {
  local try
  for try in 1 2 3 4 5; do
    cut_short "$1" writing "$2" && return
    echo "note: $1 $2: the run ended before the write was seen (try $try)"
  done
  fail "$1 $2: never saw the write in 5 tries"
}

signals() {
  mkdir "$work/signals"
  "$snapshot" --size "$large" "$work/reference.png" ||
    { fail "the reference snapshot failed"; return; }
  local signal moment
  for signal in KILL TERM INT HUP; do
    # Once at the moment of writing, twice at arbitrary moments of the run.
    cut_short_while_writing "$signal" unnamed
    for moment in early late; do
      cut_short "$signal" "$moment" unnamed
    done
  done
  # SIGKILL cannot be caught: with a named file it leaves that file behind,
  # which is why the unnamed one is used wherever the system allows.
  if unshare --mount sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
    for signal in TERM INT HUP; do
      cut_short_while_writing "$signal" named
    done
  else
    skip "signals with a named temporary file: cannot hide /proc (needs root)"
  fi
}

concurrent() {
  local row=$work/concurrent
  mkdir "$row"
  if ! "$snapshot" --size 600x600 --clicks 0 "$work/prompt.png" ||
    ! "$snapshot" --size 600x600 --clicks 1 "$work/picture.png"; then
    fail "the reference snapshots failed"
    return
  fi
  local round first second status_first status_second
  for round in $(seq 40); do
    "$snapshot" --size 600x600 --clicks 0 "$row/out.png" & first=$!
    "$snapshot" --size 600x600 --clicks 1 "$row/out.png" & second=$!
    wait "$first"; status_first=$?
    wait "$second"; status_second=$?
    [[ $status_first -eq 0 && $status_second -eq 0 ]] ||
      fail "round $round: exit statuses $status_first and $status_second"
    cmp -s "$row/out.png" "$work/prompt.png" || cmp -s "$row/out.png" "$work/picture.png" ||
      fail "round $round: out.png is neither run's whole picture"
    [[ "$(listing "$row")" == out.png ]] || fail "round $round: left '$(listing "$row")'"
  done
  echo "ok: 40 rounds of two writers"
}

case $part in
  kinds) kinds ;;
  signals) signals ;;
  concurrent) concurrent ;;
  *) echo "unknown part '$part'"; exit 2 ;;
esac
(( failures == 0 )) || exit 1
echo "snapshot output test ($part) passed"
