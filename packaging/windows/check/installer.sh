# shellcheck shell=bash
# shellcheck disable=SC2154 # the installer, its version, work and the platform's facts are set by check-package-windows.sh, which sources this
# Part of check-package-windows.sh: the installer, from its silent run to its
# uninstaller's, checking each part it installs in turn.

# The installer is of the programs' kind: a 32-bit installer would not start
# on a 64-bit Windows without its 32-bit side, and a 64-bit one not at all on
# a 32-bit Windows.
check_installer_machine() {
  local machine
  machine=$(pe_machine "$installer")
  if [[ "$machine" == "$machine_wanted" ]]; then
    ok "$(basename "$installer") is $machine_name"
  else
    fail "$(basename "$installer") is not $machine_name (machine $(printf '0x%x' "$machine"))"
  fi
}

install_silently() {
  if run_program "$installer" /S; then
    ok "$(basename "$installer") /S exited with 0"
  else
    fail "$(basename "$installer") /S failed"
    return 1
  fi
}

# One Draw2D folder, in the program folder of the package's kind and nowhere
# else. Sets install_dir and install_dir_windows (C:\...); fails when there
# is no single one.
find_install_folder() {
  local folders strays
  shopt -s nullglob
  folders=("$WINEPREFIX/drive_c/$program_files"/Draw2D*)
  strays=("$WINEPREFIX/drive_c/$other_program_files"/Draw2D* "$WINEPREFIX"/drive_c/users/*/Documents/Draw2D*)
  shopt -u nullglob
  if [[ ${#folders[@]} -ne 1 ]]; then
    fail "no single Draw2D folder in C:\\$program_files: ${folders[*]:-none}"
    return 1
  fi
  if [[ "${folders[0]}" == "$WINEPREFIX/drive_c/$program_files/Draw2D" ]]; then
    ok "installed in C:\\$program_files\\Draw2D"
  else
    fail "installed in $(windows_path "${folders[0]}"), not C:\\$program_files\\Draw2D"
  fi
  install_dir=${folders[0]}
  install_dir_windows=$(windows_path "$install_dir")
  [[ ${#strays[@]} -eq 0 ]] || fail "installed in other places too: ${strays[*]}"
}

# From the installer's run to the uninstaller's; a step that leaves nothing to
# look at ends it. Sets installed_sums, the installed programs' checksums.
installed_sums=
check_installer() {
  check_installer_machine
  install_silently || return
  find_install_folder || return
  check_files "$install_dir" "$install_dir_windows" Uninstall.exe
  check_licence "$install_dir/LICENSE.txt" "$install_dir_windows\\LICENSE.txt"
  check_snapshot "$install_dir_windows\\draw2d-snapshot.exe" "$work/out/installed.png" \
    "installed draw2d-snapshot.exe"
  # shellcheck disable=SC2034 # zip.sh reads installed_sums
  installed_sums=$(program_sums "$install_dir")
  check_registry "$view" "$other_view" "$install_dir_windows" "$version"
  check_start_menu_entry "$install_dir_windows"
  [[ -z "$shortcut" ]] || check_shortcut_opens_window "$shortcut" "$install_dir_windows"
  check_uninstall "$install_dir" "$view"
}
