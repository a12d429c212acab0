#!/usr/bin/env bash
# Checks the Debian packages as a user gets them: lintian on both; then the
# programs' package installed alone: it runs both installed programs and
# validates the desktop entry, the software-centre metadata and the manual
# pages; then, with that package purged, the library's development package
# installed alone: pkg-config and CMake find the library, and a small program
# built with each draws and writes a picture; then the examples' check, where
# it exists; then, with that purged, the Python module's package installed
# alone: Debian's python3 imports it, it draws the golden triangle, and the
# module's tests pass against it. Each package is purged again, together with
# anything its installation pulled in.
# Needs a display for the window (run it through scripts/with-xvfb), root or
# sudo, and g++, pkg-config and cmake for the library's programs.
# usage: check-package.sh PROGRAMS.deb DEVELOPMENT.deb PYTHON.deb
set -uo pipefail

[[ $# -eq 3 && -f "$1" && -f "$2" && -f "$3" ]] ||
  { echo "usage: check-package.sh PROGRAMS.deb DEVELOPMENT.deb PYTHON.deb" >&2; exit 2; }
deb=$(realpath "$1")
dev_deb=$(realpath "$2")
python_deb=$(realpath "$3")
source_dir=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
not_run=()
source "$source_dir/tests/scripts/failures.sh"
ok() { echo "ok: $*"; }
skip() { echo "not run: $*"; not_run+=("$*"); }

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
is_installed() {
  dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qx installed
}

# Two checks at once on one machine (two checkouts' CI runs) would install and
# purge each other's packages; the second waits for the first.
exec {machine_lock}>/tmp/draw2d-check-package.lock
flock -w 1800 "$machine_lock" ||
  { echo "check-package: another check of the packages held this machine for 30 minutes" >&2; exit 1; }

name=$(dpkg-deb -f "$deb" Package)
dev_name=$(dpkg-deb -f "$dev_deb" Package)
python_name=$(dpkg-deb -f "$python_deb" Package)
for package in "$name" "$dev_name" "$python_name"; do
  if is_installed "$package"; then
    echo "check-package: $package is installed already; this check would remove it." \
         "Remove it first: apt-get purge $package" >&2
    exit 1
  fi
done

for package in "$deb" "$dev_deb" "$python_deb"; do
  if lintian --fail-on error,warning "$package" >"$work/lintian.out" 2>&1; then
    ok "lintian reports no error and no warning for $(basename "$package")"
  else
    fail "lintian reports errors or warnings for $(basename "$package"):"
  fi
  # lintian's one complaint about running as root (CI does) is noise here.
  grep -v 'running with root privileges' "$work/lintian.out"
done

# Each package is installed alone. purge removes every package that came in
# since the check began, so the machine is left as it was: after the
# programs' package, and on any exit.
installed_packages >"$work/before"
purge() {
  local added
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
}
finish() {
  purge
  rm -rf "$work"
  ((failures == 0)) || { echo "package check failed: $failures failure(s)"; exit 1; }
  if ((${#not_run[@]} > 0)); then
    echo "not run: package check: every check that ran passed, but ${#not_run[@]} could not run (above)"
  else
    echo "package check passed"
  fi
}
trap finish EXIT

# install_package PACKAGE.deb NAME: installs it with what it depends on, or exits.
install_package() {
  "${apt_get[@]}" install --no-install-recommends "$1" >/dev/null 2>"$work/apt.stderr" ||
    { cat "$work/apt.stderr"; fail "$2 did not install"; exit 1; }
  ok "installed $(dpkg-query -W -f='${Package} ${Version}' "$2")"
}

# --- The programs --------------------------------------------------------------
install_package "$deb" "$name"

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

# --- The library's development package ---------------------------------------
# Installed without the programs' package, which it must not need.
purge
install_package "$dev_deb" "$dev_name"
! is_installed "$name" || fail "installing $dev_name installed $name too"

project_version=$(sed -n 's/^project(Draw2D VERSION \([0-9.]*\)[ )].*/\1/p' "$source_dir/CMakeLists.txt")
[[ -n "$project_version" ]] || fail "no project version in $source_dir/CMakeLists.txt"
multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)

# The public headers, each as in the sources, and the version header made
# from its template: those, and nothing else.
mapfile -t headers < <(dpkg -L "$dev_name" | sed -n 's|^/usr/include/draw2d/||p' | sort)
mapfile -t expected < <({ cd "$source_dir/include/draw2d" && ls -- *.hpp; echo Version.hpp; } | sort -u)
if [[ "${headers[*]}" == "${expected[*]}" ]]; then
  ok "/usr/include/draw2d holds the public headers: ${headers[*]}"
else
  fail "/usr/include/draw2d holds '${headers[*]}', not '${expected[*]}'"
fi
for header in "${expected[@]}"; do
  [[ "$header" == Version.hpp ]] && continue
  cmp -s "/usr/include/draw2d/$header" "$source_dir/include/draw2d/$header" ||
    fail "/usr/include/draw2d/$header is not the source's include/draw2d/$header"
done
[[ -f "/usr/lib/$multiarch/libdraw2d.a" ]] || fail "no /usr/lib/$multiarch/libdraw2d.a"

modversion=$(pkg-config --modversion draw2d 2>&1)
if [[ "$modversion" == "$project_version" ]]; then
  ok "pkg-config --modversion draw2d gives $modversion"
else
  fail "pkg-config --modversion draw2d gives '$modversion', not the project's $project_version"
fi

# A small program: a 10 x 10 picture with a rectangle, written as a PNG. Its
# pixels follow the rectangle's rule: the black pen outlines columns and rows
# 0..4, the white brush fills inside, and column and row 5 stay white.
mkdir -p "$work/user"
cat >"$work/user/picture.cpp" <<'PROGRAM'
#include <draw2d/Draw2D.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  draw2d::TPicture picture(10, 10);
  picture.Canvas().Rectangle(0, 0, 5, 5);
  std::vector<std::uint8_t> png = picture.Png();
  picture.SavePng(argv[1]);
  std::printf("%s %zu\n", draw2d::kVersion, png.size());
}
PROGRAM
# check_picture HOW PROGRAM: runs the program built one way, and checks what
# it prints and the picture it writes.
check_picture() {
  local how=$1 program=$2 output pixels
  rm -f "$work/user/picture.png"
  if ! output=$("$program" "$work/user/picture.png"); then
    fail "the program built with $how failed"
    return
  fi
  pixels=$(convert "$work/user/picture.png" \
    -format '%m %w %h %[pixel:p{0,0}] %[pixel:p{4,4}] %[pixel:p{2,2}] %[pixel:p{5,5}]' info: 2>&1)
  if [[ "$output" != "$project_version $(stat -c %s "$work/user/picture.png")" ]]; then
    fail "the program built with $how printed '$output', not the version" \
         "$project_version and the size of the PNG it wrote"
  elif [[ "$pixels" != "PNG 10 10 srgb(0,0,0) srgb(0,0,0) srgb(255,255,255) srgb(255,255,255)" ]]; then
    fail "the program built with $how wrote a picture that is not the rectangle's: $pixels"
  else
    ok "the program built with $how draws its rectangle and writes it as a PNG"
  fi
}

# With pkg-config, as C++17: the public headers ask for no more, and warn of
# nothing.
# shellcheck disable=SC2046 # pkg-config's flags are meant to be split into words
if g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -o "$work/user/picture-g++" "$work/user/picture.cpp" \
     $(pkg-config --cflags --libs draw2d) >"$work/g++.out" 2>&1; then
  check_picture "g++ \$(pkg-config --cflags --libs draw2d)" "$work/user/picture-g++"
else
  cat "$work/g++.out"
  fail "the program did not build with g++ \$(pkg-config --cflags --libs draw2d)"
fi

# With CMake: find_package finds the installed package, whose version file
# takes any version of the same major, and refuses an older major: the
# headers of another major are not compatible.
major=${project_version%%.*}
cat >"$work/user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(picture LANGUAGES CXX)
find_package(Draw2D ${WANTED} REQUIRED)
message(STATUS "found Draw2D ${Draw2D_VERSION} in ${Draw2D_DIR}")
add_executable(picture picture.cpp)
target_link_libraries(picture PRIVATE Draw2D::draw2d)
CMAKE
cmake_dir=/usr/lib/$multiarch/cmake/Draw2D
if ! cmake -S "$work/user" -B "$work/user/build" -DWANTED="$major.0" >"$work/cmake.out" 2>&1; then
  cat "$work/cmake.out"
  fail "find_package(Draw2D $major.0 REQUIRED) failed"
elif ! grep -q "found Draw2D $project_version in $cmake_dir\$" "$work/cmake.out"; then
  fail "find_package(Draw2D $major.0) did not find version $project_version in $cmake_dir:" \
       "$(grep 'found Draw2D' "$work/cmake.out")"
elif ! cmake --build "$work/user/build" >"$work/cmake-build.out" 2>&1; then
  cat "$work/cmake-build.out"
  fail "the program did not build with CMake and Draw2D::draw2d"
else
  check_picture "CMake's find_package(Draw2D $major.0) and Draw2D::draw2d" "$work/user/build/picture"
fi
older=$((major - 1)).0
if ((major == 0)); then
  skip "find_package(Draw2D) refusing an older major: version $project_version has none"
elif cmake -S "$work/user" -B "$work/user/build-older" -DWANTED="$older" >"$work/cmake-older.out" 2>&1; then
  fail "find_package(Draw2D $older REQUIRED) accepted version $project_version"
elif ! grep -q 'not accepted' "$work/cmake-older.out"; then
  cat "$work/cmake-older.out"
  fail "find_package(Draw2D $older REQUIRED) failed otherwise than by refusing version $project_version"
else
  ok "find_package(Draw2D $older REQUIRED) refuses version $project_version"
fi

# The examples, built against the installed library both ways.
if [[ -x "$source_dir/scripts/check-examples" ]]; then
  if "$source_dir/scripts/check-examples" /usr; then
    ok "scripts/check-examples /usr"
  else
    fail "scripts/check-examples /usr"
  fi
else
  skip "scripts/check-examples is missing"
fi

# --- The Python module's package ---------------------------------------------
# Installed without the others, which it must not need; Debian's python3
# imports it from dist-packages, with no path of ours.
purge
install_package "$python_deb" "$python_name"
for package in "$name" "$dev_name"; do
  ! is_installed "$package" || fail "installing $python_name installed $package too"
done
python=(env -u PYTHONPATH /usr/bin/python3)
module_version=$("${python[@]}" -c 'import draw2d; print(draw2d.__version__)' 2>&1)
if [[ "$module_version" == "$project_version" ]]; then
  ok "python3 -c 'import draw2d; print(draw2d.__version__)' prints $module_version"
else
  fail "import draw2d printed '$module_version', not the project's $project_version"
fi
where=$("${python[@]}" -c 'import draw2d; print(draw2d.__file__)' 2>&1)
[[ "$where" == /usr/lib/python3/dist-packages/draw2d.* ]] ||
  fail "python3 imported draw2d from '$where', not from dist-packages"
if "${python[@]}" -c 'import draw2d, sys; sys.stdout.buffer.write(draw2d.triangle().png())' \
     >"$work/python-triangle.png" && cmp -s "$work/python-triangle.png" "$source_dir/tests/golden/triangle.png"; then
  ok "the installed module draws the golden triangle"
else
  fail "the installed module's triangle is not the golden picture"
fi
# The module's own tests, once against the package as installed.
if "${python[@]}" -c 'import pytest, numpy' 2>/dev/null; then
  if DRAW2D_SOURCE_DIR=$source_dir "${python[@]}" -m pytest -q -p no:cacheprovider \
       "$source_dir/tests/python" >"$work/pytest.out" 2>&1; then
    ok "the module's tests pass against the installed package: $(tail -n 1 "$work/pytest.out")"
  else
    cat "$work/pytest.out"
    fail "the module's tests fail against the installed package"
  fi
else
  skip "the module's tests against the installed package: Debian's python3-pytest and python3-numpy are not installed (scripts/install-deps python)"
fi
