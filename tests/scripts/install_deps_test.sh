#!/usr/bin/env bash
# scripts/install-deps against a stand-in dpkg database: with a second
# architecture enabled a package counts as present only when it is installed
# for the machine's own architecture (or for all), and apt-get runs only for
# what is missing.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Stand-ins: dpkg-query answers from $work/status (lines "name arch status"),
# apt-get records its arguments, and the caller is root so no sudo is needed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2  # -W -f=FORMAT
found=1
for name in "$@"; do
  while read -r package arch status; do
    [[ $package == "$name" ]] && { echo "$package $arch $status"; found=0; }
  done <"$STUB_DIR/status"
done
exit $found
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/usr/bin/env bash
[[ $1 == --print-architecture ]] && echo amd64
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/apt-get.log"
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin"/*

program=(cmake ninja-build g++ pkgconf libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core)
failures=0

# check NAME EXPECTED_INSTALL STATUS_LINES... : runs `install-deps program` on
# that database; EXPECTED_INSTALL is what apt-get must be asked to install
# ("" for nothing, in which case apt-get must not run at all).
check() {
  local name=$1 expected=$2
  shift 2
  printf '%s\n' "$@" >"$work/status"
  rm -f "$work/apt-get.log"
  STUB_DIR=$work PATH="$work/bin:$PATH" bash "$script" program >/dev/null 2>&1
  local status=$?
  local installed=""
  [[ -f $work/apt-get.log ]] && installed=$(sed -n 's/^install -y -qq --no-install-recommends //p' "$work/apt-get.log")
  if [[ $status -ne 0 || "$installed" != "$expected" ]]; then
    echo "FAIL $name: exit $status, installed '$installed', expected '$expected'"
    [[ -f $work/apt-get.log ]] && cat "$work/apt-get.log"
    failures=$((failures + 1))
  fi
}

native=()
for package in "${program[@]}"; do
  [[ $package == fonts-dejavu-core ]] && native+=("$package all ii") || native+=("$package amd64 ii")
done

check "all present" "" "${native[@]}"
check "all present, arm64 instances too" "" "${native[@]}" \
  "libsdl2-dev arm64 ii" "libpng-dev arm64 un" "g++ arm64 rc"
check "present only for arm64" "libsdl2-dev" \
  "${native[@]/libsdl2-dev amd64 ii/libsdl2-dev arm64 ii}"
check "half-installed natively" "libpng-dev" \
  "${native[@]/libpng-dev amd64 ii/libpng-dev amd64 iU}"
check "unknown to dpkg" "cmake fonts-dejavu-core" \
  "${native[@]:1:6}"

# An unknown group is an error, and installs nothing.
printf '%s\n' "${native[@]}" >"$work/status"
rm -f "$work/apt-get.log"
STUB_DIR=$work PATH="$work/bin:$PATH" bash "$script" no-such-group >/dev/null 2>&1
status=$?
if [[ $status -ne 2 || -f $work/apt-get.log ]]; then
  echo "FAIL unknown group: exit $status"
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "install-deps test passed"
exit $((failures > 0))
