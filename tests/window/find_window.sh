# shellcheck shell=bash
# Sourced by the window scripts. find_window: prints the id of the window
# captioned "Triangle " once it exists, waiting up to 30 seconds: a first
# window in a fresh wine prefix takes several.
find_window() {
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --name '^Triangle $' 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
