# Sourced by the window scripts. find_window: prints the id of the window
# captioned "Triangle " once it exists, waiting up to five seconds.
find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name '^Triangle $' 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
