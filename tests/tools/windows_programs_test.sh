#!/usr/bin/env bash
# Each Windows program is one file a user can copy anywhere: it may import only
# the DLLs every Windows installation has, none of the compiler's runtime, of
# zlib, libpng, FreeType or SDL2. Checks the subsystem too (the window program
# opens no console, the snapshot command is a console program), and the
# resources Windows reads: the icon, the version shown in Explorer, and the
# manifest declaring per-monitor DPI awareness, without which Windows would
# stretch the window's exact pixels on a high-density display.
# usage: windows_programs_test.sh OBJDUMP WINDRES VERSION PROGRAM.exe:SUBSYSTEM...
#   SUBSYSTEM is "gui" or "console".
set -uo pipefail
objdump=$1 windres=$2 version=$3; shift 3
source "$(dirname "$0")/../scripts/failures.sh"

# Windows' own DLLs, lower case: the kernel, user interface, graphics and
# shell libraries, the C runtime Windows ships, and the API sets.
own='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|version|setupapi|winmm|'
own+='cfgmgr32|ntdll|shlwapi|comdlg32|comctl32|dwmapi|uxtheme|msvcrt|ucrtbase|ws2_32|bcrypt|'
own+='api-ms-win-[a-z0-9-]+)\.dll$'

for entry in "$@"; do
  program=${entry%:*} want=${entry##*:}
  dump=$("$objdump" -p "$program") || { fail "$program: objdump failed"; continue; }
  mapfile -t dlls < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | tr '[:upper:]' '[:lower:]' | sort -u)
  ((${#dlls[@]} > 0)) || fail "$program: no imports found (not a PE file?)"
  for dll in "${dlls[@]}"; do
    [[ $dll =~ $own ]] || fail "$(basename "$program") imports $dll, which Windows does not have"
  done
  subsystem=$(sed -n 's/^Subsystem\s\+[0-9a-f]\+\s\+(\(.*\))$/\1/p' <<<"$dump")
  case $want in
    gui) [[ $subsystem == "Windows GUI" ]] || fail "$(basename "$program"): subsystem '$subsystem'" ;;
    console) [[ $subsystem == "Windows CUI" ]] || fail "$(basename "$program"): subsystem '$subsystem'" ;;
    *) fail "unknown subsystem '$want' for $program" ;;
  esac
  echo "checked: $(basename "$program") ($subsystem) imports ${dlls[*]}"

  resources=$("$windres" --input "$program" --output-format rc 2>/dev/null) ||
    { fail "$program: windres cannot read its resources"; continue; }
  grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "$(basename "$program"): no icon"
  grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
    fail "$(basename "$program"): no version information for $version"
  grep -q 'RT_MANIFEST' <<<"$resources" || fail "$(basename "$program"): no manifest"
  if ! grep -q 'dpiAwareness.*PerMonitorV2' <<<"$resources" || ! grep -q 'dpiAware.*true/pm' <<<"$resources"; then
    fail "$(basename "$program"): the manifest does not declare per-monitor DPI awareness"
  fi
  echo "checked: $(basename "$program") carries its icon, version $version and DPI-aware manifest"
done
((failures == 0)) || exit 1
echo "windows programs test passed"
