#!/usr/bin/env bash
# Starts the built program (without and with arguments), finds its window,
# checks that its class is the application ID, asks it to close as a desktop
# would, and checks that it exits 0 having printed nothing.
set -u
program=$1
send_close=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

run_once() {
    local label=$1; shift
    "$program" "$@" >"$work/out" 2>"$work/err" &
    local pid=$!
    local window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Vellarin$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "FAIL [$label]: no window titled Vellarin appeared"
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    # Docks group the window with its menu entry by the window's class.
    local app_id='^org\.vellarin\.Vellarin$'
    if ! xdotool search --class "$app_id" 2>/dev/null | grep -qx "$window" ||
       ! xdotool search --classname "$app_id" 2>/dev/null | grep -qx "$window"; then
        echo "FAIL [$label]: the window's class (WM_CLASS) is not org.vellarin.Vellarin"
        failures=$((failures + 1))
    fi
    "$send_close" "$window"
    local status=""
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
        sleep 0.1
    done
    if [ -z "$status" ]; then
        echo "FAIL [$label]: still running 10 s after the close request"
        kill -9 "$pid"; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    if [ "$status" -ne 0 ]; then
        echo "FAIL [$label]: exit status $status"; failures=$((failures + 1))
    fi
    for stream in out err; do
        if [ -s "$work/$stream" ]; then
            echo "FAIL [$label]: wrote to std$stream:"; sed 's/^/    /' "$work/$stream"
            failures=$((failures + 1))
        fi
    done
    [ "$status" -eq 0 ] && echo "ok [$label]: closed with status 0, printed nothing"
}

run_once "no arguments"
run_once "with arguments" --help -x some-file.txt "two words"
exit $((failures > 0))
