#!/usr/bin/env bash
# The same pictures, byte for byte, from every build of draw2d-snapshot: each
# build's PNGs must equal the committed golden files, whatever the processor,
# word size, byte order or system. Text, the triangle with its ticks and
# labels, and a stretched frame all follow from the arithmetic, the rasteriser
# and the PNG encoder, so any difference between the platforms shows here.
# usage: snapshot_same_bytes_test.sh GOLDEN_DIR SNAPSHOT [EMULATOR...]
#   GOLDEN_DIR  tests/golden, holding the files named below
#   SNAPSHOT    the draw2d-snapshot to run, with its emulator's command before
#               it when it is cross-built
set -uo pipefail
[[ $# -ge 2 ]] || { echo "usage: snapshot_same_bytes_test.sh GOLDEN_DIR SNAPSHOT [...]" >&2; exit 2; }
golden=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/failures.sh"

# Golden file, then the snapshot's arguments. scripts/record-golden writes the
# same list.
cases=(
  "prompt.png|--clicks 0"
  "triangle.png|--clicks 1"
  "three-clicks-517x389.png|--clicks 3 --size 517x389"
)
for entry in "${cases[@]}"; do
  file=${entry%%|*} args=${entry#*|}
  # shellcheck disable=SC2086  # each case is a list of arguments
  if ! "$@" $args "$work/$file"; then
    fail "$args: the snapshot failed"
  elif ! cmp "$golden/$file" "$work/$file"; then
    fail "$args: the PNG differs from $golden/$file"
  else
    echo "ok: $args: the $(stat -c %s "$work/$file") bytes of $file"
  fi
done

(( failures == 0 )) || exit 1
echo "snapshot same-bytes test passed"
