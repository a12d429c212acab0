#!/usr/bin/env bash
# scripts/install-deps against a stand-in dpkg database: with a second
# architecture enabled a package counts as present only when it is installed
# for the machine's own architecture (or for all, or for the architecture its
# name asks for), and apt-get runs only for what is missing.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Stand-ins. dpkg-query reports each package asked for as installed (for amd64,
# or for the architecture in NAME:ARCH), unless $work/status has lines for it
# ("name arch status", or "name -" for a package dpkg has never heard of).
# dpkg knows the foreign architectures in $work/foreign and records the ones
# added; apt-get records its arguments; the caller is root, so no sudo.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2  # -W -f=FORMAT
status=0
for name in "$@"; do
  want_arch=""
  [[ $name == *:* ]] && { want_arch=${name#*:}; name=${name%%:*}; }
  lines=$(grep "^$name " "$STUB_DIR/status")
  if [[ -z $lines ]]; then
    echo "$name ${want_arch:-amd64} ii"
    continue
  fi
  [[ -n $want_arch ]] && lines=$(grep "^$name $want_arch " <<<"$lines")
  if [[ -z $lines || $lines == "$name -" ]]; then status=1; else echo "$lines"; fi
done
exit $status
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

failures=0
# check NAME GROUP FOREIGN EXIT INSTALL ADDED STATUS_LINES...: runs
# `install-deps GROUP` on that database with FOREIGN architectures enabled. It
# must exit with EXIT, ask apt-get to install INSTALL ("" for nothing, in which
# case apt-get must not run at all) and enable the architectures ADDED.
check() {
  local name=$1 group=$2 foreign=$3 expected_exit=$4 expected=$5 expected_added=$6
  shift 6
  printf '%s\n' "$@" >"$work/status"
  printf '%s' "$foreign" >"$work/foreign"
  rm -f "$work/apt-get.log" "$work/added-architectures"
  STUB_DIR=$work PATH="$work/bin:$PATH" bash "$script" "$group" >/dev/null 2>&1
  local status=$? installed="" added=""
  [[ -f $work/apt-get.log ]] &&
    installed=$(sed -n 's/^.* install -y -qq --no-install-recommends //p' "$work/apt-get.log")
  [[ -f $work/added-architectures ]] && added=$(cat "$work/added-architectures")
  if [[ $status -ne $expected_exit || (-f $work/apt-get.log && -z "$installed") ||
        "$installed" != "$expected" || "$added" != "$expected_added" ]]; then
    echo "FAIL $name: exit $status, installed '$installed', added architectures '$added';" \
         "expected exit $expected_exit, '$expected', '$expected_added'"
    failures=$((failures + 1))
  fi
}

#     name                                group    foreign exit install added status lines
check "all present"                       program  arm64   0    ""      ""
check "all present, arm64 instances too"  program  arm64   0    ""      "" \
  "libsdl2-dev amd64 ii" "libsdl2-dev arm64 ii" "libpng-dev amd64 ii" "libpng-dev arm64 un" \
  "g++ amd64 ii" "g++ arm64 rc"
check "architecture-independent"          program  arm64   0    ""      "" "fonts-dejavu-core all ii"
check "present only for arm64"            program  arm64   0    "libsdl2-dev" "" "libsdl2-dev arm64 ii"
check "half-installed"                    program  arm64   0    "libpng-dev" "" \
  "libpng-dev amd64 iU" "libpng-dev arm64 ii"
check "unknown to dpkg"                   program  arm64   0    "cmake fonts-dejavu-core" "" \
  "cmake -" "fonts-dejavu-core -"
check "unknown group"                     nonesuch arm64   2    ""      ""

# The aarch64 group names arm64 packages: only their arm64 instances count, and
# a missing one enables arm64 in dpkg first unless it is enabled already.
check "cross: all present"                aarch64  arm64   0    ""      "" "libpng-dev amd64 ii" \
  "libpng-dev arm64 ii"
check "cross: only the native instance"   aarch64  arm64   0    "libpng-dev:arm64" "" \
  "libpng-dev amd64 ii"
check "cross: arm64 not yet enabled"      aarch64  ""      0 \
  "g++-aarch64-linux-gnu libfreetype-dev:arm64 libgtest-dev:arm64 libpng-dev:arm64 qemu-user-static" \
  "arm64" "g++-aarch64-linux-gnu -" "qemu-user-static -" "libgtest-dev -" "libfreetype-dev -" \
  "libpng-dev amd64 ii"

[[ $failures -eq 0 ]] && echo "install-deps test passed"
exit $((failures > 0))
