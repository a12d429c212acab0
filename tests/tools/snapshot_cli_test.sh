#!/usr/bin/env bash
# draw2d-snapshot as a user runs it: its arguments, its failures, and the
# README's picture, which must be what the command renders now.
# usage: snapshot_cli_test.sh DRAW2D_SNAPSHOT SOURCE_DIR VERSION
set -uo pipefail
snapshot=$1 source_dir=$2 version=$3
work=$(mktemp -d)
errors=$(mktemp)  # what a run wrote to stderr, outside the folder the runs write into
trap 'rm -rf "$work" "$errors"' EXIT
source "$(dirname "$0")/../scripts/failures.sh"

# expect_usage_error DESCRIPTION ARGS...: exit status 2, one line on stderr,
# ended by its newline. With $saying set, the line must contain it.
expect_usage_error() {
  local what=$1; shift
  local stderr status
  "$snapshot" "$@" 2>"$errors" >/dev/null; status=$?
  stderr=$(<"$errors")
  [[ $status -eq 2 ]] || fail "$what: exit status $status instead of 2"
  [[ $(tail -c 1 "$errors" | od -An -tx1) == " 0a" ]] ||
    fail "$what: stderr does not end with a newline"
  [[ $(printf '%s\n' "$stderr" | wc -l) -eq 1 ]] || fail "$what: stderr not one line: $stderr"
  [[ "$stderr" == *"${saying:-}"* ]] || fail "$what: '$stderr' does not say '$saying'"
  echo "ok: $what: $stderr"
}

# The accepted ranges are stated where a user looks: --help and the errors.
clicks_range="0 to 1000000" size_range="1 to 16384"
help=$("$snapshot" --help) || fail "--help exited with status $?"
for phrase in "--clicks N" "$clicks_range" "--size WxH" "$size_range" "'-'"; do
  [[ "$help" == *"$phrase"* ]] || fail "--help does not say '$phrase'"
done
[[ "$help" == *"--version"* ]] || fail "--help does not list --version"

# --version: the name and the project's version on one line, exit 0, whatever
# else is given; a line that cannot be written is an error.
for arguments in "--version" "--version --clicks 3" "$work/x.png --version"; do
  # shellcheck disable=SC2086 # each case is a list of words
  printed=$("$snapshot" $arguments) || fail "$arguments: exit status $?"
  printed=${printed//$'\r'/}  # Windows ends its text lines with CR LF
  [[ "$printed" == "draw2d-snapshot (Draw2D) $version" ]] ||
    fail "$arguments printed '$printed', not 'draw2d-snapshot (Draw2D) $version'"
done
if [[ -w /dev/full ]]; then
  stderr=$("$snapshot" --version 2>&1 >/dev/full); status=$?
  stderr=${stderr//$'\r'/}
  [[ $status -eq 2 && "$stderr" == "draw2d-snapshot: cannot write to standard output" ]] ||
    fail "--version into a full device: exit status $status, '$stderr'"
fi
expect_usage_error "no output" --clicks 1
saying=$clicks_range
for count in -1 1000001 1e3 ""; do
  expect_usage_error "count '$count'" --clicks "$count" "$work/x.png"
done
saying=$size_range
for size in 12x 0x10 16385x1 1x16385 10x-1 10*10; do
  expect_usage_error "size '$size'" --size "$size" "$work/x.png"
done
saying=""
"$snapshot" --size 16384x1 "$work/edge.png" || fail "the largest width was refused"
rm -f "$work/edge.png"
expect_usage_error "unknown option" --frobnicate "$work/x.png"
expect_usage_error "two outputs" "$work/a.png" "$work/b.png"
expect_usage_error "missing folder" "$work/missing/x.png"
[[ -z "$(ls "$work")" ]] || fail "failed runs left files: $(ls "$work")"

# A folder is refused, even for root, and left as it was.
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
