#!/usr/bin/env bash
# Checks the Debian package as a user gets it: lintian, then installs it, runs
# both installed programs, validates the desktop entry, the software-centre
# metadata and the manual pages, and purges it again, together with anything
# its installation pulled in.
# Needs a display for the window (run it through scripts/with-xvfb), and root
# or sudo. usage: check-package.sh PACKAGE.deb
set -uo pipefail

[[ $# -eq 1 && -f "$1" ]] || { echo "usage: check-package.sh PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
# Other apt runs on the machine (another build installing its tools) hold the
# dpkg lock for a while; wait for them instead of failing.
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive
         apt-get -y -qq -o DPkg::Lock::Timeout=300)

installed_packages() {
  dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture}\n' |
    awk '$1 == "installed" { print $2 }' | sort
}

name=$(dpkg-deb -f "$deb" Package)
if dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qx installed; then
  echo "check-package: $name is installed already; this check would remove it." \
       "Remove it first: apt-get purge $name" >&2
  exit 1
fi

if lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1; then
  ok "lintian reports no error and no warning"
else
  fail "lintian reports errors or warnings:"
fi
# lintian's one complaint about running as root (CI does) is noise here.
grep -v 'running with root privileges' "$work/lintian.out"

# Installs, and on any exit purges the package and every package that came in
# with it, so the machine is left as it was.
installed_packages >"$work/before"
purge() {
  installed_packages >"$work/after"
  mapfile -t added < <(comm -13 "$work/before" "$work/after")
  if ((${#added[@]} > 0)); then
    "${apt_get[@]}" purge "${added[@]}" >/dev/null
  fi
  installed_packages >"$work/purged"
  if cmp -s "$work/before" "$work/purged"; then
    ok "purged: ${added[*]:-nothing was installed}"
  else
    fail "the machine's packages differ from before:" \
         "$(diff "$work/before" "$work/purged" | grep '^[<>]' | tr '\n' ' ')"
  fi
  rm -rf "$work"
  ((failures == 0)) || { echo "package check failed: $failures failure(s)"; exit 1; }
  echo "package check passed"
}
trap purge EXIT

"${apt_get[@]}" install --no-install-recommends "$deb" >/dev/null 2>"$work/apt.stderr" ||
  { cat "$work/apt.stderr"; fail "the package did not install"; exit 1; }
ok "installed $(dpkg-query -W -f='${Package} ${Version}' "$name")"

# The installed snapshot, from the PATH, draws the golden picture.
snapshot=$(command -v draw2d-snapshot)
[[ "$snapshot" == /usr/bin/draw2d-snapshot ]] || fail "draw2d-snapshot found at '$snapshot'"
if "$snapshot" "$work/triangle.png"; then
  differing=$(compare -metric AE "$work/triangle.png" "$source_dir/tests/golden/triangle.png" \
              null: 2>&1)
  if [[ "$differing" == "0" ]]; then
    ok "installed draw2d-snapshot draws the golden picture"
  else
    fail "installed draw2d-snapshot's picture differs from the golden one: $differing"
  fi
else
  fail "installed draw2d-snapshot failed"
fi

# The desktop entry is valid, names the installed program and an installed
# icon, and its window class is the one the program's window carries, so a
# desktop shell can match the running window to the entry.
desktop=$(dpkg -L "$name" | grep '^/usr/share/applications/.*\.desktop$')
if desktop-file-validate "$desktop"; then
  ok "desktop-file-validate $desktop"
else
  fail "desktop-file-validate $desktop"
fi
entry() { sed -n "s/^$1=//p" "$desktop"; }
command -v "$(entry Exec)" >/dev/null || fail "Exec=$(entry Exec) is not on the PATH"
if compgen -G "/usr/share/icons/hicolor/*/apps/$(entry Icon).*" >/dev/null; then
  ok "icon $(entry Icon) is in the hicolor theme"
else
  fail "no icon $(entry Icon) in the hicolor theme"
fi

# The software centre's metadata is valid and launches the same desktop entry.
metainfo=$(dpkg -L "$name" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
if [[ -z "$metainfo" ]]; then
  fail "no metainfo file in /usr/share/metainfo"
elif appstreamcli validate --no-net "$metainfo" >"$work/appstream.out" 2>&1; then
  ok "appstreamcli validate $metainfo"
  grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $(basename "$desktop")"
else
  cat "$work/appstream.out"
  fail "appstreamcli validate $metainfo"
fi

# The installed program opens its window.
/usr/bin/draw2d 2>"$work/draw2d.stderr" &
draw2d_pid=$!
source "$source_dir/tests/window/find_window.sh"
if window=$(find_window); then
  ok "installed draw2d opened its window"
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
  [[ "$class" == "$(entry StartupWMClass)" ]] ||
    fail "window class '$class' is not StartupWMClass=$(entry StartupWMClass)"
else
  fail "installed draw2d opened no window: $(cat "$work/draw2d.stderr")"
fi
kill "$draw2d_pid" 2>/dev/null
wait "$draw2d_pid" 2>/dev/null

# man finds both pages where it looks, and renders them without a warning.
for page in draw2d draw2d-snapshot; do
  path=$(man -w "$page" 2>/dev/null)
  [[ "$path" == "/usr/share/man/man1/$page.1.gz" ]] || fail "man -w $page gives '$path'"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$path" 2>&1 >"$work/$page.txt")
  if [[ -n "$warnings" ]]; then
    fail "man -l $path warns: $warnings"
  elif ! grep -q '^SYNOPSIS' "$work/$page.txt"; then
    fail "man -l $path rendered no SYNOPSIS"
  else
    ok "man -l $path renders without warnings"
  fi
done
