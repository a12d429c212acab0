# shellcheck shell=bash
# shellcheck disable=SC2154 # work, source_dir and the loaders are set by check-package-windows.sh, which sources this
# Part of check-package-windows.sh: the wine prefix the check installs into,
# its server, running programs in it, and its state (files and registry keys)
# before the install and after the uninstall.

# Everything wine writes stays in the work folder: the prefix, and the home
# and XDG folders it would otherwise fill with menus, caches and settings.
use_own_prefix() {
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
}

# The prefix is 700 MB, mostly wine's own files: removed after a check that
# passed.
remove_own_prefix() {
  rm -rf "$WINEPREFIX" "$HOME" "$XDG_RUNTIME_DIR" "$work/out" "$work/wineboot.log"
}

# Our own server, kept up between the many short wine runs. It and the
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

# Wine runs whatever it is given for at most this long: a silent installer
# that stops at a question would otherwise hang the check. In scripts/x86-vm's
# emulated machine, tens of times slower, exporting a hive alone takes
# minutes.
wine_limit=120
[[ -z ${X86_VM_GUEST:-} ]] || wine_limit=900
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

# A 64-bit Windows has its 32-bit side: the prefix must have it, or the check
# would pass where Windows differs.
has_32_bit_side() {
  local programs_32
  programs_32=$(run_wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir \
    /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *ProgramFilesDir *REG_SZ *//p')
  if [[ "$programs_32" == 'C:\Program Files (x86)' && -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
    ok "the prefix has its 32-bit side: syswow64, and C:\\Program Files (x86) in the 32-bit registry view"
  else
    fail "the prefix has no 32-bit side (32-bit ProgramFilesDir '$programs_32'); is wine32:i386 installed?"
    return 1
  fi
}

# --- The prefix's state ----------------------------------------------------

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
  # cards it enters when it gets round to them, nor the font list it writes
  # into the 32-bit view the first time a 32-bit program draws text.
  cat "$work/out/HKLM.reg" "$work/out/HKCU.reg" 2>/dev/null | iconv -f UTF-16 -t UTF-8 |
    tr -d '\r' | grep -i -e '^\[' -e 'draw2d' |
    grep -v -F -e '[HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters' -e "\\NetworkCards\\" \
      -e '[HKEY_LOCAL_MACHINE\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Fonts]' |
    LC_ALL=C sort >"$1"
}

# record_state WHEN: the files and keys, as out/files.WHEN and out/keys.WHEN.
record_state() {
  list_files >"$work/out/files.$1"
  list_keys "$work/out/keys.$1"
}

# The state before the install is taken as the one after the uninstall will
# be, in a server's first minutes: wine fills some keys only once the prefix
# has been up a while, and keeps others only while a server runs.
record_state_before() {
  stop_server
  start_server
  record_state before
}

# Whether C: and the registry are as before the install; says how if not.
same_state_as_before() {
  record_state after
  if ! diff "$work/out/files.before" "$work/out/files.after" >"$work/out/files.diff"; then
    fail "files in C: differ from before the install: $(grep '^[<>]' "$work/out/files.diff" | tr '\n' ' ')"
  elif ! diff "$work/out/keys.before" "$work/out/keys.after" >"$work/out/keys.diff"; then
    fail "registry keys or values differ from before the install:" \
      "$(grep '^[<>]' "$work/out/keys.diff" | tr '\n' ' ')"
  else
    return 0
  fi
  return 1
}
