#!/usr/bin/env bash
# One example program run as its README says: with no output path it prints
# its usage and exits 2; with one it cannot write it says why, naming the
# path, and fails; with one it can it writes the very bytes of the
# expected.png beside its source. Options add what some examples promise too.
# usage: example_test.sh [--same-as FILE] [--count RRGGBB COUNTER] NAME EXPECTED WORK PROGRAM
#   --same-as FILE          expected.png must also be FILE's very bytes (a copy of a golden file)
#   --count RRGGBB COUNTER  the program's standard output must be the number of
#                           pixels of that colour in expected.png, as COUNTER
#                           (png-colour-count) reads it
#   NAME      the program's name, which starts its messages
#   EXPECTED  the examples/NAME/expected.png the picture must equal
#   WORK      a folder for its output, made afresh; a failing picture stays there
#   PROGRAM   the program, or the script that runs it under its emulator
set -uo pipefail
usage() { echo "usage: example_test.sh [--same-as FILE] [--count RRGGBB COUNTER] NAME EXPECTED WORK PROGRAM" >&2; exit 2; }
same_as='' colour='' counter=''
while [[ ${1:-} == --* ]]; do
  case $1 in
    --same-as) [[ $# -ge 2 ]] || usage; same_as=$2; shift 2 ;;
    --count) [[ $# -ge 3 ]] || usage; colour=$2 counter=$3; shift 3 ;;
    *) usage ;;
  esac
done
[[ $# -eq 4 ]] || usage
name=$1 expected=$2 work=$3 program=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
source "$(dirname "$0")/../scripts/failures.sh"
# Windows programs end their lines with CR LF.
first_line() { head -n 1 "$1" | tr -d '\r'; }

"$program" >"$work/usage.out" 2>"$work/usage.err"
status=$?
if ((status != 2)); then
  fail "$name: with no arguments it exited $status, not 2"
elif [[ $(first_line "$work/usage.err") != "usage: $name OUTPUT.png" ]]; then
  fail "$name: with no arguments its first line on standard error is '$(first_line "$work/usage.err")'"
else
  echo "ok: $name: with no arguments, its usage and status 2"
fi

unwritable=$work/missing/out.png
"$program" "$unwritable" >"$work/unwritable.out" 2>"$work/unwritable.err"
status=$?
if ((status == 0)); then
  fail "$name: writing into a missing folder, it exited 0"
elif [[ $(first_line "$work/unwritable.err") != "$name: $unwritable: "?* ]]; then
  fail "$name: writing into a missing folder, its first line on standard error is '$(first_line "$work/unwritable.err")'"
else
  echo "ok: $name: writing into a missing folder, status $status and '$(first_line "$work/unwritable.err")'"
fi

output=$work/$name.png
if ! "$program" "$output" >"$work/run.out" 2>"$work/run.err"; then
  fail "$name: it failed: $(cat "$work/run.err")"
elif [[ ! -f $output ]]; then
  fail "$name: it wrote no $output"
elif ! cmp "$expected" "$output"; then
  fail "$name: its picture $output differs from $expected; if the change is intended, re-record with scripts/record-golden"
else
  echo "ok: $name: the $(stat -c %s "$output") bytes of $expected"
fi

if [[ -n $same_as ]]; then
  if cmp "$same_as" "$expected"; then
    echo "ok: $name: $expected is $same_as"
  else
    fail "$name: $expected is not a copy of $same_as (scripts/record-golden copies it)"
  fi
fi

if [[ -n $counter ]]; then
  printed=$(first_line "$work/run.out")
  if ! counted=$("$counter" "$expected" "$colour" 2>&1 | tr -d '\r'); then
    fail "$name: counting $colour in $expected failed: $counted"
  elif [[ ! $counted =~ ^[1-9][0-9]*$ ]]; then
    fail "$name: $expected has no pixel of $colour to count ('$counted')"
  elif [[ $printed != "$counted" ]]; then
    fail "$name: it printed '$printed'; $expected has $counted pixels of $colour"
  else
    echo "ok: $name: printed $printed, the pixels of $colour in $expected"
  fi
fi

((failures == 0)) || exit 1
echo "example $name passed"
