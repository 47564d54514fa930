#!/usr/bin/env bash
# Validates the desktop metadata and the Debian package: the menu entry with
# desktop-file-validate, the AppStream metadata with appstreamcli (offline,
# any issue above a pedantic hint fails), and the .deb built from the given
# build tree with lintian (any error fails; warnings are listed) and its
# programs with scripts/check-hardening.sh.
#
# Usage: scripts/check-package.sh [build-dir]   (default: build, as left by scripts/test.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()

shopt -s nullglob
desktops=("$root"/res/*.desktop)
metainfos=("$root"/res/*.metainfo.xml)
if [ ${#desktops[@]} -eq 0 ] || [ ${#metainfos[@]} -eq 0 ]; then
  echo "no desktop entry or metainfo file found in res/" >&2
  exit 1
fi

for f in "${desktops[@]}"; do
  echo "== desktop-file-validate res/$(basename "$f")"
  # It exits 0 on warnings; fail on them too, let hints through.
  if ! desktop-file-validate "$f" >"$work/dfv.log" 2>&1 || grep -qE ': (error|warning): ' "$work/dfv.log"; then
    cat "$work/dfv.log"
    failed+=("$(basename "$f")")
  else
    sed 's/^/   /' "$work/dfv.log"
    echo "   valid"
  fi
done

for f in "${metainfos[@]}"; do
  echo "== appstreamcli validate res/$(basename "$f")"
  if appstreamcli validate --no-net --strict --explain "$f" >"$work/as.log" 2>&1; then
    sed 's/^/   /' "$work/as.log"
  else
    cat "$work/as.log"
    failed+=("$(basename "$f")")
  fi
done

echo "== lintian on the .deb"
if [ ! -f "$build/CPackConfig.cmake" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb=("$work"/pkg/*.deb)
[ ${#deb[@]} -eq 1 ] || { echo "expected one .deb, found ${#deb[@]}"; exit 1; }
# lintian's own exit status fails on errors only; every tag is shown.
if lintian --fail-on error --display-info --tag-display-limit 0 "${deb[0]}" >"$work/lintian.log" 2>&1; then
  if [ -s "$work/lintian.log" ]; then
    echo "   no error; remaining tags:"
    sed 's/^/   /' "$work/lintian.log"
  else
    echo "   no tags at all"
  fi
else
  cat "$work/lintian.log"
  failed+=("$(basename "${deb[0]}")")
fi

echo "== the .deb's programs, hardened"
dpkg-deb -x "${deb[0]}" "$work/root"
if ! "$root/scripts/check-hardening.sh" "$work"/root/usr/bin/*; then
  failed+=("$(basename "${deb[0]}"): its programs' hardening")
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "package checks failed: ${failed[*]}"
  exit 1
fi
echo "package checks passed"
