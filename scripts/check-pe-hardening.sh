#!/usr/bin/env bash
# Checks that Windows programs keep the protections the mingw-w64 linker
# gives them by default, read from their PE headers (objdump -p):
# address space layout randomisation (DllCharacteristics DYNAMIC_BASE, with
# the relocations it needs left in the file, and HIGH_ENTROPY_VA for the
# whole 64-bit address space) and data execution prevention (NX_COMPAT).
#
# Usage: scripts/check-pe-hardening.sh PROGRAM.exe...
#   (scripts/build-windows.sh passes the programs it built)
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 PROGRAM.exe..." >&2
  exit 2
fi
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || objdump=objdump

failed=()
for program in "$@"; do
  headers=$("$objdump" -p "$program") || { failed+=("$program"); continue; }
  value=$(awk '$1 == "DllCharacteristics" {print $2}' <<<"$headers")
  if [ -z "$value" ]; then
    echo "== $program: no DllCharacteristics in its headers (not a PE program?)"
    failed+=("$program")
    continue
  fi
  echo "== $program: DllCharacteristics 0x$value"
  missing=()
  # The bits of IMAGE_DLLCHARACTERISTICS_*.
  for flag in HIGH_ENTROPY_VA:0x20 DYNAMIC_BASE:0x40 NX_COMPAT:0x100; do
    if (((0x$value & ${flag#*:}) != 0)); then
      echo "   ${flag%%:*}"
    else
      missing+=("${flag%%:*}")
    fi
  done
  # Without its relocations the loader cannot move the program, whatever
  # DYNAMIC_BASE says.
  if grep -q 'relocations stripped' <<<"$headers"; then
    missing+=("relocations (stripped)")
  fi
  if [ ${#missing[@]} -ne 0 ]; then
    echo "   missing: ${missing[*]}"
    failed+=("$program")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "not protected: ${failed[*]}"
  exit 1
fi
echo "ASLR (high entropy) and DEP: $*"
