#!/usr/bin/env bash
# A session at the keyboard alone, from the program's first moment to its
# last: started, the name typed and Return pressed the moment the window is
# there, then Ctrl+Q or Ctrl+W. Every start must print exactly the lines of
# the typed search (not those of a blank one, as when the first keys miss the
# street field), end with status 0 and write nothing to standard error. Run
# on a display of its own: with no window manager (the keys go to the window
# under the pointer) and with openbox (the keys go where it puts the focus
# when the window maps), each at 100 % and at GDK_SCALE=2.
#
# Usage: first_key_test.sh PROGRAM WM_PING EXPECTED_LINES TEST_DISPLAY XVFB OPENBOX
#        STARTS_WITHOUT_WM STARTS_WITH_WM
set -u
program=$1
wm_ping=$2
expected_lines=$3
test_display=$4
xvfb=$5
openbox=$6
starts_without_wm=$7
starts_with_wm=$8

work=$(mktemp -d)
pid=""
wm=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    if [ -n "$wm" ]; then
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
    fi
    "$test_display" stop "$work/display" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM

"$test_display" start "$work/display" "$xvfb" >/dev/null || exit 1
DISPLAY=$(cat "$work/display/display")
export DISPLAY

typed=high
"$expected_lines" "$typed" >"$work/expected" || exit 1
[ -s "$work/expected" ] || { echo "the search for '$typed' must print lines"; exit 1; }

failures=0
fail() {
    echo "FAIL [$label, start $start]: $*"
    failures=$((failures + 1))
}

# Until the program's window is shown and, with a window manager, has been
# given the focus (the title bar shows it active); sets window.
window=""
wait_for_window() {
    window=""
    # Generous: a loaded machine can take many seconds to start the toolkit.
    for _ in $(seq 1 600); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            fail "the program ended with status $? before its window appeared"
            pid=""
            return 1
        fi
        [ -z "$window" ] &&
            window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Vellarin$' 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            [ -z "$wm" ] && return 0
            [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && return 0
        fi
        sleep 0.05
    done
    fail "no active window titled Vellarin within 30 s"
    return 1
}

# Until the program has ended, at most 15 s; sets status.
status=""
wait_for_exit() {
    status=""
    for _ in $(seq 1 300); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            pid=""
            return 0
        fi
        sleep 0.05
    done
    fail "still running 15 s after $1"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    return 1
}

# run_starts LABEL COUNT: COUNT sessions in the display's present set-up.
run_starts() {
    label=$1
    local count=$2 passed=0 close_key before=$failures
    for start in $(seq 1 "$count"); do
        # The two close keys take turns.
        close_key=ctrl+q
        [ $((start % 2)) -eq 0 ] && close_key=ctrl+w
        "$program" >"$work/out" 2>"$work/err" &
        pid=$!
        wait_for_window || continue
        xdotool type -- "$typed"
        xdotool key Return
        # Answered from the event loop after the keys before it: the search is over.
        if ! "$wm_ping" "$window" 15000 >/dev/null 2>&1; then
            fail "the window did not answer after the search"
        fi
        xdotool key "$close_key"
        wait_for_exit "$close_key" || continue
        local before_start=$failures
        [ "$status" -eq 0 ] || fail "$close_key: exit status $status"
        if ! cmp -s "$work/expected" "$work/out"; then
            fail "$close_key: printed $(wc -l <"$work/out") lines, not the $(wc -l <"$work/expected") of the search for '$typed'"
        fi
        if [ -s "$work/err" ]; then
            fail "$close_key: wrote to stderr:"
            sed 's/^/    /' "$work/err"
        fi
        [ "$failures" -eq "$before_start" ] && passed=$((passed + 1))
    done
    echo "$label: $passed of $count starts gave the typed search and closed with status 0"
    [ "$failures" -eq "$before" ]
}

# Without a window manager the X server sends the keys to the window under
# the pointer: the pointer stands where the window opens, at both scales.
xdotool mousemove 200 300
for scale in 1 2; do
    GDK_SCALE=$scale run_starts "no window manager, GDK_SCALE=$scale" "$starts_without_wm"
done

"$openbox" --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# openbox sets _NET_SUPPORTING_WM_CHECK on the root window once it manages it.
for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "FAIL: openbox did not start; its log:"
    cat "$work/openbox.log"
    exit 1
fi
for scale in 1 2; do
    GDK_SCALE=$scale run_starts "openbox, GDK_SCALE=$scale" "$starts_with_wm"
done
exit $((failures > 0))
