#!/usr/bin/env bash
# vellarin-lookup.exe under Wine, in the Wine prefix of scripts/test-windows.sh,
# against the Linux build of the same sources:
#  1. A table of queries (every format, types by name and by variant,
#     communities by code and by name, a street and arguments with letters
#     beyond ASCII, the lists, the usage errors, searches that find nothing),
#     output into a pipe, and for one query per format into a file: standard
#     output, standard error and the exit status are the Linux tool's, byte
#     for byte, but that the lines format ends its lines in CR LF, as the
#     window does on Windows.
#     Names looked up from a file (--file), from standard input and from
#     files of Windows' own kinds (CR LF line ends, a UTF-8 mark), with
#     misses, lines that cannot be names and files that cannot be read: the
#     same results, messages and statuses.
#  2. A reader that leaves early ends it quietly, with status 0; a full
#     device, a closed standard output and a file whose flush reports a full
#     disk only at the end (fail_at_close, preloaded into Wine) give the
#     Linux tool's message and status 2.
#  3. On a console (Wine's, on a pseudo-terminal) the table is the default,
#     and every letter shows: the screen holds the Linux tool's table, the
#     lines format's letters and a message with an argument beyond ASCII.
#  4. The zip holds vellarin-lookup.exe and its PowerShell completion beside
#     vellarin.exe. The installer puts its folder at the end of the user's
#     PATH, where a new cmd finds vellarin-lookup by name; installing again
#     adds nothing; the uninstaller leaves the PATH as it was, byte for byte,
#     whether the user had one before or not, and when the user changed it
#     meanwhile takes away that one entry. A PATH too long for the installer's
#     strings is left as it is.
#
# Usage: windows_lookup_test.sh CROSS_BUILD_DIR LINUX_LOOKUP FAIL_AT_CLOSE
set -u
cross_dir=$1
linux_lookup=$(realpath "$2")
fail_at_close=$(realpath "$3")
exe=$(realpath "$cross_dir/src/lookup/vellarin-lookup.exe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source-path=SCRIPTDIR source=windows_test_support.sh
. "$(dirname "$0")/windows_test_support.sh"
passes=0

# Arguments reach both tools as UTF-8 (Wine reads its command line in the
# locale's character set); both tools read them as UTF-8.
export LC_ALL=C.UTF-8

pass() {
    echo "ok: $*"
    passes=$((passes + 1))
}

for f in "$exe" "$linux_lookup" "$fail_at_close"; do
    [ -f "$f" ] || { echo "windows_lookup_test.sh: $f is missing" >&2; exit 1; }
done

# --- 1. The table of queries -----------------------------------------------------

# query ENDS STATUS ARGS...: runs both tools with ARGS, output into a pipe
# (ENDS "lf": the same bytes; "crlf": the Linux lines with CR LF ends), and
# checks both exit with STATUS.
query() {
    run_query pipe "$@"
}
# The same, output into a file.
query_into_file() {
    run_query file "$@"
}
# The same, in the folder of the files of names, so that both tools get (and
# name in their messages) the same relative paths.
query_in_work() {
    local back=$PWD
    cd "$work" || exit 1
    run_query pipe "$@"
    cd "$back" || exit 1
}
# The same, standard input read from the file $1 of that folder.
query_reading() {
    local query_input=$work/$1
    shift
    query_in_work "$@"
}

# Standard input is $query_input, or nothing.
run_query() {
    local into=$1 ends=$2 status=$3
    shift 3
    local shown="vellarin-lookup $*, into a $into"
    # Each tool opens the input itself: one shared file would be read once.
    local input=${query_input:-/dev/null}
    "$linux_lookup" "$@" <"$input" >"$work/linux.out" 2>"$work/linux.err"
    local linux_status=$?
    local windows_status
    if [ "$into" = pipe ]; then
        wine "$exe" "$@" <"$input" 2>"$work/windows.err" | cat >"$work/windows.out"
        windows_status=${PIPESTATUS[0]}
    else
        wine "$exe" "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"
        windows_status=$?
    fi
    if [ "$ends" = crlf ]; then
        LC_ALL=C sed 's/$/\r/' "$work/linux.out" >"$work/expected.out"
    else
        cp "$work/linux.out" "$work/expected.out"
    fi
    local problems=""
    [ "$linux_status" = "$status" ] || problems+=" the Linux tool's status is $linux_status, not $status;"
    [ "$windows_status" = "$linux_status" ] || problems+=" status $windows_status, on Linux $linux_status;"
    cmp -s "$work/windows.out" "$work/expected.out" ||
        problems+=" standard output differs ($(cmp "$work/windows.out" "$work/expected.out" 2>&1 | head -n 1));"
    cmp -s "$work/windows.err" "$work/linux.err" ||
        problems+=" standard error differs: '$(head -c 200 "$work/windows.err")' against '$(head -c 200 "$work/linux.err")';"
    if [ -z "$problems" ]; then
        pass "equal: $shown (status $status, $(wc -c <"$work/windows.out") bytes out, $(wc -c <"$work/windows.err") bytes of message)"
    else
        fail "$shown:$problems"
    fi
}

echo "-- the table of queries"
# The formats, by option and by default into a pipe (tsv).
query lf 0 -f tsv -t st -c NW HIGH
query lf 0 -t st -c NW HIGH
query lf 0 -f json -d S -c nw ash
query crlf 0 -f lines HIGH
query lf 0 -f table -t road -d N -c vancouver BRI
query lf 0 --format=table --type=STREET "--community=new westminster" HIGH
query lf 0 -fjson -trd -dN -cva BRI
query lf 0 HIGH -c nw --type St
# The whole index.
query lf 0 -f tsv
query crlf 0 -f lines
query lf 0 -f json
# Into a file, one query per format.
query_into_file lf 0 -f tsv -t st -c NW HIGH
query_into_file lf 0 -f json -d S -c nw ash
query_into_file crlf 0 -f lines HIGH
query_into_file lf 0 -f table HIGH
query_into_file lf 0 -t st -c NW HIGH
# Street types by name and by variant, in any case; LN is LANE.
query lf 0 -f tsv -t avenue -c BU
query lf 0 -f tsv -t Ave -c BU
query crlf 0 -f lines -t LN
query crlf 0 -f lines -t lane
query lf 0 -n -t CRES
# Communities by code and by name.
query lf 0 -n -c Burnaby
query lf 0 -n -c bu
query lf 0 -f json -c "N. Vancouver Dist." HIGH
query lf 0 -f tsv -c nvd HIGH
# A street with bytes above 127 in the index (F3 83, "o acute" and "f with
# hook"), asked for in UTF-8, in every format; and the grids of West
# Vancouver's page 3, which hold one too.
query lf 0 -f tsv "br$(printf '\xc3\xb3')"
query lf 0 -f json "BR$(printf '\xc3\x93')"
query crlf 0 -f lines "br$(printf '\xc3\xb3')"
query lf 0 -f table "br$(printf '\xc3\xb3')"
query lf 0 -f tsv -c WV BARTON
# The lists, the help and the version.
query lf 0 --list-types
query lf 0 --list-communities
query lf 0 --help
query lf 0 --version
query lf 0 -n
# Nothing found: status 1.
query lf 1 -f tsv -d N HIGH
query lf 1 -f table -d N HIGH
query crlf 1 -f lines ZZZZ
query lf 1 -n ZZZZ
query crlf 1 -f lines -- -HIGH
query crlf 0 -f lines THE HIGH
query lf 0 -n -t "" -d "" -c "" HIGH
# Usage errors: status 2 and the message, arguments beyond ASCII among them.
query lf 2 -c "Z$(printf '\xc3\xbc')rich"
query lf 2 -t "$(printf '\xd0\x96')"
query lf 2 "HIGH" "ST$(printf '\xd0\x96')"
query lf 2 "$(printf '\xe6\x97\xa5')"
query lf 2 --frobnicate
query lf 2 --list
query lf 2 --count=3
query lf 2 -x
query lf 2 -nx HIGH
query lf 2 HIGH -t
query lf 2 --community
query lf 2 -t STRET HIGH
query lf 2 -c Burnabee
query lf 2 -d NE
query lf 2 -f xml

# Names from a file: every format, misses and lines that cannot be names
# named FILE:LINE, files that cannot be read named; status as grep -f's.
printf 'HIGH\nZZZZ\nhighbury\n' >"$work/round.txt"
printf 'HIGH\r\n\r\n  kingsway\r\nQQQQ\r\n' >"$work/crlf.txt"
printf '\xef\xbb\xbfhighbury\nBR\xc3\xb3\n' >"$work/marked.txt"
printf 'A\xff\nST\xd0\x96\nHIGH\0ST\nhighbury\n' >"$work/bad.txt"
{
    head -c 5000 /dev/zero | tr '\0' 'H'
    printf '\nhighbury\n'
} >"$work/long.txt"
printf 'ZZZZ\n' >"$work/misses.txt"
query_in_work lf 0 --file round.txt -t st -c NW
query_in_work lf 0 --file round.txt -f table -t st -c NW
query_in_work lf 0 --file round.txt -f json -t st -c NW
query_in_work crlf 0 --file round.txt -f lines -t st -c NW
query_in_work lf 0 --file round.txt --count
query_in_work lf 0 --file crlf.txt --file round.txt -c BU
query_in_work lf 0 --file marked.txt -f json
query_in_work lf 1 --file misses.txt
query_in_work lf 2 --file bad.txt
query_in_work lf 2 --file long.txt -c NW
query_in_work lf 2 --file no-such-file.txt --file round.txt
query_reading round.txt lf 0 --file - -t st -c NW
query_reading crlf.txt lf 0 --file - -f table
query lf 2 --file "$work/round.txt" HIGH
query lf 2 --file ""

# --- 2. Readers that leave, devices that fill -----------------------------------

echo "-- readers that leave, devices that fill"
wine "$exe" -f tsv 2>"$work/early.err" | head -c 100 >/dev/null
early_status=${PIPESTATUS[0]}
if [ "$early_status" = 0 ] && [ ! -s "$work/early.err" ]; then
    pass "a reader that leaves early ends it quietly with status 0"
else
    fail "a reader that leaves early: status $early_status, message '$(cat "$work/early.err")'"
fi

for output in full closed; do
    if [ "$output" = full ]; then
        "$linux_lookup" -f tsv >/dev/full 2>"$work/linux.err"
        linux_status=$?
        wine "$exe" -f tsv >/dev/full 2>"$work/windows.err"
        windows_status=$?
    else
        "$linux_lookup" -f tsv >&- 2>"$work/linux.err"
        linux_status=$?
        wine "$exe" -f tsv >&- 2>"$work/windows.err"
        windows_status=$?
    fi
    if [ "$windows_status" = 2 ] && [ "$linux_status" = 2 ] && cmp -s "$work/windows.err" "$work/linux.err"; then
        pass "standard output $output: status 2 and '$(cat "$work/windows.err")', as on Linux"
    else
        fail "standard output $output: status $windows_status and '$(cat "$work/windows.err")'; on Linux" \
            "$linux_status and '$(cat "$work/linux.err")'"
    fi
done

# A file whose flush (and close) reports a full disk only at the end, as a
# file server or a full disk may: fail_at_close preloaded into the Linux
# tool, and into Wine, whose process flushes the files of the Windows one.
late_file=$work/output.fails-at-close
for args in "-t st -c NW HIGH" "--file $work/round.txt"; do
    # shellcheck disable=SC2086 # the words of args
    LD_PRELOAD=$fail_at_close "$linux_lookup" $args >"$late_file" 2>"$work/linux.err"
    linux_status=$?
    # shellcheck disable=SC2086
    LD_PRELOAD=$fail_at_close wine "$exe" $args >"$late_file" 2>"$work/windows.err"
    windows_status=$?
    if [ "$windows_status" = 2 ] && [ "$linux_status" = 2 ] && cmp -s "$work/windows.err" "$work/linux.err" &&
        [ -s "$late_file" ]; then
        pass "a full disk found only at the close, $args: status 2 and '$(cat "$work/windows.err")', as on Linux"
    else
        fail "a full disk found only at the close, $args: status $windows_status and" \
            "'$(cat "$work/windows.err")'; on Linux $linux_status and '$(cat "$work/linux.err")'"
    fi
done
# The same into a file without the mark: written, and all is well.
LD_PRELOAD=$fail_at_close wine "$exe" -t st -c NW HIGH >"$work/fine.out" 2>"$work/windows.err"
windows_status=$?
if [ "$windows_status" = 0 ] && [ ! -s "$work/windows.err" ] && [ -s "$work/fine.out" ]; then
    pass "a file that closes well: status 0, no message"
else
    fail "a file that closes well: status $windows_status and '$(cat "$work/windows.err")'"
fi

# --- 3. On a console ----------------------------------------------------------------

echo "-- on a console"
# What a console shows when the tool runs in it: Wine's console on a
# pseudo-terminal, its cursor and title sequences and CR taken away.
on_console() {
    # A console wider than the widest line a case shows (a file's miss row
    # with its reason), so that none is broken.
    local command="stty cols 132 rows 50; wine '$exe'"
    local argument
    for argument in "$@"; do
        command+=" '$argument'"
    done
    TERM=xterm timeout 120 script -qec "$command" /dev/null </dev/null |
        perl -pe 's/\e\[[0-9;?]*[A-Za-z]//g; s/\e\][^\a]*\a//g; s/\r//g'
}

console_case() {
    local what=$1 expected=$2
    shift 2
    on_console "$@" >"$work/console.out"
    if cmp -s "$work/console.out" "$expected"; then
        pass "on a console: $what"
    else
        fail "on a console, $what: the console shows '$(head -c 300 "$work/console.out")', expected '$(head -c 300 "$expected")'"
    fi
}

"$linux_lookup" -f table -t st -c NW HIGH >"$work/table.expected"
console_case "the table is the default" "$work/table.expected" -t st -c NW HIGH
"$linux_lookup" -f table "br$(printf '\xc3\xb3')" >"$work/table-high-byte.expected"
console_case "a street with letters beyond ASCII, found by them" "$work/table-high-byte.expected" "br$(printf '\xc3\xb3')"
"$linux_lookup" -f lines "br$(printf '\xc3\xb3')" | iconv -f WINDOWS-1252 -t UTF-8 >"$work/lines.expected"
console_case "the lines format shows its letters" "$work/lines.expected" -f lines "br$(printf '\xc3\xb3')"
"$linux_lookup" -c "Z$(printf '\xc3\xbc')rich" 2>"$work/message.expected"
console_case "a message with an argument beyond ASCII" "$work/message.expected" -c "Z$(printf '\xc3\xbc')rich"
# Names from a file: each name's table and the miss after it, in order
# (ZZZZ has no near names to add on a console), each line narrower than the
# console, which would break it: the miss's own row, with its reason, too.
printf 'highbury\nZZZZ\n' >"$work/short.txt"
cd "$work" || exit 1
"$linux_lookup" -f table --file short.txt >"$work/batch.expected" 2>&1
console_case "names from a file: their table and the miss after it" "$work/batch.expected" --file short.txt
cd - >/dev/null || exit 1

# --- 4. The packages ------------------------------------------------------------------

echo "-- the zip and the installer"
zip=$(ls "$cross_dir"/vellarin-*-win64.zip 2>/dev/null | head -n 1)
if [ -z "$zip" ]; then
    fail "no zip in $cross_dir"
else
    listing=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip")
    top=$(printf '%s\n' "$listing" | sed -n 's|/vellarin\.exe$||p' | head -n 1)
    if printf '%s\n' "$listing" | grep -qx "$top/vellarin-lookup.exe" &&
        printf '%s\n' "$listing" | grep -qx "$top/vellarin-lookup.ps1"; then
        pass "the zip holds vellarin-lookup.exe and vellarin-lookup.ps1 beside vellarin.exe"
    else
        fail "the zip lacks vellarin-lookup.exe or vellarin-lookup.ps1 beside vellarin.exe: $(printf '%s ' "$listing")"
    fi
fi

installer=$(ls "$cross_dir"/vellarin-*-win64.exe 2>/dev/null | head -n 1)
environment_key='HKCU\Environment'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellarin'
install_dir='C:\VellarinLookupTest'
unix_install_dir=$WINEPREFIX/drive_c/VellarinLookupTest

# The user's PATH as the registry holds it, unexpanded; "(none)" when there
# is none.
user_path() {
    local line
    line=$(wine reg query "$environment_key" /v Path 2>/dev/null | tr -d '\r' | grep -E '^ +Path +REG_' | head -n 1)
    if [ -z "$line" ]; then
        echo "(none)"
    else
        printf '%s\n' "$line" | sed -E 's/^ +Path +REG_[A-Z_]+ +//'
    fi
}

set_user_path() {
    if [ "$1" = "(none)" ]; then
        wine reg delete "$environment_key" /v Path /f >/dev/null 2>&1
    else
        wine reg add "$environment_key" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1
    fi
}

uninstalled() { [ ! -e "$unix_install_dir" ] && ! wine reg query "$uninstall_key" >/dev/null 2>&1; }

# A PATH for a message: a long one cut short.
shown() {
    if [ ${#1} -le 100 ]; then
        printf "'%s'" "$1"
    else
        printf "'%s...' (%d characters)" "${1:0:60}" ${#1}
    fi
}

# install_and_uninstall BEFORE INSTALLED [CHANGED AFTER]: with the user's
# PATH BEFORE, installing makes it INSTALLED, a new cmd runs vellarin-lookup
# by name, installing again changes nothing, and after uninstalling the PATH
# is BEFORE again; or, when the user changed it to CHANGED meanwhile, AFTER.
install_and_uninstall() {
    local before=$1 expected=$2 changed=${3:-} restored=${4:-$1}
    set_user_path "$before"
    if ! wine "$installer" /S "/D=$install_dir"; then
        fail "the installer exited with status $? (PATH before: $(shown "$before"))"
        return
    fi
    if [ ! -f "$unix_install_dir/vellarin-lookup.exe" ] || [ ! -f "$unix_install_dir/vellarin-lookup.ps1" ]; then
        fail "the installer did not install vellarin-lookup.exe and vellarin-lookup.ps1 into $install_dir"
    fi
    local after
    after=$(user_path)
    if [ "$after" = "$expected" ]; then
        pass "installed: the user's PATH $(shown "$before") became $(shown "$after")"
    else
        fail "installed: the user's PATH $(shown "$before") became $(shown "$after"), expected $(shown "$expected")"
    fi
    local by_name
    by_name=$(wine cmd /c vellarin-lookup --version 2>&1 | tr -d '\r')
    if [ "$expected" = "$before" ]; then
        :  # left alone: not on the PATH
    elif [ "$by_name" = "$("$linux_lookup" --version)" ]; then
        pass "a new cmd runs vellarin-lookup by name: $by_name"
    else
        fail "a new cmd does not run vellarin-lookup by name: '$by_name'"
    fi
    wine "$installer" /S "/D=$install_dir"
    after=$(user_path)
    if [ "$after" = "$expected" ]; then
        pass "installed again: the PATH is still $(shown "$after")"
    else
        fail "installed again: the PATH became $(shown "$after"), expected $(shown "$expected")"
    fi
    if [ -n "$changed" ]; then
        set_user_path "$changed"
    fi
    wine "$unix_install_dir/Uninstall.exe" /S
    # The uninstaller copies itself away and finishes in the background.
    if ! wait_for 60 uninstalled; then
        fail "the uninstaller left $install_dir or its entry behind"
    fi
    after=$(user_path)
    local meanwhile=""
    [ -n "$changed" ] && meanwhile=", changed to \"$changed\" meanwhile,"
    if [ "$after" = "$restored" ]; then
        pass "uninstalled: the user's PATH$meanwhile is $(shown "$after")"
    else
        fail "uninstalled: the user's PATH is $(shown "$after"), expected $(shown "$restored")"
    fi
}

if [ -z "$installer" ]; then
    fail "no installer in $cross_dir"
else
    original_path=$(user_path)
    install_and_uninstall 'C:\first;%USERPROFILE%\second' "C:\\first;%USERPROFILE%\\second;$install_dir"
    install_and_uninstall 'C:\first;C:\second;' "C:\\first;C:\\second;$install_dir"
    install_and_uninstall "(none)" "$install_dir"
    install_and_uninstall 'C:\first' "C:\\first;$install_dir" \
        "C:\\zero;C:\\first;$install_dir;C:\\later" 'C:\zero;C:\first;C:\later'
    # Longer than the installer's strings hold (1,024 characters): some 1,008,
    # which it reads but has no room to add to, and some 1,228, which it
    # cannot read whole.
    for last in 149 160; do
        long_path='C:\first'
        for i in $(seq 100 "$last"); do
            long_path+=";C:\Tools\Set$i\bin"
        done
        install_and_uninstall "$long_path" "$long_path"
    done

    set_user_path "$original_path"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
