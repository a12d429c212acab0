#!/usr/bin/env bash
# The build stamps the time of the commit it is built from, and a commit, a
# branch switch or packing the refs must reconfigure a build made earlier, so
# that `cmake --build` run by hand afterwards stamps the new commit's time;
# a build with nothing moved must not reconfigure. A one-file project includes
# cmake/Reproducible.cmake in a throwaway repository, with each generator a
# user may pick.
set -uo pipefail
reproducible=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@localhost
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@localhost
source "$(dirname "$0")/failures.sh"

# commit SECONDS: a commit dated SECONDS since 1970 on the current branch.
commit() {
  echo "$1" >"$work/src/file"
  git -C "$work/src" add file
  GIT_COMMITTER_DATE="@$1 +0000" GIT_AUTHOR_DATE="@$1 +0000" \
    git -C "$work/src" commit -q -m "at $1"
}

# expect_build BUILD WHAT EPOCH RECONFIGURED: builds by hand and checks the
# stamped time, and whether CMake ran again (yes or no).
expect_build() {
  local build=$1 what=$2 epoch=$3 reconfigured=$4 output stamped ran=no
  output=$(cmake --build "$build" 2>&1) || fail "$what: the build failed: $output"
  grep -q 'SOURCE_DATE_EPOCH: ' <<<"$output" && ran=yes
  stamped=$(cat "$build/epoch")
  [[ $stamped == "$epoch" ]] || fail "$what: stamped $stamped, expected $epoch"
  [[ $ran == "$reconfigured" ]] || fail "$what: reconfigured: $ran, expected $reconfigured"
}

# cases GENERATOR: the cases in a new repository, built with GENERATOR.
cases() {
  local generator=$1 build
  rm -rf "$work/src"
  mkdir -p "$work/src/cmake"
  cp "$reproducible" "$work/src/cmake/Reproducible.cmake"
  cat >"$work/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include(cmake/Reproducible.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/epoch ${DRAW2D_SOURCE_DATE_EPOCH})
CMAKE
  git -C "$work/src" init -q -b main
  git -C "$work/src" add CMakeLists.txt cmake
  commit 1000000000

  build="$work/build-${generator// /-}"
  cmake -S "$work/src" -B "$build" -G "$generator" >/dev/null || fail "$generator: configure"
  expect_build "$build" "$generator, nothing moved" 1000000000 no

  commit 1000000100
  expect_build "$build" "$generator, a commit" 1000000100 yes
  expect_build "$build" "$generator, built again" 1000000100 no

  git -C "$work/src" checkout -q -b side HEAD~1
  expect_build "$build" "$generator, another branch" 1000000000 yes

  # The branch now lies only in packed-refs: its loose file is gone, and the
  # next commit writes it again into the branches' folder.
  git -C "$work/src" pack-refs --all
  expect_build "$build" "$generator, refs packed" 1000000000 yes
  commit 1000000200
  expect_build "$build" "$generator, a commit onto packed refs" 1000000200 yes
}

cases Ninja
cases "Unix Makefiles"

if ((failures > 0)); then
  echo "reconfigure on commit: $failures failure(s)"
  exit 1
fi
echo "reconfigure on commit: passed"
