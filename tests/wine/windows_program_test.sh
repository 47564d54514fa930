#!/usr/bin/env bash
# The Windows program under Wine, in the X server of xvfb-run, inside the Wine
# prefix of scripts/test-windows.sh:
#  1. The built program opens its window at 650 x 520. A blank search, a
#     search for HIGH and one that finds nothing, typed on the keyboard, print
#     exactly the lines the core's scan gives (CRLF line ends allowed), and a
#     screen reader is told each one's count with the results table's name
#     ("Results, 11,978 streets", "Results, no streets"); a close gives
#     status 0. A screenshot of the window after HIGH is kept as
#     windows-screenshot.png.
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
#  6. What a screen reader hears, asked from another process through
#     Microsoft Active Accessibility (tests/windows_probe.cpp): the fields,
#     lists and button by their captions, the results grid as a table whose
#     cells name their column and text (a search for HIGH: the core's rows),
#     the focus on the grid cursor's cell as Tab and Down move it and as a
#     search from the grid refills it with other streets (one focus event for
#     each move, the refilled grid's first cell told once, the table named
#     with the new count), and Tab and Shift+Tab leaving the grid; a search that finds nothing: an alert with
#     the core's lines and nearest names, an alert event, Tab from Search
#     to the first name and Enter on it searching for it.
#  7. The manifest built into the program: per-monitor (v2) DPI aware, with
#     themed controls. (Wine makes every program DPI-aware whatever its
#     manifest says.)
#  8. At 96, 144 and 192 DPI (the Wine prefix's LogPixels): the window
#     inside its process (tests/windows_window_test.cpp: its size, every
#     control inside it at its size, the grid's columns and rows, the pictures
#     made from the 2x ones past 100 %, a move to a screen of another scale),
#     and the program seen from outside: its window 1x, 1.5x and 2x the size
#     at 100 %, every control inside the client area. A screenshot at 144 DPI
#     (150 %) is kept as windows-screenshot-150.png.
#
# Usage: windows_program_test.sh CROSS_BUILD_DIR EXPECTED_LINES WM_PING
set -u
cross_dir=$1
expected_lines=$2
wm_ping=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
program=$cross_dir/src/window/vellarin.exe
probe_exe=$cross_dir/tests/windows_probe.exe
window_test=$cross_dir/tests/windows_window_test.exe
screenshot=$cross_dir/windows-screenshot.png
screenshot_150=$cross_dir/windows-screenshot-150.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source-path=SCRIPTDIR source=windows_test_support.sh
. "$(dirname "$0")/windows_test_support.sh"

tab=$'\t'

# The probe's answers (windows_probe.cpp), line ends as LF.
probe() { wine "$probe_exe" "$@" 2>>"$work/probe-errors" | tr -d '\r'; }

# How many streets, in the window's words: "no streets", "1 street",
# "11,978 streets".
count_words() {
    case $1 in
    0) echo "no streets" ;;
    1) echo "1 street" ;;
    *) echo "$(echo "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta') streets" ;;
    esac
}

# Checks the name a screen reader is told for the results table after the
# search that found $1 streets (shown $2 rows).
expect_table_name() {
    local found=$1 rows=$2 want got
    want="table${tab}Results, $(count_words "$found")${tab}$((rows * 4)) cells"
    got=$(probe cells Vellarin 0)
    if [ "$got" = "$want" ]; then
        echo "ok: a screen reader is told $(printf '%s' "$want" | cut -f2)"
    else
        fail "the results table reads '$got', not '$want'"
    fi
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
    all=$("$expected_lines" "" | wc -l)
    expect_table_name "$all" "$all"
    search HIGH
    expect_table_name "$("$expected_lines" HIGH | wc -l)" "$("$expected_lines" HIGH | wc -l)"
    import -window "$window" "$screenshot" && echo "   screenshot: $screenshot"
    xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace
    search zzzz
    expect_table_name 0 10
    close_program
    "$expected_lines" "" HIGH zzzz >"$work/expected"
    check_lines "$work/out" "printed exactly the %s lines of a blank, a HIGH and a zzzz search"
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
        : >"$work/pipe-out"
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
            fail "installer did not install vellarin.exe, Uninstall.exe and the shortcut within 60 s:" \
                "in '$install_dir': $(ls -A "$install_dir" 2>&1 | tr '\n' ' ');" \
                "shortcut '$shortcut' $([ -f "$shortcut" ] && echo present || echo missing)"
        fi
    else
        fail "the installer exited with status $?"
    fi
fi

# --- 6. What a screen reader hears -------------------------------------------------
# Role and name of what has the focus, as a reader finds it.
focus_now() { probe focus Vellarin | cut -f1,2; }
focus_is() { [ "$(focus_now)" = "$1" ]; }
# Waits until the focus is on what $1 names ("role<TAB>name").
expect_focus() {
    local want=$1 what=$2
    if wait_for 20 focus_is "$want"; then
        echo "ok: $what: $(printf '%s' "$want" | tr '\t' ' ')"
    else
        fail "$what: the focus is on '$(focus_now)', not '$want'"
    fi
}
# Presses a key up to once more than the results have columns until the
# focus leaves the results table; echoes how many presses it took (two more
# than the columns: it never left).
presses_to_leave_table() {
    local key=$1 presses=0 before now
    now=$(focus_now)
    while [ "$presses" -le "$columns" ]; do
        before=$now
        xdotool key "$key"
        presses=$((presses + 1))
        changed() { now=$(focus_now) && [ "$now" != "$before" ]; }
        wait_for 20 changed || break
        [ "${now%%$'\t'*}" != cell ] && { echo "$presses"; return; }
    done
    echo $((columns + 2))
}
if [ ! -x "$probe_exe" ]; then
    fail "no $probe_exe"
elif start_program "$work/out" "$program"; then
    probe names Vellarin >"$work/names"
    # Each control by its ID: the name a reader speaks for it.
    for pair in "1000:Street Name" "1001:Type" "1002:Dir" "1003:Community" "1009:Search"; do
        id=${pair%%:*}
        name=${pair#*:}
        got=$(awk -F'\t' -v id="$id" '$1 == id { print $4 }' "$work/names")
        if [ "$got" = "$name" ]; then
            echo "ok: control $id is named '$got'"
        else
            fail "control $id is named '$got', not '$name'"
        fi
    done
    grep -q "${tab}table${tab}Results\$" "$work/names" && echo "ok: the results grid is a table named 'Results'" ||
        fail "no table named 'Results' among: $(cut -f3,4 "$work/names" | tr '\t\n' ' ;')"
    # Before any search: ten empty rows, a cell per column of the results.
    "$expected_lines" --labels >"$work/labels"
    columns=$(wc -l <"$work/labels")
    probe cells Vellarin >"$work/cells"
    if [ "$(sed -n 1p "$work/cells")" = "table${tab}Results${tab}$((10 * columns)) cells" ] &&
        [ "$(sed 1d "$work/cells" | grep -cv ': empty$')" = 0 ] &&
        sed -n "2,$((columns + 1))p" "$work/cells" | cmp -s - <(sed 's/$/: empty/' "$work/labels"); then
        echo "ok: before a search the table has $((10 * columns)) cells, each read as empty after its column"
    else
        fail "before a search the table reads:"
        head -n 5 "$work/cells"
    fi
    expect_focus "text${tab}Street Name" "the street name field has the focus at the start"
    search HIGH
    # The cells a reader walks: each row's, named by their column.
    "$expected_lines" --cells HIGH | iconv -f CP1252 -t UTF-8 >"$work/expected-cells"
    rows=$(($(wc -l <"$work/expected-cells") / columns))
    probe cells Vellarin >"$work/cells"
    if [ "$(sed -n 1p "$work/cells")" = "table${tab}Results, $rows streets${tab}$((rows * columns)) cells" ] &&
        sed 1d "$work/cells" | cmp -s - "$work/expected-cells"; then
        echo "ok: after a search for HIGH the table 'Results, $rows streets' has the $((rows * columns)) cells of the core's $rows rows"
        echo "   $(sed -n 1p "$work/cells" | tr '\t' ' '); first row: $(sed -n "2,$((columns + 1))p" "$work/cells" | paste -sd '|' | sed 's/|/; /g')"
    else
        fail "the table after a search for HIGH does not read as the core's rows (expected, got):"
        diff <(sed 1d "$work/cells") "$work/expected-cells" | head -n 10
        head -n 1 "$work/cells"
    fi

    # The next search, from the grid, finds other streets: HIGHB, typed
    # without a search.
    xdotool type --delay 20 B
    "$expected_lines" --cells HIGHB | iconv -f CP1252 -t UTF-8 >"$work/highb-cells"
    highb=$(($(wc -l <"$work/highb-cells") / columns))
    # The focus through the grid, and the events a reader hears, until the
    # focus is back in the street name field.
    rm -f "$work/events"
    wine "$probe_exe" watch Vellarin 120 "text${tab}Street Name" >"$work/events" 2>>"$work/probe-errors" &
    watcher=$!
    watching() { grep -q ready "$work/events" 2>/dev/null; }
    wait_for 30 watching || fail "the focus events could not be watched"
    first=$(sed -n 1p "$work/expected-cells")
    second=$(sed -n 5p "$work/expected-cells")
    xdotool key Tab Tab Tab Tab  # type, direction and community lists, Search
    expect_focus "client${tab}Search" "four Tabs reach the Search button, one stop per list"
    xdotool key Tab
    expect_focus "cell${tab}$first" "Tab into the grid: the cursor's cell"
    at_first=$(probe focus Vellarin)
    xdotool key Down
    expect_focus "cell${tab}$second" "Down: the cell below"
    at_second=$(probe focus Vellarin)
    echo "   $(printf '%s' "$at_second" | tr '\t' ' ')"
    # Where a magnifier looks: the cell's rectangle, one row further down, in
    # the table, and a hit test at its centre finds the cell.
    y_first=$(printf '%s' "$at_first" | cut -f3 | cut -d, -f2)
    y_second=$(printf '%s' "$at_second" | cut -f3 | cut -d, -f2)
    height_first=$(printf '%s' "$at_first" | cut -f3 | cut -d, -f4)
    if [ "$(printf '%s' "$at_second" | cut -f4,5)" = "hit $second${tab}inside" ] &&
        [ $((y_second - y_first)) -ge "$height_first" ]; then
        echo "ok: the focused cell's rectangle moved one row down ($y_first to $y_second), inside the table, and hit-tests to itself"
    else
        fail "the focused cells' rectangles are wrong: '$at_first' then '$at_second'"
    fi
    # Return in the grid runs the search for HIGHB, which refills the grid:
    # the focus on its first cell, the table named with its count.
    xdotool key Return
    "$wm_ping" "$window" 600000 || fail "the window did not answer after a search from the grid"
    new_first=$(sed -n 1p "$work/highb-cells")
    expect_focus "cell${tab}$new_first" "after a search from the grid refills it, the focus is on its new first row"
    expect_table_name "$highb" 10
    leave=$(presses_to_leave_table Tab)
    if [ "$leave" -le "$columns" ] && focus_is "text${tab}Street Name"; then
        echo "ok: Tab leaves the grid for the street name field after walking its row ($leave presses)"
    else
        fail "Tab did not leave the grid for the street name field within $columns presses (focus: $(focus_now))"
    fi
    watcher_done() { ! kill -0 "$watcher" 2>/dev/null; }
    if wait_for 30 watcher_done; then
        # One focus event for each move, in order: Tab into the grid, Down,
        # the search from the grid, Tab along the new first row's three other
        # cells, Tab to the street name field. (The system's own events for
        # the table's window as it takes the focus are not the cells'.)
        tr -d '\r' <"$work/events" | awk -F'\t' '$1 == "focus" && ($2 == "cell" || $2 == "text")' \
            >"$work/focus-events"
        {
            printf 'focus\tcell\t%s\n' "$first" "$second" "$new_first"
            sed -n "2,${columns}p" "$work/highb-cells" | sed 's/^/focus\tcell\t/'
            printf 'focus\ttext\tStreet Name\n'
        } >"$work/expected-events"
        if cmp -s "$work/expected-events" "$work/focus-events"; then
            echo "ok: one focus event for each move: $(wc -l <"$work/focus-events") moves, the refilled grid's first cell told once"
        else
            fail "the focus events were not one for each of the cursor's moves (expected, got):"
            diff "$work/expected-events" "$work/focus-events"
        fi
    else
        fail "the focus events never reached the street name field:"
        tr -d '\r' <"$work/events"
        kill "$watcher" 2>/dev/null
    fi
    wait "$watcher" 2>/dev/null
    # Shift+Tab from the field goes back into the grid, and from its first
    # cell on to the Search button.
    xdotool key shift+Tab
    focus_in_cell() { [ "$(focus_now | cut -f1)" = cell ]; }
    wait_for 20 focus_in_cell || fail "Shift+Tab from the street name field did not go back into the grid"
    leave=$(presses_to_leave_table shift+Tab)
    if [ "$leave" -le "$columns" ] && focus_is "client${tab}Search"; then
        echo "ok: Shift+Tab leaves the grid for the Search button after walking back ($leave presses)"
    else
        fail "Shift+Tab did not leave the grid for the Search button within $columns presses (focus: $(focus_now))"
    fi

    # A search that finds nothing: an alert over the empty grid, told as it
    # appears, holding the core's lines and its nearest names as links; Tab
    # from the grid's last cell reaches the first name, and Enter on it
    # searches for that name.
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab  # Community, Dir and Type lists, the street name field
    expect_focus "text${tab}Street Name" "Shift+Tab from Search back to the street name field"
    "$expected_lines" --no-match obrien | iconv -f CP1252 -t UTF-8 >"$work/no-match"
    text_lines=$(grep -c -v ' (.*)$' "$work/no-match")
    spoken=$(head -n "$text_lines" "$work/no-match" | paste -sd ' ')" $(sed "1,${text_lines}d" "$work/no-match" | paste -sd ',' | sed 's/,/, /g')"
    first_name=$(sed -n "$((text_lines + 1))p" "$work/no-match")
    rm -f "$work/events"
    wine "$probe_exe" watch Vellarin 120 "alert${tab}$spoken" >"$work/events" 2>>"$work/probe-errors" &
    watcher=$!
    wait_for 30 watching || fail "the alert events could not be watched"
    xdotool key ctrl+a
    search obrien
    probe message Vellarin >"$work/message"
    if [ "$(sed -n 1p "$work/message")" = "alert${tab}$spoken" ]; then
        echo "ok: after a search for obrien an alert reads: $spoken"
    else
        fail "after a search for obrien the alert reads '$(sed -n 1p "$work/message")', not '$spoken'"
    fi
    # Its lines as text ("text", or "static text" as Wine calls it), its
    # names as links, each once.
    {
        head -n "$text_lines" "$work/no-match" | sed "s/^/text${tab}/"
        sed "1,${text_lines}d" "$work/no-match" | sed "s/^/link${tab}/"
    } >"$work/message-parts"
    while IFS="$tab" read -r kind part; do
        held=$(awk -F'\t' -v kind="$kind" -v part="$part" \
            'NR > 1 && $2 == part && (kind == "link" ? $1 == "link" : $1 ~ /(^| )text$/)' "$work/message")
        if [ -n "$held" ] && [ "$(printf '%s\n' "$held" | wc -l)" = 1 ]; then
            echo "ok: inside the alert: $(printf '%s' "$held" | tr '\t' ' ')"
        else
            fail "the alert holds no $kind '$part' (once):"
            cat "$work/message"
        fi
    done <"$work/message-parts"
    if wait_for 30 watcher_done; then
        echo "ok: an alert event told the message as it appeared"
    else
        fail "no alert event told the message:"
        tr -d '\r' <"$work/events"
        kill "$watcher" 2>/dev/null
    fi
    wait "$watcher" 2>/dev/null
    # The names come right after Search, before the grid's cells that the
    # message covers.
    xdotool key Tab Tab Tab Tab Tab  # the lists, Search, the first name
    expect_focus "link${tab}$first_name" "five Tabs from the street name field (the lists, Search)"
    xdotool key Return
    "$wm_ping" "$window" 600000 || fail "the window did not answer after choosing a nearest name"
    chosen_table() { probe cells Vellarin 0 | grep -q "^table${tab}Results, 1 street${tab}40 cells\$"; }
    if wait_for 20 chosen_table && [ -z "$(probe message Vellarin)" ]; then
        echo "ok: Enter on the name searched for it: the table is 'Results, 1 street' and the alert is gone"
    else
        fail "after Enter on '$first_name' the table reads '$(probe cells Vellarin 0)' and the alert: $(probe message Vellarin | head -n 1)"
    fi
    close_program
    if grep -q . "$work/probe-errors"; then
        fail "the probe complained:"
        head -n 10 "$work/probe-errors"
    fi
fi

# --- 7. The manifest ------------------------------------------------------------------
probe manifest "$program" >"$work/manifest"
if grep -q '<dpiAwareness [^>]*>PerMonitorV2' "$work/manifest" && grep -q '<dpiAware [^>]*>true/pm<' "$work/manifest" &&
    grep -q 'name="Microsoft.Windows.Common-Controls"' "$work/manifest" && ! grep -q 'gdiScaling' "$work/manifest"; then
    echo "ok: the program's manifest asks for per-monitor (v2) DPI awareness and themed controls"
else
    fail "the program's manifest is not per-monitor DPI aware with themed controls:"
    cat "$work/manifest"
fi

# --- 8. At 96, 144 and 192 DPI ----------------------------------------------------
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
for dpi in 96 144 192; do
    set_dpi "$dpi"
    if VELLARIN_SOURCE_DIR=$(winepath -w "$source_dir") wine "$window_test" >"$work/window-test" 2>&1; then
        echo "ok: at $dpi DPI the window passes its tests inside the process"
        grep '^   ' "$work/window-test" | tr -d '\r'
    else
        fail "at $dpi DPI the window fails its tests inside the process:"
        tr -d '\r' <"$work/window-test" | grep -v '^\[ *\(RUN\|OK\) ' | head -n 40
    fi
    start_program "$work/out" "$program" || continue
    want="$(((650 * dpi + 48) / 96))x$(((520 * dpi + 48) / 96))"
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    probe layout Vellarin >"$work/layout"
    client=$(sed -n 's/^client\t//p' "$work/layout")
    # Every visible window of the program lies within the client area.
    outside=$(awk -F'\t' -v client="$client" 'BEGIN { split(client, c, "x") }
        $1 == "child" { split($4, r, ","); if (r[1] < 0 || r[2] < 0 || r[1] + r[3] > c[1] || r[2] + r[4] > c[2]) print $2 " " $3 " at " $4 }' \
        "$work/layout")
    if [ "$size" = "$want" ] && [ -n "$client" ] && [ -z "$outside" ]; then
        echo "ok: at $dpi DPI the program's window is $size, its client area $client, every control inside it"
    else
        fail "at $dpi DPI the window is $size (want $want), client area '$client'; outside it: $outside"
    fi
    if [ "$dpi" = 144 ]; then
        search HIGH
        import -window "$window" "$screenshot_150" && echo "   screenshot at 150 %: $screenshot_150"
    fi
    close_program
done
set_dpi 96

exit $((failures > 0))
