#!/usr/bin/env bash
# draw2d-snapshot as a user runs it: its arguments, its failures, and the
# README's picture, which must be what the command renders now.
# usage: snapshot_cli_test.sh DRAW2D_SNAPSHOT SOURCE_DIR
set -uo pipefail
snapshot=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_usage_error DESCRIPTION ARGS...: exit status 2, one line on stderr.
expect_usage_error() {
  local what=$1; shift
  local stderr status
  stderr=$("$snapshot" "$@" 2>&1 >/dev/null); status=$?
  [[ $status -eq 2 ]] || fail "$what: exit status $status instead of 2"
  [[ $(printf '%s\n' "$stderr" | wc -l) -eq 1 ]] || fail "$what: stderr not one line: $stderr"
  echo "ok: $what: $stderr"
}

"$snapshot" --help | grep -q -- "--clicks N" || fail "--help does not explain --clicks"
expect_usage_error "no output" --clicks 1
expect_usage_error "bad count" --clicks -1 "$work/x.png"
expect_usage_error "bad size" --size 12x "$work/x.png"
expect_usage_error "zero size" --size 0x10 "$work/x.png"
expect_usage_error "unknown option" --frobnicate "$work/x.png"
expect_usage_error "two outputs" "$work/a.png" "$work/b.png"
expect_usage_error "missing folder" "$work/missing/x.png"
[[ -z "$(ls "$work")" ]] || fail "failed runs left files: $(ls "$work")"

# A write that fails at the last step (renaming onto a folder) leaves neither a
# partial file nor a changed target, even for root.
mkdir "$work/target.png"
expect_usage_error "output is a folder" "$work/target.png"
[[ "$(ls "$work")" == "target.png" && -d "$work/target.png" ]] ||
  fail "the failed write left: $(ls "$work")"
rmdir "$work/target.png"

"$snapshot" "$work/now.png" || fail "snapshot failed"
differing=$(compare -metric AE "$work/now.png" "$source_dir/tests/golden/triangle.png" null: 2>&1)
[[ "$differing" == "0" ]] ||
  fail "tests/golden/triangle.png differs from a fresh snapshot in $differing pixels;" \
       "if the change is intended, record it: scripts/record-golden"
echo "ok: the snapshot matches tests/golden/triangle.png"

(( failures == 0 )) || exit 1
echo "snapshot CLI test passed"
