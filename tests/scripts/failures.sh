# shellcheck shell=bash
# Sourced by the scripts that check many things in one run: `fail WHAT` says
# "FAIL: WHAT" and counts it in `failures`, so that a script carries on with
# its other checks and ends by that count.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
