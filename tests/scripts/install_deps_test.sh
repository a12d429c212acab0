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

# Stand-ins. dpkg-query reports each package asked for as installed for amd64,
# unless $work/status has lines for it ("name arch status", or "name -" for a
# package dpkg has never heard of). apt-get records its arguments; the caller
# is root, so no sudo.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2  # -W -f=FORMAT
status=0
for name in "$@"; do
  lines=$(grep "^$name " "$STUB_DIR/status")
  if [[ -z $lines ]]; then
    echo "$name amd64 ii"
  elif [[ $lines == "$name -" ]]; then
    status=1
  else
    echo "$lines"
  fi
done
exit $status
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/usr/bin/env bash
[[ $1 == --print-architecture ]] && echo amd64
[[ $1 == --print-foreign-architectures ]] && echo arm64
exit 0
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/apt-get.log"
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin"/*

failures=0
# check NAME EXIT EXPECTED_INSTALL GROUP STATUS_LINES...: runs `install-deps
# GROUP` on that database; it must exit with EXIT and ask apt-get to install
# EXPECTED_INSTALL ("" for nothing, in which case apt-get must not run at all).
check() {
  local name=$1 expected_exit=$2 expected=$3 group=$4
  shift 4
  printf '%s\n' "$@" >"$work/status"
  rm -f "$work/apt-get.log"
  STUB_DIR=$work PATH="$work/bin:$PATH" bash "$script" "$group" >/dev/null 2>&1
  local status=$?
  local installed=""
  [[ -f $work/apt-get.log ]] &&
    installed=$(sed -n 's/^install -y -qq --no-install-recommends //p' "$work/apt-get.log")
  if [[ $status -ne $expected_exit || -f $work/apt-get.log && -z "$installed" ||
        "$installed" != "$expected" ]]; then
    echo "FAIL $name: exit $status, installed '$installed', expected exit $expected_exit and '$expected'"
    [[ -f $work/apt-get.log ]] && cat "$work/apt-get.log"
    failures=$((failures + 1))
  fi
}

check "all present" 0 "" program
check "all present, arm64 instances too" 0 "" program \
  "libsdl2-dev amd64 ii" "libsdl2-dev arm64 ii" "libpng-dev amd64 ii" "libpng-dev arm64 un" \
  "g++ amd64 ii" "g++ arm64 rc"
check "architecture-independent" 0 "" program "fonts-dejavu-core all ii"
check "present only for arm64" 0 "libsdl2-dev" program "libsdl2-dev arm64 ii"
check "half-installed" 0 "libpng-dev" program "libpng-dev amd64 iU" "libpng-dev arm64 ii"
check "unknown to dpkg" 0 "cmake fonts-dejavu-core" program "cmake -" "fonts-dejavu-core -"
check "unknown group" 2 "" no-such-group

[[ $failures -eq 0 ]] && echo "install-deps test passed"
exit $((failures > 0))
