# Sourced by the Windows test scripts (scripts/test-windows.sh runs them):
# counting failures, and waiting for a condition rather than for a time.
# The script sets failures=0 before it counts.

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
