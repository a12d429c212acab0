#!/usr/bin/env bash
# The bitmap and canvas tests under qemu-user, on a processor model without
# AVX-512 and with nothing in the environment asking for the portable fills:
# there only the processor check keeps fills from the AVX-512 stores, which
# qemu does not emulate and faults on.
#
#   without_avx512_test.sh CANVAS_TESTS
set -euo pipefail
tests=$1
qemu="qemu-x86_64-static"
if ! command -v "$qemu" >/dev/null; then
  echo "not run: the processor check under a processor without AVX-512: $qemu is missing" \
    "(Debian's qemu-user-static; scripts/install-deps test installs it)"
  exit 77
fi
# Haswell: AVX2 and no AVX-512, as most desktop processors have; less four
# features of the system, not of programs, that qemu-user cannot give and
# would warn of.
exec env -u DRAW2D_PORTABLE_FILLS "$qemu" -cpu Haswell-noTSX,-pcid,-x2apic,-tsc-deadline,-invpcid \
  "$tests"
