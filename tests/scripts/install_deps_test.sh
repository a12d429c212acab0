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
  want_arch=""  # NAME:ARCH asks for that architecture's instance only
  [[ $name == *:* ]] && { want_arch=${name#*:}; name=${name%%:*}; }
  while read -r package arch status; do
    [[ $package == "$name" && (-z $want_arch || $arch == "$want_arch") ]] &&
      { echo "$package $arch $status"; found=0; }
  done <"$STUB_DIR/status"
done
exit $found
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/usr/bin/env bash
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$STUB_DIR/foreign" ;;
  --add-architecture) echo "$2" >>"$STUB_DIR/added-architectures" ;;
esac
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

# The aarch64 group names arm64 packages: only their arm64 instances count, and
# a missing one enables arm64 in dpkg first unless it is enabled already.
# check_cross NAME FOREIGN EXPECTED_INSTALL EXPECTED_ADDED STATUS_LINES...
check_cross() {
  local name=$1 foreign=$2 expected=$3 expected_added=$4
  shift 4
  printf '%s\n' "$@" >"$work/status"
  printf '%s' "$foreign" >"$work/foreign"
  rm -f "$work/apt-get.log" "$work/added-architectures"
  STUB_DIR=$work PATH="$work/bin:$PATH" bash "$script" aarch64 >/dev/null 2>&1
  local status=$? installed="" added=""
  [[ -f $work/apt-get.log ]] && installed=$(sed -n 's/^install -y -qq --no-install-recommends //p' "$work/apt-get.log")
  [[ -f $work/added-architectures ]] && added=$(cat "$work/added-architectures")
  if [[ $status -ne 0 || "$installed" != "$expected" || "$added" != "$expected_added" ]]; then
    echo "FAIL $name: exit $status, installed '$installed', expected '$expected'," \
         "added architectures '$added', expected '$expected_added'"
    failures=$((failures + 1))
  fi
}
cross=("g++-aarch64-linux-gnu amd64 ii" "qemu-user-static amd64 ii" "libgtest-dev arm64 ii"
       "libfreetype-dev arm64 ii" "libpng-dev arm64 ii")
check_cross "cross: all present" "arm64" "" "" "${cross[@]}" "libpng-dev amd64 ii"
check_cross "cross: only the native instance" "arm64" "libpng-dev:arm64" "" \
  "${cross[@]/libpng-dev arm64 ii/libpng-dev amd64 ii}"
check_cross "cross: arm64 not yet enabled" "" \
  "g++-aarch64-linux-gnu libfreetype-dev:arm64 libgtest-dev:arm64 libpng-dev:arm64 qemu-user-static" \
  "arm64" "libpng-dev amd64 ii"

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
