# shellcheck shell=bash
# Sourced by the window scripts. wait_for_exit PID SECONDS: waits up to
# SECONDS for PID, a child of this shell, to end, and sets exit_status to its
# status, or to "" if it is still running. A variable, not output: `wait` in
# a command substitution's subshell cannot reap the parent's child.
wait_for_exit() {
  local pid=$1 attempt
  exit_status=""
  for ((attempt = 0; attempt < $2 * 20; attempt++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      # shellcheck disable=SC2034 # the callers read exit_status
      exit_status=$?
      return 0
    fi
    sleep 0.05
  done
}
