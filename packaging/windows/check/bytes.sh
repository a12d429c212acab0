# shellcheck shell=bash
# Part of check-package-windows.sh: reading the binary formats Windows
# writes (the PE header, shell links) with od and tail.

# Little-endian numbers in a file: FILE OFFSET.
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
# The NUL-terminated string at OFFSET of FILE.
c_string() { tail -c +$(($2 + 1)) "$1" | tr '\0' '\n' | head -n 1; }

# The machine a PE program is for, from its COFF header (0x8664 x86-64, 0x14c
# i386): the header's offset is at 60, and its first field the machine.
pe_machine() { u16 "$1" $(($(u32 "$1" 60) + 4)); }
