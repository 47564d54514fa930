#!/usr/bin/env bash
# The Windows program under Wine, in the X server of xvfb-run, inside the Wine
# prefix of scripts/test-windows.sh:
#  1. The built program opens its window at 650 x 520. A blank search and a
#     search for HIGH, typed on the keyboard, print exactly the lines the
#     core's scan gives (CRLF line ends allowed); a close gives status 0. A
#     screenshot of the window is kept as windows-screenshot.png.
#  2. With standard output into a pipe nobody reads yet, the window answers
#     within 2 s of a blank search (far more than the pipe holds); every line
#     of that search and of a search for HIGH arrives once the pipe is read.
#  3. With the pipe never read while the program runs, a close still ends it
#     with status 0, and standard error counts the lines that were not
#     written: with those read afterwards, every line of the search.
#  4. Started without any standard output, as from Explorer, a search and a
#     close are harmless: status 0.
#  5. The installer installs silently (/S) into the user's programs folder
#     with a Start-menu shortcut; the installed program starts and closes with
#     status 0; the uninstaller (/S) removes it all.
#
# Usage: windows_program_test.sh CROSS_BUILD_DIR EXPECTED_LINES WM_PING
set -u
cross_dir=$1
expected_lines=$2
wm_ping=$3
program=$cross_dir/src/vellarin.exe
screenshot=$cross_dir/windows-screenshot.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Polls a shell condition every 0.2 s for at most $1 seconds.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 5))
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}

find_window() {
    window=$(xdotool search --onlyvisible --name '^Vellarin$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

program_gone() { ! kill -0 "$pid" 2>/dev/null; }

# Starts a program (the rest of the arguments, after the output file) and
# waits for its window; sets pid and window. The first start in a prefix is
# slow, hence the generous timeout. A named pipe as the output file opens
# once both ends do: the test's reading end is descriptor 3.
start_program() {
    local out=$1
    shift
    if [ "$out" = closed ]; then
        wine "$@" >&- 2>&- &
    else
        wine "$@" >"$out" 2>"$work/stderr" &
    fi
    pid=$!
    [ -p "$out" ] && exec 3<"$out"
    window=""
    if ! wait_for 120 find_window; then
        fail "no window titled Vellarin appeared for $*"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi
    xdotool windowfocus --sync "$window"
}

# Types the text into the street name field (empty, and focused when the
# window opens) and presses Return, then waits until the window answers again,
# which it does once the search is done.
search() {
    [ -n "$1" ] && xdotool type --delay 20 "$1"
    xdotool key Return
    "$wm_ping" "$window" 600000 || fail "the window did not answer after searching for '$1'"
}

# Closes the window with Alt+F4 and checks the exit status.
close_program() {
    xdotool key --clearmodifiers alt+F4
    if ! wait_for 60 program_gone; then
        fail "still running 60 s after Alt+F4"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        return 1
    fi
    wait "$pid"
    local status=$?
    if [ "$status" -ne 0 ]; then
        fail "exit status $status after Alt+F4"
        return 1
    fi
    echo "ok: closed with status 0"
}

# Checks that the output file holds exactly the lines in $work/expected (CRLF
# ends allowed) and that nothing went to standard error; <what> says what
# held, %s standing for the number of lines.
check_lines() {
    local out=$1 what=$2
    tr -d '\r' <"$out" >"$work/lines"
    if cmp -s "$work/expected" "$work/lines"; then
        # shellcheck disable=SC2059
        echo "ok: $(printf "$what" "$(wc -l <"$work/expected")")"
    else
        fail "$out holds other lines than the core's scan (expected, got):"
        diff "$work/expected" "$work/lines" | head -n 20
    fi
    if grep -q . "$work/stderr"; then
        fail "wrote to stderr with every line read:"
        head -n 20 "$work/stderr"
    fi
}

# --- 1. The built program ---------------------------------------------------------
if start_program "$work/out" "$program"; then
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    if [ "$size" = 650x520 ]; then
        echo "ok: window open at 650x520"
    else
        fail "window is $size, not 650x520"
    fi
    start_ms=$(($(date +%s%N) / 1000000))
    search ""
    echo "   blank search (all records): $(($(date +%s%N) / 1000000 - start_ms)) ms under Wine until the window answered"
    search HIGH
    import -window "$window" "$screenshot" && echo "   screenshot: $screenshot"
    close_program
    "$expected_lines" "" HIGH >"$work/expected"
    check_lines "$work/out" "printed exactly the %s lines of a blank and a HIGH search"
fi

# Lines and bytes that came through the pipe, line ends as LF.
lines_in() { tr -d '\r' <"$1" | wc -l; }
bytes_in() { tr -d '\r' <"$1" | wc -c; }

# The first search after the start: a blank one, by Return in the empty street
# name field; the window must answer within 2 s while nobody reads the pipe.
blank_search_unread() {
    xdotool key Return
    if "$wm_ping" "$window" 2000; then
        echo "ok: with nobody reading the pipe, the window answered within 2 s of a blank search"
    else
        fail "the window did not answer within 2 s of a blank search while nobody read the pipe"
    fi
}

# --- 2. A pipe read only late -----------------------------------------------------
rm -f "$work/pipe"
mkfifo "$work/pipe"
if start_program "$work/pipe" "$program" && ! blank_search_unread; then
    # A window stuck on the pipe: read it so that the window can be closed.
    cat <&3 >/dev/null &
    reader=$!
    close_program
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
elif [ -n "$window" ]; then
    search HIGH
    cat <&3 >"$work/pipe-out" &
    reader=$!
    "$expected_lines" "" HIGH >"$work/expected"
    want=$(stat -c %s "$work/expected")
    got_all() { [ "$(bytes_in "$work/pipe-out")" -ge "$want" ]; }
    wait_for 60 got_all || fail "only $(bytes_in "$work/pipe-out") of $want bytes came through the pipe within 60 s"
    close_program
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
    check_lines "$work/pipe-out" "a late reader got exactly the %s lines of both searches"
fi
exec 3<&-

# --- 3. A pipe nobody reads until the program has gone ---------------------------
rm -f "$work/pipe" "$work/pipe-out"
mkfifo "$work/pipe"
if start_program "$work/pipe" "$program"; then
    blank_search_unread
    close_started=$(date +%s%N)
    close_program && echo "   exited $((($(date +%s%N) - close_started) / 1000000)) ms after Alt+F4"
    total=$("$expected_lines" "" | wc -l)
    lost=$(tr -d '\r' <"$work/stderr" |
        sed -n 's/^vellarin: \([0-9]*\) result lines were not written to standard output: [0-9]* still pending at exit$/\1/p')
    if [ "$(grep -c . "$work/stderr")" != 1 ] || [ -z "$lost" ]; then
        fail "expected one line on stderr about the lines not written, got:"
        head -n 20 "$work/stderr"
    else
        # Other Wine processes may hold the pipe open: read until the lines add up.
        cat <&3 >"$work/pipe-out" &
        reader=$!
        adds_up() { [ $(($(lines_in "$work/pipe-out") + lost)) -ge "$total" ]; }
        wait_for 30 adds_up
        if [ $(($(lines_in "$work/pipe-out") + lost)) -eq "$total" ]; then
            echo "ok: $(lines_in "$work/pipe-out") lines read after the exit, $lost reported not written, of $total"
        else
            fail "$(lines_in "$work/pipe-out") lines read and $lost reported not written, but the search had $total"
        fi
        kill "$reader" 2>/dev/null
        wait "$reader" 2>/dev/null
        head -c "$(bytes_in "$work/pipe-out")" <("$expected_lines" "") | cmp -s - <(tr -d '\r' <"$work/pipe-out") ||
            fail "the lines that were read are not the start of the search's lines"
    fi
fi
exec 3<&-

# --- 4. No standard output at all -------------------------------------------------
if start_program closed "$program"; then
    search HIGH
    close_program && echo "ok: without standard output, a search and a close are harmless"
fi

# --- 5. The installer -------------------------------------------------------------
installer=$(ls "$cross_dir"/vellarin-*-win64.exe 2>/dev/null | head -n 1)
if [ -z "$installer" ]; then
    fail "no installer in $cross_dir"
else
    # The user's folders as Wine names them, as paths on this machine.
    user_folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
    install_dir=$(user_folder LOCALAPPDATA)/Programs/Vellarin
    shortcut="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Vellarin.lnk"
    uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellarin'
    if wine "$installer" /S; then
        installed() { [ -f "$install_dir/vellarin.exe" ] && [ -f "$install_dir/Uninstall.exe" ] && [ -f "$shortcut" ]; }
        if wait_for 60 installed; then
            echo "ok: installed into $install_dir with a Start-menu shortcut"
            wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
                fail "no entry in the user's list of installed programs"
            if start_program "$work/installed-out" "$install_dir/vellarin.exe"; then
                close_program && echo "ok: the installed program starts and closes"
            fi
            wine "$install_dir/Uninstall.exe" /S
            removed() {
                [ ! -e "$install_dir" ] && [ ! -e "$shortcut" ] &&
                    ! wine reg query "$uninstall_key" >/dev/null 2>&1
            }
            # The uninstaller copies itself away and finishes in the background.
            if wait_for 60 removed; then
                echo "ok: the uninstaller removed the program, the shortcut and the entry"
            else
                fail "left behind after uninstalling: $(ls -A "$install_dir" 2>/dev/null) $(ls "$shortcut" 2>/dev/null)"
            fi
        else
            fail "installer did not install vellarin.exe, Uninstall.exe and the shortcut"
        fi
    else
        fail "the installer exited with status $?"
    fi
fi

exit $((failures > 0))
