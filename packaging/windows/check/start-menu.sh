# shellcheck shell=bash
# Part of check-package-windows.sh: the Start menu entry the installer makes,
# read from its shell link, and the window it opens.

# The Start menu, for all users and for this one.
start_menus() {
  printf '%s\n' "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs
}
find_shortcuts() { start_menus | xargs -d '\n' -I{} find {} -iname "$1" 2>/dev/null; }

# Reading a shell link (.lnk): its fixed header, an optional item ID list, an
# optional LinkInfo with the target's local path, then optional strings (name,
# relative path, working folder, arguments, icon), each a length and UTF-16.
link_flags() { u32 "$1" 20; }
link_info_start() {
  local position=76
  (($(link_flags "$1") & 1)) && position=$((position + 2 + $(u16 "$1" 76)))
  echo "$position"
}
link_target() {
  local link=$1 flags position info_flags
  [[ $(u32 "$link" 0) == 76 ]] || { echo "not a shell link"; return 1; }
  flags=$(link_flags "$link")
  position=$(link_info_start "$link")
  ((flags & 2)) || { echo "no link information"; return 1; }
  info_flags=$(u32 "$link" $((position + 8)))
  ((info_flags & 1)) || { echo "no local path"; return 1; }
  printf '%s%s\n' "$(c_string "$link" $((position + $(u32 "$link" $((position + 16))))))" \
    "$(c_string "$link" $((position + $(u32 "$link" $((position + 24))))))"
}
# The string whose flag is FLAG (16 working folder, 64 icon); none if unset.
link_string() {
  local link=$1 wanted=$2 flags position flag length
  flags=$(link_flags "$link")
  ((flags & 128)) || return 1  # not Unicode: wine and Windows write Unicode links
  position=$(link_info_start "$link")
  ((flags & 2)) && position=$((position + $(u32 "$link" "$position")))
  for flag in 4 8 16 32 64; do
    ((flags & flag)) || continue
    length=$(u16 "$link" "$position")
    if ((flag == wanted)); then
      # Wine counts the terminating NUL too.
      tail -c +$((position + 3)) "$link" | head -c $((2 * length)) | iconv -f UTF-16LE -t UTF-8 |
        tr -d '\0'
      return 0
    fi
    position=$((position + 2 + 2 * length))
  done
  return 1
}

# check_start_menu_entry FOLDER: a shortcut named Draw2D whose target is
# FOLDER's draw2d.exe (C:\...), started in FOLDER. Sets shortcut to its
# path, or to nothing when there is no single one.
check_start_menu_entry() {
  local folder=$1 shortcuts problems target started icon
  shortcut=
  mapfile -t shortcuts < <(find_shortcuts Draw2D.lnk)
  if [[ ${#shortcuts[@]} -ne 1 ]]; then
    fail "no single Draw2D.lnk in the Start menu: ${shortcuts[*]:-none}"
    return
  fi
  shortcut=${shortcuts[0]}
  problems=()
  target=$(link_target "$shortcut")
  [[ "$target" == "$folder\\draw2d.exe" ]] || problems+=("points at '$target'")
  started=$(link_string "$shortcut" 16)
  [[ "$started" == "$folder" ]] || problems+=("starts the program in '$started'")
  # Without an icon of its own, a shortcut shows its target's.
  if icon=$(link_string "$shortcut" 64); then
    [[ "$icon" == "$folder\\draw2d.exe" ]] || problems+=("takes its icon from '$icon'")
  else
    icon="its target's"
  fi
  if [[ ${#problems[@]} -eq 0 ]]; then
    ok "Start menu entry $(windows_path "$shortcut") -> $target, started in its folder, icon $icon"
  else
    fail "Start menu entry $(windows_path "$shortcut") ${problems[*]}"
  fi
}

# check_shortcut_opens_window SHORTCUT FOLDER: opened through the shortcut as
# Explorer would, FOLDER's draw2d.exe shows its window; asked to close as
# Windows asks, it ends.
check_shortcut_opens_window() {
  local shortcut=$1 folder=$2 window pid program
  run_wine start "$(windows_path "$shortcut")" >/dev/null 2>&1 ||
    fail "start $(windows_path "$shortcut") failed"
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --name '^Triangle $' 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    fail "the Start menu entry opened no window captioned 'Triangle '"
    return
  fi
  pid=$(xdotool getwindowpid "$window" 2>/dev/null)
  program=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n 1)
  if [[ "$program" == "$folder\\draw2d.exe" ]]; then
    ok "the Start menu entry opened the installed draw2d.exe's window"
  else
    fail "the window 'Triangle ' belongs to '$program', not $folder\\draw2d.exe"
  fi
  run_wine taskkill /im draw2d.exe >/dev/null 2>&1 || fail "taskkill /im draw2d.exe failed"
  for _ in $(seq 100); do
    [[ -n "$pid" && -d /proc/$pid ]] || break
    sleep 0.1
  done
  if [[ -n "$pid" && -d /proc/$pid ]]; then
    fail "draw2d.exe did not end when asked to close"
    kill "$pid" 2>/dev/null
  else
    ok "draw2d.exe ended when asked to close"
  fi
}
