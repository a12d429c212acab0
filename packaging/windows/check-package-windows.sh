#!/usr/bin/env bash
# Checks the Windows installer and the portable ZIP as a user gets them, under
# wine in a fresh 64-bit prefix of their own, with its 32-bit side, as on a
# 64-bit Windows: a silent install into the program folder of the package's
# kind, the installed snapshot against the golden picture, the Start menu
# entry (its target, and the window it opens), the uninstall entry and the
# installer's own key in the registry view of the package's kind, a silent
# uninstall that leaves the prefix's files and registry keys as they were
# before, then the ZIP's programs, licences and snapshot.
# Needs a display for the window (run it through scripts/with-xvfb).
# usage: check-package-windows.sh PLATFORM PACKAGE_DIR
#   PLATFORM     win64 or win32
#   PACKAGE_DIR  holding draw2d-*-PLATFORM.exe and draw2d-*-PLATFORM.zip
set -uo pipefail

usage() { echo "usage: check-package-windows.sh win64|win32 PACKAGE_DIR" >&2; exit 2; }
[[ $# -eq 2 && -d "$2" ]] || usage
platform=$1
package_dir=$(realpath "$2")
source_dir=$(realpath "$(dirname "$0")/../..")
golden=$source_dir/tests/golden/triangle.png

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
[[ -x $wine && -x $wine32 && -x $wineserver ]] ||
  { echo "no $wine, $wine32 or $wineserver: wine and its 32-bit side come from scripts/install-deps windows" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run it through scripts/with-xvfb" >&2; exit 1; }

shopt -s nullglob
installers=("$package_dir"/draw2d-*-"$platform".exe)
zips=("$package_dir"/draw2d-*-"$platform".zip)
shopt -u nullglob
[[ ${#installers[@]} -eq 1 && ${#zips[@]} -eq 1 ]] ||
  { echo "$package_dir must hold one draw2d-*-$platform.exe and one draw2d-*-$platform.zip" >&2; exit 2; }
installer=${installers[0]} zip=${zips[0]}
version=${installer##*/draw2d-}
version=${version%-"$platform".exe}

# Little-endian numbers in a file: FILE OFFSET.
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# Wine makes a prefix's 32-bit side (syswow64, the 32-bit registry view, the
# 32-bit programs' folder in it) only when its 32-bit loader runs, and that
# needs a kernel that runs 32-bit x86 code. Some virtual machines' kernels
# run 64-bit code only (execve of an i386 program fails with ENOEXEC, and the
# shell exits with 126): there the check runs in scripts/x86-vm's machine, as
# `make check-package-windows` runs it, since without that side neither a
# 32-bit package nor a 64-bit installer's choice of folder can be checked.
"$wine32" --version >/dev/null 2>&1
[[ $? -ne 126 ]] || {
  echo "this machine's kernel runs no 32-bit x86 code (it cannot execute $wine32):" \
    "run the check through scripts/x86-vm, as make check-package-windows does" >&2
  exit 1
}

# Everything wine writes stays in this folder: the prefix, and the home and
# XDG folders it would otherwise fill with menus, caches and settings.
work=$(dirname "$package_dir")/package-check
mkdir -p "$work"
exec 9>"$work.lock"
flock -n 9 || { echo "another check-package-windows.sh is using $work" >&2; exit 1; }
export WINEPREFIX=$work/prefix
export HOME=$work/home
export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
export XDG_RUNTIME_DIR=$work/runtime
export WINEDEBUG=-all
# Wine must neither write menu entries into the desktop nor offer to download
# its .NET and HTML engines.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
unset WINEARCH WINESERVER WINELOADER

# A server left by an interrupted run goes with its prefix.
[[ -d "$WINEPREFIX" ]] && { "$wineserver" -k 2>/dev/null; "$wineserver" -w; }
rm -rf "$WINEPREFIX" "$HOME" "$XDG_RUNTIME_DIR" "$work/out"
mkdir -p "$HOME" "$work/out"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Our own server, kept up between the many short wine runs below. It and the
# services wineboot starts must hold neither our output nor our lock open.
start_server() { "$wineserver" -p </dev/null >/dev/null 2>&1 9>&-; }
# A program of this prefix that was starting as its server went down (a
# service's driver host, say) waits for a server forever; such are ended by
# their process ids.
end_strays() {
  local process
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/exe" 2>/dev/null) == /usr/lib/wine/* ]] &&
      tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      kill -KILL "${process#/proc/}" 2>/dev/null
  done
}
stop_server() { "$wineserver" -k 2>/dev/null; "$wineserver" -w; end_strays; }
finish() {
  stop_server
  if ((failures == 0)); then
    # The prefix is 700 MB, mostly wine's own files.
    rm -rf "$WINEPREFIX" "$HOME" "$XDG_RUNTIME_DIR" "$work/out" "$work/wineboot.log"
    echo "Windows package check passed"
  else
    echo "$failures failure(s); the prefix and outputs are kept in $work"
    exit 1
  fi
}
trap finish EXIT

# Wine runs whatever it is given for at most this long: a silent installer
# that stops at a question would otherwise hang the check. In scripts/x86-vm's
# emulated machine, tens of times slower, exporting a hive alone takes
# minutes.
wine_limit=120
[[ -n ${X86_VM_GUEST:-} ]] && wine_limit=900
run_wine() { timeout "$wine_limit" "$wine" "$@" </dev/null 9>&-; }
# The package's own programs, by the loader of their kind.
run_program() { timeout "$wine_limit" "$program_wine" "$@" </dev/null 9>&-; }
# C:\... for a file in the prefix's drive C, Z:\... for any other.
windows_path() {
  local path=$1
  if [[ "$path" == "$WINEPREFIX/drive_c/"* ]]; then
    path=C:/${path#"$WINEPREFIX/drive_c/"}
  else
    path=Z:$path
  fi
  printf '%s' "${path//\//\\}"
}

# What the prefix holds: its files and its registry keys, taken before the
# install and after the uninstall. Not the temporary folders, nor the compiled
# .inf files wine's device set-up writes when it gets round to it.
list_files() {
  (cd "$WINEPREFIX/drive_c" &&
    find . -path '*/Temp' -prune -o ! -path './windows/inf/*.pnf' -print | LC_ALL=C sort)
}
list_keys() {
  local hive
  for hive in HKLM HKCU; do
    rm -f "$work/out/$hive.reg"
    run_wine reg export "$hive\\Software" "$(windows_path "$work/out/$hive.reg")" >/dev/null 2>&1 ||
      fail "reg export $hive\\Software"
  done
  # The exports are UTF-16. What counts: every key, and every value that names
  # Draw2D. Not the keys wine keeps only while a server runs, nor the network
  # cards it enters when it gets round to them.
  cat "$work/out/HKLM.reg" "$work/out/HKCU.reg" 2>/dev/null | iconv -f UTF-16 -t UTF-8 |
    tr -d '\r' | grep -i -e '^\[' -e 'draw2d' |
    grep -v -F -e '[HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters' -e "\\NetworkCards\\" |
    LC_ALL=C sort >"$1"
}

# What both packages hold; the installer adds its uninstaller.
expected_files=(draw2d.exe draw2d-snapshot.exe README.md docs/triangle.png LICENSE.txt
                licenses/SDL2.txt licenses/FreeType.txt licenses/libpng.txt licenses/zlib.txt
                licenses/MinGW-w64.txt)
check_files() {
  local folder=$1 what=$2 file missing=()
  shift 2
  local files=("${expected_files[@]}" "$@")
  for file in "${files[@]}"; do
    [[ -s "$folder/$file" ]] || missing+=("$file")
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    ok "$what holds ${files[*]}"
  else
    fail "$what lacks ${missing[*]}"
  fi
}

# The licence: ours and the typeface's, in full, and the FreeType credit.
check_licence() {
  local file=$1 what=$2 text missing=()
  text=$(tr -d '\r' 2>/dev/null <"$file")
  [[ "$text" == *"Permission is hereby granted, free of charge"*"copies or substantial portions of the Software."* ]] ||
    missing+=("the Expat licence")
  [[ "$text" == *"License: bitstream-vera"*"the Font Software"*"contact: fonts at gnome dot"* ]] ||
    missing+=("the Bitstream Vera licence")
  [[ "$text" == *"The FreeType Project"* ]] || missing+=("the FreeType credit")
  if [[ ${#missing[@]} -eq 0 ]]; then
    ok "$what holds the Expat and Bitstream Vera licences and the FreeType credit"
  else
    fail "$what lacks $(printf '%s; ' "${missing[@]}" | sed 's/; $//')"
  fi
}

# A packaged draw2d-snapshot.exe, run where the package put it, draws the
# golden picture.
check_snapshot() {
  local program=$1 output=$2 what=$3 differing
  rm -f "$output"
  if ! run_program "$program" "$(windows_path "$output")" >"$output.log" 2>&1; then
    fail "$what failed: $(tr -d '\r' <"$output.log")"
    return
  fi
  differing=$(compare -metric AE "$output" "$golden" null: 2>&1)
  if [[ "$differing" == "0" ]]; then
    ok "$what draws the golden picture"
  else
    fail "$what's picture differs from $golden: $differing"
  fi
}

# The uninstall entries naming Draw2D in a view of the registry (32 or 64).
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

# The Start menu, for all users and for this one.
start_menus() {
  printf '%s\n' "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs
}
find_shortcuts() { start_menus | xargs -d '\n' -I{} find {} -iname "$1" 2>/dev/null; }

# Reading a shell link (.lnk): its fixed header, an optional item ID list, an
# optional LinkInfo with the target's local path, then optional strings (name,
# relative path, working folder, arguments, icon), each a length and UTF-16.
c_string() { tail -c +$(($2 + 1)) "$1" | tr '\0' '\n' | head -n 1; }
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

# --- The installer ---------------------------------------------------------

# From the installer's run to the uninstaller's; a step that leaves nothing to
# look at ends it. Sets installed_sums, the installed programs' checksums.
installed_sums=
check_installer() {
  local machine folders strays install_dir install_dir_windows entries values problems
  local uninstaller shortcuts shortcut target folder icon window pid program

  # The installer is of the programs' kind: a 32-bit installer would not
  # start on a 64-bit Windows without its 32-bit side, and a 64-bit one not at
  # all on a 32-bit Windows.
  machine=$(u16 "$installer" $(($(u32 "$installer" 60) + 4)))
  if [[ "$machine" == "$machine_wanted" ]]; then
    ok "$(basename "$installer") is $machine_name"
  else
    fail "$(basename "$installer") is not $machine_name (machine $(printf '0x%x' "$machine"))"
  fi
  if run_program "$installer" /S; then
    ok "$(basename "$installer") /S exited with 0"
  else
    fail "$(basename "$installer") /S failed"
    return
  fi

  shopt -s nullglob
  folders=("$WINEPREFIX/drive_c/$program_files"/Draw2D*)
  strays=("$WINEPREFIX/drive_c/$other_program_files"/Draw2D* "$WINEPREFIX"/drive_c/users/*/Documents/Draw2D*)
  shopt -u nullglob
  if [[ ${#folders[@]} -ne 1 ]]; then
    fail "no single Draw2D folder in C:\\$program_files: ${folders[*]:-none}"
    return
  fi
  if [[ "${folders[0]}" == "$WINEPREFIX/drive_c/$program_files/Draw2D" ]]; then
    ok "installed in C:\\$program_files\\Draw2D"
  else
    fail "installed in $(windows_path "${folders[0]}"), not C:\\$program_files\\Draw2D"
  fi
  install_dir=${folders[0]}
  install_dir_windows=$(windows_path "$install_dir")
  [[ ${#strays[@]} -eq 0 ]] || fail "installed in other places too: ${strays[*]}"
  check_files "$install_dir" "$install_dir_windows" Uninstall.exe
  check_licence "$install_dir/LICENSE.txt" "$install_dir_windows\\LICENSE.txt"
  check_snapshot "$install_dir_windows\\draw2d-snapshot.exe" "$work/out/installed.png" \
    "installed draw2d-snapshot.exe"
  installed_sums=$(cd "$install_dir" && sha256sum draw2d.exe draw2d-snapshot.exe 2>/dev/null)

  # The uninstall entry names the program, its version, its icon and the
  # uninstaller; in the registry view of the program's kind, where Windows
  # lists it, and not in the other.
  mapfile -t entries < <(uninstall_entries "$view")
  if [[ ${#entries[@]} -eq 1 ]]; then
    values=$(run_wine reg query "${entries[0]}" "/reg:$view" | tr -d '\r')
    value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$values"; }
    problems=()
    [[ "$(value DisplayName)" == Draw2D* ]] || problems+=("DisplayName '$(value DisplayName)'")
    [[ "$(value DisplayVersion)" == "$version" ]] || problems+=("DisplayVersion '$(value DisplayVersion)'")
    [[ "$(value DisplayIcon)" == "$install_dir_windows\\draw2d.exe" ]] ||
      problems+=("DisplayIcon '$(value DisplayIcon)'")
    uninstaller=$(value UninstallString)
    [[ "$uninstaller" == "\"$install_dir_windows\\Uninstall.exe\"" ]] ||
      problems+=("UninstallString '$uninstaller'")
    if [[ ${#problems[@]} -eq 0 ]]; then
      ok "uninstall entry ${entries[0]} (${view}-bit view): $(value DisplayName) $(value DisplayVersion)," \
        "icon $(value DisplayIcon), uninstaller $uninstaller"
    else
      fail "uninstall entry ${entries[0]} (${view}-bit view): ${problems[*]}"
    fi
  else
    fail "no single uninstall entry for Draw2D under $uninstall_key in the ${view}-bit view: ${entries[*]:-none}"
  fi
  mapfile -t entries < <(uninstall_entries "$other_view")
  if [[ ${#entries[@]} -eq 0 ]]; then
    ok "no uninstall entry in the ${other_view}-bit view"
  else
    fail "uninstall entry in the ${other_view}-bit view: ${entries[*]}"
  fi
  folder=$(own_key_folder "$view")
  if [[ "$folder" == "$install_dir_windows" ]]; then
    ok "$own_key (${view}-bit view) names $folder"
  else
    fail "$own_key (${view}-bit view) names '$folder', not $install_dir_windows"
  fi
  folder=$(own_key_folder "$other_view")
  [[ -z "$folder" ]] || fail "$own_key in the ${other_view}-bit view too, naming '$folder'"

  # The Start menu entry: a shortcut named Draw2D whose target is the
  # installed draw2d.exe, started in its folder.
  mapfile -t shortcuts < <(find_shortcuts Draw2D.lnk)
  shortcut=
  if [[ ${#shortcuts[@]} -eq 1 ]]; then
    shortcut=${shortcuts[0]}
    problems=()
    target=$(link_target "$shortcut")
    [[ "$target" == "$install_dir_windows\\draw2d.exe" ]] || problems+=("points at '$target'")
    folder=$(link_string "$shortcut" 16)
    [[ "$folder" == "$install_dir_windows" ]] || problems+=("starts the program in '$folder'")
    # Without an icon of its own, a shortcut shows its target's.
    if icon=$(link_string "$shortcut" 64); then
      [[ "$icon" == "$install_dir_windows\\draw2d.exe" ]] || problems+=("takes its icon from '$icon'")
    else
      icon="its target's"
    fi
    if [[ ${#problems[@]} -eq 0 ]]; then
      ok "Start menu entry $(windows_path "$shortcut") -> $target, started in its folder, icon $icon"
    else
      fail "Start menu entry $(windows_path "$shortcut") ${problems[*]}"
    fi
  else
    fail "no single Draw2D.lnk in the Start menu: ${shortcuts[*]:-none}"
  fi

  # Opened through the shortcut as Explorer would, the installed draw2d.exe
  # shows its window; asked to close as Windows asks, it ends.
  if [[ -n "$shortcut" ]]; then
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
    else
      pid=$(xdotool getwindowpid "$window" 2>/dev/null)
      program=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n 1)
      if [[ "$program" == "$install_dir_windows\\draw2d.exe" ]]; then
        ok "the Start menu entry opened the installed draw2d.exe's window"
      else
        fail "the window 'Triangle ' belongs to '$program', not $install_dir_windows\\draw2d.exe"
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
    fi
  fi

  # The uninstaller copies itself into the temporary folder, starts the copy
  # and returns; the copy does the work. Under a server of its own, which ends
  # when the last program has, `wineserver -w` waits for the copy.
  stop_server
  if run_program "$install_dir_windows\\Uninstall.exe" /S; then
    ok "Uninstall.exe /S exited with 0"
  else
    fail "Uninstall.exe /S failed"
  fi
  timeout "$wine_limit" "$wineserver" -w || fail "the uninstaller's copy did not end within $wine_limit s"
  end_strays
  start_server

  [[ -e "$install_dir" ]] &&
    fail "$install_dir_windows is still there: $(cd "$install_dir" && find . | tr '\n' ' ')"
  mapfile -t shortcuts < <(find_shortcuts '*Draw2D*')
  [[ ${#shortcuts[@]} -eq 0 ]] || fail "left in the Start menu: ${shortcuts[*]}"
  mapfile -t entries < <(uninstall_entries "$view")
  [[ ${#entries[@]} -eq 0 ]] || fail "uninstall entry left: ${entries[*]}"
  list_files >"$work/out/files.after"
  list_keys "$work/out/keys.after"
  if ! diff "$work/out/files.before" "$work/out/files.after" >"$work/out/files.diff"; then
    fail "files in C: differ from before the install: $(grep '^[<>]' "$work/out/files.diff" | tr '\n' ' ')"
  elif ! diff "$work/out/keys.before" "$work/out/keys.after" >"$work/out/keys.diff"; then
    fail "registry keys or values differ from before the install:" \
      "$(grep '^[<>]' "$work/out/keys.diff" | tr '\n' ' ')"
  else
    ok "uninstalled: no install folder, Start menu entry or uninstall entry; C: and the registry as before the install"
  fi
}

# --- The portable ZIP ------------------------------------------------------

# One folder named as the archive, with both programs, the README and the
# licences; the installer's very programs, and a snapshot that draws the
# golden picture.
check_zip() {
  local unpacked name contents top
  unpacked=$(mktemp -d "$work/zip.XXXXXX")
  name=$(basename "$zip" .zip)
  if ! (cd "$unpacked" && cmake -E tar xf "$zip"); then
    fail "$name.zip did not unpack"
  elif contents=$(cd "$unpacked" && find . -mindepth 1 -maxdepth 1 | tr '\n' ' ') &&
    [[ "$contents" != "./$name " ]]; then
    fail "$name.zip does not unpack into one folder $name: $contents"
  else
    top=$unpacked/$name
    check_files "$top" "$name.zip"
    [[ ! -e "$top/Uninstall.exe" ]] || fail "$name.zip holds an uninstaller"
    if [[ -z "$installed_sums" ]]; then
      :  # nothing installed to compare with; that failure is reported above
    elif [[ "$(cd "$top" && sha256sum draw2d.exe draw2d-snapshot.exe 2>/dev/null)" == "$installed_sums" ]]; then
      ok "the ZIP's programs are the installer's, byte for byte"
    else
      fail "the ZIP's programs differ from the installed ones"
    fi
    check_licence "$top/LICENSE.txt" "$name.zip's LICENSE.txt"
    check_snapshot "$top/draw2d-snapshot.exe" "$work/out/zip.png" "$name.zip's draw2d-snapshot.exe"
  fi
  rm -rf "$unpacked"
}

# --- The run ---------------------------------------------------------------

# A fresh prefix: the copy of the template that DRAW2D_FRESH_WINE_PREFIX
# names, moved into place (make check-package-windows copies it outside
# scripts/x86-vm's machine, where a copy takes a minute and a half), else a
# copy of the template DRAW2D_WINE_TEMPLATE names (scripts/wine-prefix),
# else wineboot's own.
fresh_prefix() {
  if [[ -n ${DRAW2D_FRESH_WINE_PREFIX:-} ]]; then
    [[ -d $DRAW2D_FRESH_WINE_PREFIX/drive_c ]] && mv "$DRAW2D_FRESH_WINE_PREFIX" "$WINEPREFIX"
  else
    "$source_dir/scripts/wine-prefix" copy "$WINEPREFIX" 9>&-
  fi && start_server && run_wine wineboot --init
}
if fresh_prefix >"$work/wineboot.log" 2>&1; then
  ok "fresh wine prefix $WINEPREFIX"
else
  cat "$work/wineboot.log"
  fail "wineboot could not make the prefix"
  exit 1
fi
# The state before the install is taken as the one after the uninstall will
# be, in a server's first minutes: wine fills some keys only once the prefix
# has been up a while, and keeps others only while a server runs.
# A 64-bit Windows has its 32-bit side: the prefix must have it, or the check
# would pass where Windows differs.
programs_32=$(run_wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir \
  /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *ProgramFilesDir *REG_SZ *//p')
if [[ "$programs_32" == 'C:\Program Files (x86)' && -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
  ok "the prefix has its 32-bit side: syswow64, and C:\\Program Files (x86) in the 32-bit registry view"
else
  fail "the prefix has no 32-bit side (32-bit ProgramFilesDir '$programs_32'); is wine32:i386 installed?"
  exit 1
fi
stop_server
start_server
list_files >"$work/out/files.before"
list_keys "$work/out/keys.before"

check_installer
check_zip
