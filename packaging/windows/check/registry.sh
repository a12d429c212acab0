# shellcheck shell=bash
# Part of check-package-windows.sh: the installer's entries in the registry,
# in the view of the package's kind (32 or 64, reg.exe's /reg:) and not in
# the other.

# The uninstall entries naming Draw2D in a view of the registry.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_entries() {
  run_wine reg query "$uninstall_key" "/reg:$1" 2>/dev/null | tr -d '\r' |
    grep -i '\\Uninstall\\.*draw2d' | sed 's/^HKEY_LOCAL_MACHINE/HKLM/'
}
# The installer's own key, under its vendor's, holds the folder it installed.
own_key='HKLM\Software\The Draw2D developers\Draw2D'
own_key_folder() {
  run_wine reg query "$own_key" /ve "/reg:$1" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *(Default) *REG_SZ *//p'
}

# check_uninstall_entry VIEW FOLDER VERSION: one entry, in VIEW, naming the
# program, its version, its icon and the uninstaller in FOLDER (C:\...).
check_uninstall_entry() {
  local view=$1 folder=$2 version=$3 entries values problems uninstaller
  mapfile -t entries < <(uninstall_entries "$view")
  if [[ ${#entries[@]} -ne 1 ]]; then
    fail "no single uninstall entry for Draw2D under $uninstall_key in the ${view}-bit view: ${entries[*]:-none}"
    return
  fi
  values=$(run_wine reg query "${entries[0]}" "/reg:$view" | tr -d '\r')
  value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$values"; }
  problems=()
  [[ "$(value DisplayName)" == Draw2D* ]] || problems+=("DisplayName '$(value DisplayName)'")
  [[ "$(value DisplayVersion)" == "$version" ]] || problems+=("DisplayVersion '$(value DisplayVersion)'")
  [[ "$(value DisplayIcon)" == "$folder\\draw2d.exe" ]] ||
    problems+=("DisplayIcon '$(value DisplayIcon)'")
  uninstaller=$(value UninstallString)
  [[ "$uninstaller" == "\"$folder\\Uninstall.exe\"" ]] ||
    problems+=("UninstallString '$uninstaller'")
  if [[ ${#problems[@]} -eq 0 ]]; then
    ok "uninstall entry ${entries[0]} (${view}-bit view): $(value DisplayName) $(value DisplayVersion)," \
      "icon $(value DisplayIcon), uninstaller $uninstaller"
  else
    fail "uninstall entry ${entries[0]} (${view}-bit view): ${problems[*]}"
  fi
}

# check_registry VIEW OTHER_VIEW FOLDER VERSION: the uninstall entry and the
# installer's own key in VIEW, naming FOLDER; neither in OTHER_VIEW.
check_registry() {
  local view=$1 other_view=$2 folder=$3 version=$4 entries named
  check_uninstall_entry "$view" "$folder" "$version"
  mapfile -t entries < <(uninstall_entries "$other_view")
  if [[ ${#entries[@]} -eq 0 ]]; then
    ok "no uninstall entry in the ${other_view}-bit view"
  else
    fail "uninstall entry in the ${other_view}-bit view: ${entries[*]}"
  fi
  named=$(own_key_folder "$view")
  if [[ "$named" == "$folder" ]]; then
    ok "$own_key (${view}-bit view) names $named"
  else
    fail "$own_key (${view}-bit view) names '$named', not $folder"
  fi
  named=$(own_key_folder "$other_view")
  [[ -z "$named" ]] || fail "$own_key in the ${other_view}-bit view too, naming '$named'"
}
