#!/usr/bin/env bash
# The built program with standard descriptors closed, with standard output
# into a pipe nobody reads, a reader that goes away, /dev/full and a plain
# file: searches run from real key presses, the window keeps answering
# (a _NET_WM_PING round trip), the lines that arrive are exactly those of the
# index scan, a close request ends it with status 0, and standard error
# counts the lines the reader did not get, if any.
#
# Usage: program_output_test.sh PROGRAM SEND_CLOSE WM_PING EXPECTED_LINES
# (run under Xvfb)
set -u
program=$1
send_close=$2
wm_ping=$3
expected_lines=$4
work=$(mktemp -d)
pid=""
reader=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    [ -n "$reader" ] && kill "$reader" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
label=""

fail() {
    echo "FAIL [$label]: $*"
    failures=$((failures + 1))
}

# The street name field, in the window's fixed layout.
field_x=128
field_y=283

window=""
find_window() {
    window=""
    # Generous: a loaded machine can take many seconds to start the toolkit.
    for _ in $(seq 1 300); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Vellarin$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            fail "the program ended with status $? before its window appeared"
            return 1
        fi
        sleep 0.1
    done
    fail "no window titled Vellarin appeared within 30 s"
    return 1
}

# Types the street name into its field (after clearing it) and presses Return.
search() {
    xdotool mousemove --window "$window" "$field_x" "$field_y" click 1
    xdotool key ctrl+a BackSpace
    [ -n "$1" ] && xdotool type -- "$1"
    xdotool key Return
}

# The toolkit answers a ping only from its event loop, after the keys sent
# before it: an answer means the search ran and the window is free again.
answers() {
    if ! "$wm_ping" "$window" 8000 >/dev/null 2>&1; then
        fail "the window did not answer $1"
        return 1
    fi
}

# Sends a close request and waits for the exit; sets status.
status=""
close_window() {
    status=""
    "$send_close" "$window"
    for _ in $(seq 1 150); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            pid=""
            return 0
        fi
        sleep 0.1
    done
    fail "still running 15 s after the close request"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    return 1
}

expect_status_0() {
    [ "$status" = 0 ] || fail "exit status $status"
}

expect_no_stderr() {
    if [ -s "$work/err" ]; then
        fail "wrote to stderr:"
        sed 's/^/    /' "$work/err"
    fi
}

# Sets lost to the count of the one line on stderr about lines not written;
# fails when there is not exactly that one line.
lost=""
expect_lost_report() {
    lost=$(sed -n 's/^vellarin: \([0-9]*\) result lines were not written: standard output was not read$/\1/p' "$work/err")
    if [ "$(grep -c . "$work/err")" != 1 ] || [ -z "$lost" ]; then
        fail "expected one line on stderr about the lines not written, got:"
        sed 's/^/    /' "$work/err"
        lost=""
        return 1
    fi
}

# expect_output FILE QUERY...: FILE holds exactly the lines of these searches.
expect_output() {
    local file=$1
    shift
    "$expected_lines" "$@" >"$work/expected"
    if ! cmp -s "$work/expected" "$file"; then
        fail "output differs from the scan of the index ($(wc -l <"$file") lines, $(wc -l <"$work/expected") expected)"
        cmp "$work/expected" "$file" | sed 's/^/    /'
    fi
}

# ---- Closed standard descriptors ---------------------------------------------
for closed in 0 1 2 "0 1 2"; do
    label="descriptor(s) $closed closed"
    before=$failures
    rm -f "$work/out" "$work/err"
    case $closed in
    0) "$program" <&- >"$work/out" 2>"$work/err" & ;;
    1) "$program" >&- 2>"$work/err" </dev/null & ;;
    2) "$program" 2>&- >"$work/out" </dev/null & ;;
    *) "$program" <&- >&- 2>&- & ;;
    esac
    pid=$!
    find_window || { kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; continue; }
    for fd in $closed; do
        target=$(readlink "/proc/$pid/fd/$fd")
        [ "$target" = /dev/null ] || fail "descriptor $fd leads to '$target', not /dev/null"
    done
    search HIGH
    answers "after a search for HIGH"
    search ""
    answers "after a blank search"
    close_window && expect_status_0
    [ -e "$work/err" ] && expect_no_stderr
    [ -e "$work/out" ] && expect_output "$work/out" HIGH ""
    [ "$failures" -eq "$before" ] && echo "ok [$label]"
done

# ---- A pipe the reader reads only late ---------------------------------------
label="unread pipe, read late"
rm -f "$work/err" "$work/pipe"
mkfifo "$work/pipe"
"$program" >"$work/pipe" 2>"$work/err" </dev/null &
pid=$!
exec 3<"$work/pipe"
before=$failures
if find_window; then
    # A blank search lists the whole index, far more than the pipe holds.
    search ""
    answers "with a full pipe after a blank search"
    search HIGH
    answers "after a second search"
    cat <&3 >"$work/out" &
    reader=$!
    "$expected_lines" "" HIGH >"$work/expected"
    want=$(stat -c %s "$work/expected")
    for _ in $(seq 1 200); do
        [ "$(stat -c %s "$work/out")" -ge "$want" ] && break
        sleep 0.1
    done
    close_window && expect_status_0
    wait "$reader"
    reader=""
    expect_output "$work/out" "" HIGH
    expect_no_stderr
fi
exec 3<&-
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- A pipe nobody reads until the program has gone ---------------------------
label="unread pipe, closed unread"
rm -f "$work/err" "$work/pipe"
mkfifo "$work/pipe"
"$program" >"$work/pipe" 2>"$work/err" </dev/null &
pid=$!
exec 3<"$work/pipe"
before=$failures
if find_window; then
    search ""
    answers "with a full pipe"
    # Whatever is still pending after two seconds is given up at exit; the
    # writer, stuck in a write to this pipe, does not hold the exit.
    close_started=$(date +%s%N)
    close_window && expect_status_0
    echo "   exited $((($(date +%s%N) - close_started) / 1000000)) ms after the close request"
    cat <&3 >"$work/out"
    got=$(wc -l <"$work/out")
    total=$("$expected_lines" "" | wc -l)
    if expect_lost_report && [ $((got + lost)) -ne "$total" ]; then
        fail "$got lines read and $lost reported not written, but the search had $total"
    fi
    head -c "$(stat -c %s "$work/out")" <("$expected_lines" "") | cmp -s - "$work/out" ||
        fail "the lines that were read are not the start of the search's lines"
fi
exec 3<&-
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- A reader that goes away after one line -----------------------------------
label="reader gone after one line"
rm -f "$work/err" "$work/pipe" "$work/out"
mkfifo "$work/pipe"
"$program" >"$work/pipe" 2>"$work/err" </dev/null &
pid=$!
head -n 1 <"$work/pipe" >"$work/out" &
reader=$!
before=$failures
if find_window; then
    search ""
    answers "after its reader went away"
    wait "$reader"
    reader=""
    search HIGH
    answers "after a search with no reader"
    close_window && expect_status_0
    "$expected_lines" "" | head -n 1 | cmp -s - "$work/out" || fail "the reader did not get the first line"
    # What went into the pipe before the reader left was written; the rest of
    # the blank search and the whole HIGH search were not.
    total=$("$expected_lines" "" HIGH | wc -l)
    high=$("$expected_lines" HIGH | wc -l)
    if expect_lost_report && { [ "$lost" -lt "$high" ] || [ "$lost" -ge "$total" ]; }; then
        fail "$lost lines reported not written; expected at least the $high of HIGH and fewer than all $total"
    fi
fi
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- Every write fails; and a plain file ---------------------------------------
for target in /dev/full file; do
    label="standard output $target"
    rm -f "$work/err" "$work/out"
    if [ "$target" = file ]; then
        "$program" >"$work/out" 2>"$work/err" </dev/null &
    else
        "$program" >"$target" 2>"$work/err" </dev/null &
    fi
    pid=$!
    before=$failures
    if find_window; then
        search ""
        answers "after a blank search"
        search HIGH
        answers "after a search for HIGH"
        close_window && expect_status_0
        if [ "$target" = file ]; then
            expect_no_stderr
            expect_output "$work/out" "" HIGH
        else
            # Every write failed: every line is counted.
            total=$("$expected_lines" "" HIGH | wc -l)
            if expect_lost_report && [ "$lost" -ne "$total" ]; then
                fail "$lost lines reported not written, but the searches had $total"
            fi
        fi
    fi
    [ "$failures" -eq "$before" ] && echo "ok [$label]"
done

exit $((failures > 0))
