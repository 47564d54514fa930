#!/usr/bin/env bash
# Tests the Windows build of scripts/build-windows.sh under Wine: the
# toolkit-free unit tests, the real program in an X server (searches by
# keyboard, output, close), what a screen reader hears (asked from another
# process), the window at 100, 150 and 200 %, the installer (silent install,
# the installed program starts, silent uninstall) and vellarin-lookup.exe
# against the Linux build of the same sources. Everything runs in a fresh,
# temporary Wine prefix.
#
#   scripts/test-windows.sh [BUILD_DIR]     (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}
cross_dir=$build_dir/win64
host_dir=$build_dir/host
for f in "$cross_dir/src/window/vellarin.exe" "$cross_dir/tests/windows_probe.exe" "$cross_dir/tests/windows_window_test.exe" \
  "$host_dir/tests/expected_lines" "$host_dir/tests/wm_ping" "$host_dir/tests/libfail_at_close.so"; do
  [ -x "$f" ] || { echo "test-windows.sh: $f is missing; run scripts/build-windows.sh first" >&2; exit 1; }
done

# No debug chatter, and no offer to install Mono or Gecko, which nothing here uses.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vellarin-wine.XXXXXX")
export WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

start=$SECONDS
echo "== Wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1
# No window manager runs in the tests' X server: Wine draws the window frames
# itself, so an X window is the whole Windows window, frame and title included
# (its size is checked, and the screenshot shows it as Windows does).
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
echo "   ready in $((SECONDS - start)) s"

echo "== Unit tests under Wine"
ctest --test-dir "$cross_dir" --output-on-failure

echo "== The program, what a screen reader hears, its scales and its installer under Xvfb"
# Room for the window at 200 % (1300 x 1040) at its place.
xvfb-run -a -s "-screen 0 1600x1200x24" tests/wine/windows_program_test.sh \
  "$cross_dir" "$host_dir/tests/expected_lines" "$host_dir/tests/wm_ping"

# ---- vellarin-lookup.exe: a table of queries against the Linux tool (the host
# tools' build), on a console, in the packages and on the user's PATH.
echo "== vellarin-lookup.exe under Wine"
tests/wine/windows_lookup_test.sh "$cross_dir" "$host_dir/src/lookup/vellarin-lookup" \
  "$host_dir/tests/libfail_at_close.so"
# ---- end of vellarin-lookup.exe

echo "== Windows tests passed in $((SECONDS - start)) s"
