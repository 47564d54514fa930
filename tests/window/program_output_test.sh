#!/usr/bin/env bash
# The built program with standard descriptors closed, with standard output
# into a pipe nobody reads, a reader that goes away, /dev/full, a plain file,
# a file cut short by a file-size limit, a pipe left non-blocking by its
# parent and read slowly, and a reader that reads on through the close; and
# with the lines unread, standard error as a file, a pipe that is read, the
# same pipe as the lines, a full pipe and closed. Searches run from real key
# presses, the window keeps answering (a _NET_WM_PING round trip), the lines
# that arrive are exactly those of the index scan, a close request ends it
# with status 0 within the two seconds it gives the reader and a moment, and
# standard error counts the lines the reader did not get, if any, and says
# why: with those read, every line of the searches.
#
# Usage: program_output_test.sh PROGRAM SEND_CLOSE WM_PING EXPECTED_LINES FD_TOOL
# (run under Xvfb)
set -u
program=$1
send_close=$2
wm_ping=$3
expected_lines=$4
fd_tool=$5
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

# Sends a close request and waits for the exit, at most $1 seconds (15 by
# default); sets status, and closed_ms to the time the exit took.
status=""
closed_ms=""
close_window() {
    local deadline_s=${1:-15} started
    status=""
    closed_ms=""
    started=$(date +%s%N)
    "$send_close" "$window"
    while kill -0 "$pid" 2>/dev/null; do
        if [ $(($(date +%s%N) - started)) -ge $((deadline_s * 1000000000)) ]; then
            fail "still running $deadline_s s after the close request"
            kill -9 "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            pid=""
            return 1
        fi
        sleep 0.05
    done
    closed_ms=$((($(date +%s%N) - started) / 1000000))
    wait "$pid"
    status=$?
    pid=""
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

# expect_lost_report [FILE [WHY]]: sets lost to the count of the one line in
# FILE (standard error by default) about lines not written; fails when there
# is not exactly that one line, or when it does not give WHY among its reasons.
lost=""
expect_lost_report() {
    local file=${1:-$work/err} why=${2:-}
    lost=$(sed -n 's/^vellarin: \([0-9]*\) result lines were not written to standard output: .*[a-z)]$/\1/p' "$file")
    if [ "$(grep -c . "$file")" != 1 ] || [ -z "$lost" ]; then
        fail "expected one line on stderr about the lines not written, got:"
        sed 's/^/    /' "$file"
        lost=""
        return 1
    fi
    if [ -n "$why" ] && ! grep -qF -- "$why" "$file"; then
        fail "the message does not say '$why':"
        sed 's/^/    /' "$file"
    fi
}

# is_prefix FILE QUERY...: FILE holds the first lines of these searches, the
# last of them perhaps cut short.
is_prefix() {
    local file=$1
    shift
    head -c "$(stat -c %s "$file")" <("$expected_lines" "$@") | cmp -s - "$file"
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

# read_all_then_close TENTHS QUERY...: waits, at most TENTHS tenths of a
# second, until the reader has put as many bytes into $work/out as these
# searches print, then closes the window and expects status 0, exactly their
# lines in $work/out once the reader ends, and nothing on standard error.
read_all_then_close() {
    local tenths=$1 want
    shift
    "$expected_lines" "$@" >"$work/expected"
    want=$(stat -c %s "$work/expected")
    for _ in $(seq 1 "$tenths"); do
        [ "$(stat -c %s "$work/out")" -ge "$want" ] && break
        sleep 0.1
    done
    close_window && expect_status_0
    wait "$reader"
    reader=""
    expect_output "$work/out" "$@"
    expect_no_stderr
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
    read_all_then_close 200 "" HIGH
fi
exec 3<&-
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- Lines nobody reads until the program has gone, and standard error --------
# A blank search lists far more than the pipe holds. At the close, what is
# still pending after two seconds is given up; the writer, stuck in a write to
# the pipe, does not hold the exit, and nor does standard error, whatever it
# is. The message comes only where standard error takes it at once; where it
# comes, the lines read afterwards and those it counts are the whole search.
blank_lines=$("$expected_lines" "" | wc -l)
for stderr_kind in file pipe same-pipe full-pipe closed; do
    label="lines unread, standard error: $stderr_kind"
    before=$failures
    rm -f "$work/pipe" "$work/err-pipe" "$work/err" "$work/out"
    mkfifo "$work/pipe"
    case $stderr_kind in
    file) "$program" >"$work/pipe" 2>"$work/err" </dev/null & ;;
    pipe)
        mkfifo "$work/err-pipe"
        cat <"$work/err-pipe" >"$work/err" &
        reader=$!
        "$program" >"$work/pipe" 2>"$work/err-pipe" </dev/null &
        ;;
    same-pipe) "$program" >"$work/pipe" 2>&1 </dev/null & ;;
    full-pipe)
        # Descriptor 5 reads it, after the program has gone; 4 only keeps it
        # open while 5 opens.
        mkfifo "$work/err-pipe"
        exec 4<>"$work/err-pipe" 5<"$work/err-pipe" 4>&-
        "$fd_tool" fill "$work/err-pipe" || fail "could not fill the pipe"
        "$program" >"$work/pipe" 2>"$work/err-pipe" </dev/null &
        ;;
    closed) "$program" >"$work/pipe" 2>&- </dev/null & ;;
    esac
    pid=$!
    exec 3<"$work/pipe"
    if find_window; then
        [ "$stderr_kind" != closed ] || [ "$(readlink "/proc/$pid/fd/2")" = /dev/null ] ||
            fail "a closed standard error was not opened on /dev/null"
        search ""
        answers "with a full pipe"
        # Generous for a loaded machine: two seconds and a moment are due.
        close_window 10 && expect_status_0
        [ -n "$closed_ms" ] && echo "   exited $closed_ms ms after the close request"
        cat <&3 >"$work/out"
        got=$(wc -l <"$work/out")
        case $stderr_kind in
        file | pipe)
            [ "$stderr_kind" = pipe ] && wait "$reader"
            reader=""
            if expect_lost_report "$work/err" "still pending at exit" && [ $((got + lost)) -ne "$blank_lines" ]; then
                fail "$got lines read and $lost reported not written, but the search had $blank_lines"
            fi
            ;;
        same-pipe)
            # The pipe was full: standard error took nothing, and the lines
            # read are lines of the search only.
            if grep -q '^vellarin:' "$work/out"; then
                fail "the message went into the full pipe:"
                grep '^vellarin:' "$work/out" | sed 's/^/    /'
            fi
            echo "   $got lines read, nothing said"
            ;;
        full-pipe)
            cat <&5 >"$work/err"
            if [ "$(tr -d '\0' <"$work/err" | wc -c)" != 0 ]; then
                fail "something was written into the full pipe:"
                tr -d '\0' <"$work/err" | sed 's/^/    /'
            fi
            echo "   $got lines read, nothing said"
            ;;
        esac
        is_prefix "$work/out" "" || fail "the lines that were read are not the start of the search's lines"
    fi
    exec 3<&- 5<&-
    [ "$failures" -eq "$before" ] && echo "ok [$label]"
done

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
    if expect_lost_report "$work/err" "lost when the reader went away" &&
        { [ "$lost" -lt "$high" ] || [ "$lost" -ge "$total" ]; }; then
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
            if expect_lost_report "$work/err" "lost to a failed write (No space left on device)" &&
                [ "$lost" -ne "$total" ]; then
                fail "$lost lines reported not written, but the searches had $total"
            fi
        fi
    fi
    [ "$failures" -eq "$before" ] && echo "ok [$label]"
done

# ---- A pipe its parent left non-blocking, read slowly ---------------------------
# Shells and tools leave O_NONBLOCK on a descriptor they share: the writer
# waits for room as a blocking write would, and every line arrives.
label="non-blocking standard output, read slowly"
rm -f "$work/err" "$work/pipe" "$work/out"
mkfifo "$work/pipe"
"$fd_tool" nonblocking 1 "$program" >"$work/pipe" 2>"$work/err" </dev/null &
pid=$!
"$fd_tool" slow-read 400000 <"$work/pipe" >"$work/out" &
reader=$!
before=$failures
if find_window; then
    flags=$(sed -n 's/^flags:[[:space:]]*//p' "/proc/$pid/fdinfo/1")
    [ $((8#$flags & 8#4000)) -ne 0 ] || fail "standard output is not non-blocking (flags $flags)"
    search ""
    answers "after a blank search"
    search HIGH
    answers "after a search for HIGH"
    read_all_then_close 600 "" HIGH
fi
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- A write cut short, then failing --------------------------------------------
# A file-size limit stands in for a device that fills up in the middle of a
# write: the whole lines in the file were written, the torn one and the rest
# were not, and together they are the search.
label="file-size limit in the middle of a write"
rm -f "$work/err" "$work/out"
size_limit=100000
"$fd_tool" file-size-limit "$size_limit" "$program" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
before=$failures
if find_window; then
    search ""
    answers "after a blank search"
    close_window && expect_status_0
    whole=$(wc -l <"$work/out")
    [ "$(stat -c %s "$work/out")" = "$size_limit" ] || fail "the file holds $(stat -c %s "$work/out") bytes, not $size_limit"
    [ "$(tail -c 1 "$work/out" | od -An -c | tr -d ' ')" != '\n' ] || fail "the file does not end in a torn line"
    is_prefix "$work/out" "" || fail "the file does not hold the start of the search's lines"
    if expect_lost_report "$work/err" "lost to a failed write (File too large)" && [ $((whole + lost)) -ne "$blank_lines" ]; then
        fail "$whole whole lines in the file and $lost reported not written, but the search had $blank_lines"
    fi
    echo "   $whole whole lines in the file, $lost reported not written, of $blank_lines"
fi
[ "$failures" -eq "$before" ] && echo "ok [$label]"

# ---- A reader that reads on through the close ----------------------------------
# The writer stops before the lines are counted: what was read and what is
# reported are every line, give or take the lines of the one write that may
# have been under way.
label="reader reading through the close"
rm -f "$work/err" "$work/pipe" "$work/out"
mkfifo "$work/pipe"
"$program" >"$work/pipe" 2>"$work/err" </dev/null &
pid=$!
"$fd_tool" slow-read 100000 <"$work/pipe" >"$work/out" &
reader=$!
before=$failures
if find_window; then
    for round in 1 2 3; do
        search ""
        answers "after blank search $round"
    done
    close_window && expect_status_0
    [ -n "$closed_ms" ] && echo "   exited $closed_ms ms after the close request"
    wait "$reader"
    reader=""
    got=$(wc -l <"$work/out")
    all=$((3 * blank_lines))
    # The most lines one write of a pipe's atomic size can hold.
    shortest=$("$expected_lines" "" | awk 'NR == 1 || length < n { n = length } END { print n + 1 }')
    per_write=$((4096 / shortest))
    is_prefix "$work/out" "" "" "" || fail "the lines that were read are not the start of the searches' lines"
    if [ "$got" -ge "$all" ]; then
        fail "the reader got all $all lines before the close: nothing was left to count"
    elif expect_lost_report "$work/err" "still pending at exit"; then
        extra=$((got + lost - all))
        echo "   $got lines read and $lost reported not written, of $all"
        if [ "$extra" -lt 0 ] || [ "$extra" -gt "$per_write" ]; then
            fail "$got lines read and $lost reported not written, but the searches had $all (at most $per_write over)"
        fi
    fi
fi
[ "$failures" -eq "$before" ] && echo "ok [$label]"

exit $((failures > 0))
