#!/usr/bin/env bash
# Checks that Linux programs are built hardened as Debian builds its own
# (cmake/VellarinHardening.cmake): hardening-check (devscripts) must find
# them position independent, with the stack protector, fortified calls, and
# read-only relocations with immediate binding. Two of its checks cannot
# pass on Debian 12 and are checked here instead:
# - control-flow protection: the C library's start files carry no IBT or
#   shadow stack property, so no program on Debian 12 gets the property
#   note (hardening-check says "no" for /bin/cat too); instead the
#   program's code must start its functions with endbr64, as
#   -fcf-protection compiles them.
# - stack clash protection: hardening-check finds it only in a function
#   with a frame of more than a page, which the programs may not have; its
#   "unknown" is shown, not counted as a failure.
#
# Usage: scripts/check-hardening.sh PROGRAM...
#   (.ci/run passes the build's programs, scripts/check-package.sh the .deb's)
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 PROGRAM..." >&2
  exit 2
fi
command -v hardening-check >/dev/null ||
  { echo "check-hardening.sh: hardening-check is missing: install the Debian package devscripts" >&2; exit 1; }

failed=()
for program in "$@"; do
  echo "== hardening-check $program"
  hardened=1
  hardening-check --nocfprotection "$program" | sed 's/^/   /' || hardened=0
  # The first instruction of main, or where the program has no symbols
  # (a package's are stripped), any endbr64 at all.
  if nm "$program" 2>/dev/null | grep -c ' T main$' >/dev/null; then
    first=$(objdump -d --no-show-raw-insn --disassemble=main "$program" | awk '/^ +[0-9a-f]+:/ && !seen {print $2; seen = 1}')
    where="main starts with"
  else
    first=$(objdump -d --no-show-raw-insn "$program" | awk '$2 == "endbr64" && !seen {print $2; seen = 1}')
    where="the stripped code has"
  fi
  if [ "$first" = endbr64 ]; then
    echo "    Control flow protection: yes ($where endbr64)"
  else
    echo "    Control flow protection: no ($where ${first:-nothing}, not endbr64)"
    hardened=0
  fi
  [ "$hardened" -eq 1 ] || failed+=("$program")
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "not hardened: ${failed[*]}"
  exit 1
fi
echo "hardened: $*"
