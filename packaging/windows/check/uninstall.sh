# shellcheck shell=bash
# shellcheck disable=SC2154 # wineserver is set by check-package-windows.sh, which sources this
# Part of check-package-windows.sh: the silent uninstall, and the prefix as it
# was before the install.

# check_uninstall FOLDER VIEW: FOLDER's uninstaller removes the folder, the
# Start menu entry and the uninstall entry in VIEW, and leaves C: and the
# registry as they were before the install.
check_uninstall() {
  local folder=$1 view=$2 folder_windows shortcuts entries
  folder_windows=$(windows_path "$folder")
  # The uninstaller copies itself into the temporary folder, starts the copy
  # and returns; the copy does the work. Under a server of its own, which ends
  # when the last program has, `wineserver -w` waits for the copy.
  stop_server
  if run_program "$folder_windows\\Uninstall.exe" /S; then
    ok "Uninstall.exe /S exited with 0"
  else
    fail "Uninstall.exe /S failed"
  fi
  timeout "$wine_limit" "$wineserver" -w || fail "the uninstaller's copy did not end within $wine_limit s"
  end_strays
  start_server

  [[ -e "$folder" ]] &&
    fail "$folder_windows is still there: $(cd "$folder" && find . | tr '\n' ' ')"
  mapfile -t shortcuts < <(find_shortcuts '*Draw2D*')
  [[ ${#shortcuts[@]} -eq 0 ]] || fail "left in the Start menu: ${shortcuts[*]}"
  mapfile -t entries < <(uninstall_entries "$view")
  [[ ${#entries[@]} -eq 0 ]] || fail "uninstall entry left: ${entries[*]}"
  if same_state_as_before; then
    ok "uninstalled: no install folder, Start menu entry or uninstall entry; C: and the registry as before the install"
  fi
}
