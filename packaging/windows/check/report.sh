# shellcheck shell=bash
# Part of check-package-windows.sh: each check's outcome, and the run's
# verdict as its last line. A step that could not run says "not run" and
# why, never "passed".

checks=0
failures=0
ok() { echo "ok: $*"; checks=$((checks + 1)); }
fail() { echo "FAIL: $*"; checks=$((checks + 1)) failures=$((failures + 1)); }

# verdict WHAT [KEPT]: the last line, passed or failed, with the count; KEPT
# names what a failure leaves to look at.
verdict() {
  if ((failures == 0)); then
    echo "$1: passed, $checks checks"
  else
    echo "$1: failed, $failures of $checks checks${2:+; $2}"
  fi
}

# not_run WHAT WHY: the last line of a check that could not do its work.
not_run() { echo "not run: $1: $2"; }
