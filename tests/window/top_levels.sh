# shellcheck shell=bash
# Sourced by the window scripts. top_levels: the viewable top-level windows,
# one "ID NAME" a line. A message box's WM_NAME is of a type xdotool's search
# cannot decode, so xwininfo lists them.
top_levels() {
  local id name
  while read -r id name; do
    [[ "$(xwininfo -id "$id" 2>/dev/null)" == *"Map State: IsViewable"* ]] && echo "$id $name"
  done < <(xwininfo -root -children 2>/dev/null |
           sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": (.*/\1 \2/p')
}
