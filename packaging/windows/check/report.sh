# shellcheck shell=bash
# shellcheck disable=SC2154 # source_dir is set by check-package-windows.sh, which sources this
# Part of check-package-windows.sh: each check's outcome, and the run's
# verdict as its last line. A step that could not run says "not run" and
# why, never "passed". A check that fails says so through fail, which
# counts it in failures; one that passes through ok.

source "$source_dir/tests/scripts/failures.sh"
passes=0
ok() { echo "ok: $*"; passes=$((passes + 1)); }

# verdict WHAT [KEPT]: the last line, passed or failed, with the count; KEPT
# names what a failure leaves to look at.
verdict() {
  local checks=$((passes + failures))
  if ((failures == 0)); then
    echo "$1: passed, $checks checks"
  else
    echo "$1: failed, $failures of $checks checks${2:+; $2}"
  fi
}

# not_run WHAT WHY: the last line of a check that could not do its work.
not_run() { echo "not run: $1: $2"; }
