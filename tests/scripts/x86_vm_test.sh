#!/usr/bin/env bash
# scripts/x86-vm as its callers use it: where this kernel runs no 32-bit x86
# code, the command runs in the emulated machine, which does, with the
# caller's folder and environment; its standard output, standard error and
# exit status come back apart; the time limit stops it; and a machine that
# cannot start says what is missing. Where the kernel runs 32-bit code
# itself, --if-needed runs the command here.
# usage: x86_vm_test.sh SCRIPT WORK_DIR
#   WORK_DIR  a folder in the checkout, which the machine shares (not in /tmp,
#             which is the machine's own)
set -uo pipefail
x86_vm=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/failures.sh"
ok() { echo "ok: $*"; }
# expect WHAT DETAIL TEST...: ok WHAT when the test holds, else fail with DETAIL.
expect() {
  local what=$1 detail=$2
  shift 2
  if "$@"; then ok "$what"; else fail "$what: $detail"; fi
}

# What a run left: its output, its errors and its status. The errors leave
# out apt's warnings and the line saying that the machine's kernel is being
# made, which the first run on a machine prints.
run() {
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out") err=$(grep -v -e '^W: ' -e "^x86-vm: making the machine's kernel" "$work/err")
}

loader_status=0
/lib/ld-linux.so.2 --version >/dev/null 2>&1 || loader_status=$?
if ! "$x86_vm" --needed; then
  export X86_VM_PROBE=here
  ((loader_status == 0)) || fail "--needed says no, but i386's loader fails here ($loader_status)"
  # shellcheck disable=SC2016 # expanded by the command's own shell
  run "$x86_vm" --if-needed -- sh -c 'echo "$X86_VM_PROBE"; exit 3'
  expect "--if-needed runs the command here" "status $status, output '$out'" \
    test "$status" = 3 -a "$out" = here
  exit $((failures > 0))
fi
ok "--needed: this kernel runs no 32-bit x86 code (i386's loader: status $loader_status)"

# One boot for the caller's folder and environment, the 32-bit loader, and
# the two streams and the status apart.
export X86_VM_PROBE="a b'c"
cd "$work" || exit 1
# shellcheck disable=SC2016 # expanded by the command's own shell
run "$x86_vm" --if-needed -- bash -c \
  'echo "$(hostname) $PWD $X86_VM_PROBE"; /lib/ld-linux.so.2 --version | head -n 1; echo to-stderr >&2; exit 7'
cd - >/dev/null || exit 1
expected="x86-vm $work a b'c"
first=$(head -n 1 <<<"$out") second=$(sed -n 2p <<<"$out")
expect "the command's exit status comes back" "status $status, not 7 ($err)" test "$status" = 7
expect "it ran in the machine, in the caller's folder and environment" \
  "first line '$first', not '$expected'" test "$first" = "$expected"
expect "i386's loader runs there" "it printed '$second'" test "${second%% *}" = ld.so
expect "standard error comes back apart" "it was '$err'" test "$err" = to-stderr

run "$x86_vm" --timeout 20 -- sleep 600
expect "the time limit stops the machine" "status $status, '$err'" \
  grep -q "did not end within 20 s" <<<"$status $err"
expect "the time limit's status is 124" "status $status" test "$status" = 124

# A PATH without the emulator.
mkdir "$work/bin"
for tool in /usr/bin/* /usr/sbin/* /bin/* /sbin/*; do
  [[ ${tool##*/} == qemu-system-x86_64 ]] || ln -sf "$tool" "$work/bin/${tool##*/}"
done
run env PATH="$work/bin" "$x86_vm" -- true
expect "a machine that cannot start says what is missing" "status $status, '$err'" \
  grep -q "^125 .*no qemu-system-x86_64.*scripts/install-deps vm" <<<"$status $err"

exit $((failures > 0))
