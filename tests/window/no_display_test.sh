#!/usr/bin/env bash
# The program started where it cannot open a display: it ends at once with
# status 1 and one line on standard error that says so and names the
# terminal tool, nothing from the toolkit, nothing on standard output. Its
# arguments stay ignored, the toolkit's own --display too: run where a
# display is (DISPLAY set), so that a --display that was obeyed would open it.
#
# Usage: no_display_test.sh PROGRAM
set -u
program=$1
live_display=${DISPLAY:?run on the test display, which --display names below}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected='vellarin: cannot open a display; vellarin-lookup looks streets up from a terminal'
failures=0

# Display variable settings (for env), then arguments, each case on a line
# of its own: "what | env settings | arguments".
cases=(
    "no display variable at all|-u DISPLAY -u WAYLAND_DISPLAY|"
    "DISPLAY empty|-u WAYLAND_DISPLAY DISPLAY=|"
    "DISPLAY names a display nobody serves|-u WAYLAND_DISPLAY DISPLAY=:4093|"
    "WAYLAND_DISPLAY names no compositor|-u DISPLAY WAYLAND_DISPLAY=vellarin-test-none|"
    "arguments given|-u DISPLAY -u WAYLAND_DISPLAY|--help -x some-file.txt"
    "the toolkit's --display names a live display|-u DISPLAY -u WAYLAND_DISPLAY|--display=$live_display"
    "--display as two arguments|-u DISPLAY -u WAYLAND_DISPLAY|--display $live_display"
)

for c in "${cases[@]}"; do
    IFS='|' read -r what settings arguments <<<"$c"
    # shellcheck disable=SC2086  # the settings and arguments are word lists
    timeout 60 env $settings "$program" $arguments >"$work/out" 2>"$work/err"
    status=$?
    case_failures=$failures
    if [ "$status" -eq 124 ]; then
        echo "FAIL [$what]: still running after 60 s"
        failures=$((failures + 1))
        continue
    fi
    [ "$status" -eq 1 ] || { echo "FAIL [$what]: exit status $status, not 1"; failures=$((failures + 1)); }
    if [ "$(cat "$work/err")" != "$expected" ]; then
        echo "FAIL [$what]: standard error is not the one line '$expected':"
        sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    fi
    if [ -s "$work/out" ]; then
        echo "FAIL [$what]: wrote to standard output:"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    fi
    [ "$failures" -eq "$case_failures" ] && echo "ok [$what]: status 1, the one line"
done
exit $((failures > 0))
