#!/usr/bin/env bash
# Checks the Windows installer and the portable ZIP as a user gets them, under
# wine in a fresh 64-bit prefix of their own, with its 32-bit side, as on a
# 64-bit Windows: a silent install into the program folder of the package's
# kind, the installed snapshot against the golden picture, the Start menu
# entry (its target, and the window it opens), the uninstall entry and the
# installer's own key in the registry view of the package's kind, a silent
# uninstall that leaves the prefix's files and registry keys as they were
# before, then the ZIP's programs, licences and snapshot. Each part is a file
# of check/, with one job each: report.sh (outcomes and the last line),
# bytes.sh (PE and shell-link fields), prefix.sh (the prefix, its server and
# its state before and after), contents.sh (what both packages hold),
# installer.sh, registry.sh, start-menu.sh, uninstall.sh and zip.sh.
# The last line says passed, failed or not run, with why.
# Needs a display for the window (run it through scripts/with-xvfb).
# usage: check-package-windows.sh PLATFORM PACKAGE_DIR
#   PLATFORM     win64 or win32
#   PACKAGE_DIR  holding draw2d-*-PLATFORM.exe and draw2d-*-PLATFORM.zip
set -uo pipefail

usage() { echo "usage: check-package-windows.sh win64|win32 PACKAGE_DIR" >&2; exit 2; }
[[ $# -eq 2 && -d "$2" ]] || usage
platform=$1
package_dir=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
source_dir=$(realpath "$here/../..")
golden=$source_dir/tests/golden/triangle.png
source "$here/check/report.sh"
source "$here/check/bytes.sh"
source "$here/check/prefix.sh"
source "$here/check/contents.sh"
source "$here/check/registry.sh"
source "$here/check/start-menu.sh"
source "$here/check/uninstall.sh"
source "$here/check/installer.sh"
source "$here/check/zip.sh"
check="Windows package check ($platform)"

# What the platform decides: the programs' machine in their PE header, the
# loader that runs them, where a 64-bit Windows puts them, which registry
# view (/reg:32 or /reg:64 of reg.exe) holds their entries, and where they
# must not be.
case $platform in
  win64)
    machine_wanted=$((0x8664)) machine_name="a 64-bit program" program_wine=/usr/lib/wine/wine64
    program_files="Program Files" other_program_files="Program Files (x86)" view=64 other_view=32
    ;;
  win32)
    machine_wanted=$((0x14c)) machine_name="a 32-bit program" program_wine=/usr/lib/wine/wine
    program_files="Program Files (x86)" other_program_files="Program Files" view=32 other_view=64
    ;;
  *) usage ;;
esac
# Debian's wine64 and wine32 packages put the loaders there; the 64-bit one
# runs wine's own tools (reg, start, taskkill, wineboot).
wine=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
[[ -x $wine && -x $wine32 && -x $wineserver ]] || {
  not_run "$check" "no $wine, $wine32 or $wineserver: wine and its 32-bit side come from scripts/install-deps windows"
  exit 1
}
[[ -n "${DISPLAY:-}" ]] || { not_run "$check" "no DISPLAY: run it through scripts/with-xvfb"; exit 1; }

shopt -s nullglob
installers=("$package_dir"/draw2d-*-"$platform".exe)
zips=("$package_dir"/draw2d-*-"$platform".zip)
shopt -u nullglob
[[ ${#installers[@]} -eq 1 && ${#zips[@]} -eq 1 ]] ||
  { echo "$package_dir must hold one draw2d-*-$platform.exe and one draw2d-*-$platform.zip" >&2; exit 2; }
installer=${installers[0]} zip=${zips[0]}
version=${installer##*/draw2d-}
version=${version%-"$platform".exe}

# Wine makes a prefix's 32-bit side (syswow64, the 32-bit registry view, the
# 32-bit programs' folder in it) only when its 32-bit loader runs, and that
# needs a kernel that runs 32-bit x86 code. Some virtual machines' kernels
# run 64-bit code only (execve of an i386 program fails with ENOEXEC, and the
# shell exits with 126). A 64-bit package checked in a prefix copied from
# scripts/wine-prefix's template, which has that side, runs no 32-bit code;
# the 32-bit package, or a prefix wineboot must make, needs the loader: there
# the check runs in scripts/x86-vm's machine, as `make check-package-windows`
# runs it.
needs_32_bit_loader=yes
[[ $platform == win32 || -z ${DRAW2D_FRESH_WINE_PREFIX:-}${DRAW2D_WINE_TEMPLATE:-} ]] ||
  needs_32_bit_loader=""
status=0
[[ -z $needs_32_bit_loader ]] || "$wine32" --version >/dev/null 2>&1 || status=$?
((status != 126)) || {
  not_run "$check" "this machine's kernel runs no 32-bit x86 code (it cannot execute $wine32):" \
    "run the check through scripts/x86-vm, as make check-package-windows does"
  exit 0
}

# Everything wine writes stays in this folder (check/prefix.sh).
work=$(dirname "$package_dir")/package-check
mkdir -p "$work"
exec 9>"$work.lock"
flock -n 9 || { not_run "$check" "another check-package-windows.sh is using $work"; exit 1; }
use_own_prefix

finish() {
  stop_server
  ((failures > 0)) || remove_own_prefix
  verdict "$check" "the prefix and outputs are kept in $work"
  ((failures == 0)) || exit 1
}
trap finish EXIT

if fresh_prefix >"$work/wineboot.log" 2>&1; then
  ok "fresh wine prefix $WINEPREFIX"
else
  cat "$work/wineboot.log"
  fail "wineboot could not make the prefix"
  exit 1
fi
has_32_bit_side || exit 1
record_state_before

check_installer
check_zip
