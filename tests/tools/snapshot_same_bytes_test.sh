#!/usr/bin/env bash
# The same pictures, byte for byte, from two builds of draw2d-snapshot: a
# cross-built one (run through its emulator) against the host's. Text, the
# triangle with its ticks and labels, and a stretched frame all follow from the
# arithmetic, the rasteriser and the PNG encoder, so any difference between
# the processors shows here.
# usage: snapshot_same_bytes_test.sh REFERENCE_SNAPSHOT SNAPSHOT
set -uo pipefail
reference=$1 snapshot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cases=(
  "--clicks 0"
  "--clicks 1"
  "--clicks 3 --size 517x389"
)
for args in "${cases[@]}"; do
  # shellcheck disable=SC2086  # each case is a list of arguments
  if ! "$reference" $args "$work/expected.png" || ! "$snapshot" $args "$work/actual.png"; then
    echo "FAIL: $args: a snapshot failed"
    failures=$((failures + 1))
  elif ! cmp "$work/expected.png" "$work/actual.png"; then
    echo "FAIL: $args: the PNGs differ"
    failures=$((failures + 1))
  else
    echo "ok: $args: $(stat -c %s "$work/actual.png") identical bytes"
  fi
done

(( failures == 0 )) || exit 1
echo "snapshot same-bytes test passed"
