#!/usr/bin/env bash
# Starts the built program on its own accessibility bus, as a screen reader
# finds it, and checks with accessibility_probe.py what the reader is told.
# Run it under Xvfb and dbus-run-session: the session bus is a private one,
# the accessibility bus is started here, and everything started here is
# stopped by its process id.
#
# Usage: accessibility_test.sh <program> <source folder>
set -u
program=$1
root=$2
work=$(mktemp -d)

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-core/at-spi-bus-launcher \
                 /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
if [ -z "$launcher" ]; then
    echo "FAIL: at-spi-bus-launcher not found (install at-spi2-core)"
    exit 1
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "FAIL: no session bus (run under dbus-run-session)"
    exit 1
fi

# The bridge is what the test is about: no setting may switch it off.
unset NO_AT_BRIDGE GTK_MODULES
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

launcher_pid=""
program_pid=""
stop() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
# The launcher answers on the session bus once the accessibility bus is up.
for _ in $(seq 1 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

"$program" >"$work/out" 2>"$work/err" &
program_pid=$!

/usr/bin/python3 "$root/tests/window/accessibility_probe.py" "$work/out" "$root" "$program_pid"
status=$?
if [ -s "$work/err" ]; then
    echo "the program wrote to standard error:"
    sed 's/^/    /' "$work/err"
fi
exit $status
